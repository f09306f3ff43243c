// The sprites: the sprite table ("sprite.db", only open sprites in memory, owned ones first), the
// sprites the player owns and those free to use now, and the lists the selection screens offer.
#pragma once

#include "core/GameDelegateList.h"
#include "data/GameDataManager.h"
#include "data/GameRecordIndex.h"
#include "data/GameRecordList.h"
#include "data/QuorGameObjMySprite.h"
#include "data/QuorGameObjSprite.h"

#include <memory>
#include <vector>

namespace qv {
class obj_spirite;
class rsp_free_spirite;
class rsp_my_spirite;
class rsp_spirit;
}  // namespace qv

class GameRoleManager : public GameDataManager<GameRoleManager> {
public:
    // The start-up load: deletes the table and owned records and every listener, empties the free
    // list, clears the three reply flags, reads the table, asks for the changed sprites and the free
    // ones. The next owned reply rebuilds the owned list and marks nothing new.
    void initDafult();

    // Reads tSprite: one record per open row.
    void loadSpriteDB();
    // Registers the one-shot "qv.rsp_spirit" handler and sends req_spirite with the stored update time.
    int onReqSprite();
    int onReqMySprite();
    int onReqFreeSprite();

    // The reply flags the hall-entry loader waits on.
    bool hasSpriteReply() const { return m_spriteReplied; }
    bool hasMySpriteReply() const { return m_mySpriteReplied; }
    bool hasFreeSpriteReply() const { return m_freeSpriteReplied; }

    int getSpriteCount() const { return m_sprites.size(); }
    QuorGameObjSprite* getSpriteByIndex(int index) const { return m_sprites.at(index); }
    QuorGameObjSprite* getSpriteById(int id) const;
    // The isopen of that sprite; false when the table does not have it.
    bool checkOpenSprite(int id) const;

    int getMySpriteCount() const { return m_mySprites.size(); }
    QuorGameObjMySprite* getMySpriteByIndex(int index) const { return m_mySprites.at(index); }
    QuorGameObjMySprite* getMySpriteById(int spriteid) const;

    // The free sprite id at a position, -1 outside the list.
    int getFreeSpriteByIndex(int index) const;
    int getFreeSpriteCount() const { return static_cast<int>(m_freeSprites.size()); }
    bool hasFreeSprite(int id) const;
    void clearFreeList() { m_freeSprites.clear(); }

    // Empties `out`, then appends the table's records (not copies), in table order: owned sprites,
    // then free ones not owned, then all others.
    void getCanSelectSprites(std::vector<QuorGameObjSprite*>& out) const;
    // Replaces the caller's records in `out` with new ones: a copy of every owned record, then one
    // record (spriteid only) per free sprite not owned, in free-list order. The caller owns them.
    void getCanSelectMySprites(std::vector<std::unique_ptr<QuorGameObjMySprite>>& out) const;

    // Listeners (owned from then on) of owned-sprite and free-sprite replies and pushes; removing
    // deletes the listener, nothing when it is not listed.
    void appendMySpriteDelegate(GameDelegateBase* listener) { m_mySpriteListeners.append(listener); }
    void removeMySpriteDelegate(GameDelegateBase* listener) { m_mySpriteListeners.remove(listener); }
    void appendFreeSpriteDelegate(GameDelegateBase* listener) { m_freeSpriteListeners.append(listener); }
    void removeFreeSpriteDelegate(GameDelegateBase* listener) { m_freeSpriteListeners.remove(listener); }

    bool onRspSprite(const qv::rsp_spirit& message);
    bool onRspMySprite(const qv::rsp_my_spirite& message);
    bool onRspFreeSprite(const qv::rsp_free_spirite& message);

    // The sprite offered with the first top-up.
    int firstChargeSpriteId = 1004;

private:
    friend class GameDataManager<GameRoleManager>;
    GameRoleManager();
    ~GameRoleManager() override = default;

    QuorGameObjSprite* mergeRow(GameRecordIndex<QuorGameObjSprite>& ids, const qv::obj_spirite& row);
    // Owned sprites first; the order within each group stays.
    void sortSpriteListByMySprite();

    bool m_spriteReplied = false;
    bool m_mySpriteReplied = false;
    bool m_freeSpriteReplied = false;
    bool m_firstMySpritePending = true;
    GameRecordList<QuorGameObjSprite> m_sprites;
    GameRecordList<QuorGameObjMySprite> m_mySprites;
    GameDelegateList m_mySpriteListeners;
    GameDelegateList m_freeSpriteListeners;
    std::vector<int> m_freeSprites;
};
