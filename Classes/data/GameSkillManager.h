// The five skill tables of "skill.db" (active, passive and gift skills, skill effects, movement
// skills), refreshed from the server at every hall entry and looked up by id and position.
#pragma once

#include "data/GameDataManager.h"
#include "data/GameRecordIndex.h"
#include "data/GameRecordList.h"
#include "data/QuorGameObjActiveSkill.h"
#include "data/QuorGameObjGiftSkill.h"
#include "data/QuorGameObjMoveSkillInfo.h"
#include "data/QuorGameObjPassiveSkill.h"
#include "data/QuorGameObjSkillEffect.h"

namespace qv {
class obj_active_skill;
class obj_skill_effect;
class rsp_active_skill;
class rsp_gift_skill;
class rsp_moveskill_info;
class rsp_passive_skill;
class rsp_skill_effect;
}  // namespace qv

// The getters return the manager's own records, valid until removeSelf() or the next initDafult().
class GameSkillManager : public GameDataManager<GameSkillManager> {
public:
    // The start-up load: clears the five reply flags and lists, reads the five tables and sends the
    // five requests (active, passive, gift, skill effect, movement).
    void initDafult();
    // True once all five replies came since initDafult(), with or without rows.
    bool isComplete() const;

    int getActiveSkillCount() const { return m_active.size(); }
    int getPassiveSkillCount() const { return m_passive.size(); }
    int getGiftSkillCount() const { return m_gift.size(); }
    int getSkillEffectCount() const { return m_effects.size(); }
    int getMoveSkillInfoCount() const { return m_moves.size(); }

    QuorGameObjActiveSkill* getActiveSkillByIndex(int index) const { return m_active.at(index); }
    QuorGameObjPassiveSkill* getPassiveSkillByIndex(int index) const { return m_passive.at(index); }
    QuorGameObjGiftSkill* getGiftSkillByIndex(int index) const { return m_gift.at(index); }
    QuorGameObjSkillEffect* getSkillEffectByIndex(int index) const { return m_effects.at(index); }
    QuorGameObjMoveSkillInfo* getSkillMoveSkillInfoByIndex(int index) const { return m_moves.at(index); }

    QuorGameObjActiveSkill* getActiveSkillById(int id) const;
    QuorGameObjPassiveSkill* getPassiveSkillById(int id) const;
    QuorGameObjGiftSkill* getGiftSkillById(int id) const;
    QuorGameObjSkillEffect* getSkillEffectById(int id) const;
    QuorGameObjMoveSkillInfo* getSkillMoveSkillInfoById(int id) const;

    // Each appends one record per row of its table.
    void loadDBActiveSkill();
    void loadDBPassiveSkill();
    void loadDBGiftSkill();
    void loadDBSkillEffect();
    void loadDBMoveSkillInfo();

    // Each registers its one-shot reply handler and sends its request with the stored update time.
    int onReqActiveSkill();
    int onReqPassiveSkill();
    int onReqGiftSkill();
    int onReqSkillEffect();
    int onReqMoveSkillInfo();

    // Reply handlers: true when the reply carried rows.
    bool onRspActiveSkill(const qv::rsp_active_skill& message);
    bool onRspPassiveSkill(const qv::rsp_passive_skill& message);
    bool onRspGiftSkill(const qv::rsp_gift_skill& message);
    bool onRspSkillEffect(const qv::rsp_skill_effect& message);
    bool onRspMoveSkillInfo(const qv::rsp_moveskill_info& message);

private:
    friend class GameDataManager<GameSkillManager>;
    GameSkillManager() = default;
    ~GameSkillManager() override = default;

    QuorGameObjActiveSkill* mergeActive(GameRecordIndex<QuorGameObjActiveSkill>& ids, const qv::obj_active_skill& row);
    QuorGameObjSkillEffect* mergeEffect(GameRecordIndex<QuorGameObjSkillEffect>& ids, const qv::obj_skill_effect& row);

    bool m_activeReplied = false;
    bool m_passiveReplied = false;
    bool m_giftReplied = false;
    bool m_effectReplied = false;
    bool m_moveReplied = false;
    GameRecordList<QuorGameObjActiveSkill> m_active;
    GameRecordList<QuorGameObjPassiveSkill> m_passive;
    GameRecordList<QuorGameObjGiftSkill> m_gift;
    GameRecordList<QuorGameObjSkillEffect> m_effects;
    GameRecordList<QuorGameObjMoveSkillInfo> m_moves;
};
