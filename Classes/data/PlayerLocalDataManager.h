// The tables only the client needs ("localdata.db": buff effects, prop descriptions, effect drawing
// order) and the marks of sprites the player newly obtained (in memory only).
#pragma once

#include "data/GameDataManager.h"
#include "data/GameRecordList.h"
#include "data/QuorGameLocalObjBuff.h"
#include "data/QuorGameLocalObjEffectZorder.h"
#include "data/QuorGameLocalObjPropInfo.h"

#include <vector>

class PlayerLocalDataManager : public GameDataManager<PlayerLocalDataManager> {
public:
    // Reloads the three tables from scratch.
    void initDefault();
    // Each empties its list, then reads its table (a missing or unreadable file leaves it empty).
    void loadBuffDB();
    void loadPropInfoDB();
    void loadZorderInfoDB();

    int getBuffsCount() const { return m_buffs.size(); }
    QuorGameLocalObjBuff* getBuffByIndex(int index) const { return m_buffs.at(index); }
    QuorGameLocalObjBuff* getBuffByBuffId(int buffid) const;

    int getPropsCount() const { return m_props.size(); }
    QuorGameLocalObjPropInfo* getPropByIndex(int index) const { return m_props.at(index); }
    QuorGameLocalObjPropInfo* getPropById(int id) const;
    QuorGameLocalObjPropInfo* getPropByEffectId(int effectid) const;
    // Empties `out`, then appends every prop of that type in table order (the records stay the
    // manager's).
    void getPropByPropType(PROP_TYPE type, std::vector<QuorGameLocalObjPropInfo*>& out) const;
    // Every prop's showleft back to its showvalue (at the start of a battle).
    void clearPropShow();

    // The zorder of the first entry whose file is exactly `file`; 1 when none is.
    int getEffectZorder(const char* file) const;

    // Marks a sprite new (once); removes its mark; with -1, whether any sprite is marked.
    void appendNewHead(int spriteid);
    void removeNewHead(int spriteid);
    bool hasNewHeadById(int spriteid) const;

private:
    friend class GameDataManager<PlayerLocalDataManager>;
    PlayerLocalDataManager() = default;
    ~PlayerLocalDataManager() override = default;

    GameRecordList<QuorGameLocalObjBuff> m_buffs;
    GameRecordList<QuorGameLocalObjPropInfo> m_props;
    GameRecordList<QuorGameLocalObjEffectZorder> m_zorders;
    std::vector<int> m_newHeads;
};
