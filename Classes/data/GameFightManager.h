// The one battle in progress: its ids and clock, the fighters, the live ranking and the final result.
// Turns every battle push into a callback for the battle's screens (merging what the push carries into
// the records first) and sends the player's battle intents.
#pragma once

#include "core/GameTypedSlot.h"
#include "data/GameDataManager.h"
#include "data/QuorGameObjFightAward.h"
#include "data/QuorGameObjFightRank.h"
#include "data/QuorGameObjFightResultRankInfo.h"
#include "data/QuorGameObjFightUser.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

#include <memory>
#include <string>
#include <vector>

namespace qv {
class rsp_change_flog;
class rsp_change_skill_direction;
class rsp_fight_rank;
class rsp_fight_result;
class rsp_fight_scene;
class rsp_fight_tip;
class rsp_goto_battle;
class rsp_norify_moveskill;
class rsp_notify_move;
class rsp_notify_skill;
class rsp_notify_trigger_effect;
class rsp_re_connect;
class rsp_revise_time;
class rsp_stop_moveskill;
}  // namespace qv

// Main thread only. Created on first use; destroyed by the lobby's data clean-up (removeSelf). Each
// callback gets the received message, once the manager stored what it keeps; a callback may replace or
// clear itself while it runs.
class GameFightManager : public engine::Ref, public GameDataManager<GameFightManager> {
public:
    // Battle start from the server's notice: clears the old battle, takes the ids, end time, clock, fog,
    // map and the members (leaving out those with opt 2 or no user id).
    void initData(const qv::rsp_goto_battle& msg);
    // The offline tutorial battle's state: the own player alone with sprite 1001 on map 100.
    void makeGuideFightData();
    // Forgets the battle: ids, clock, result, records; fog on, no map, tutorial flag down. The team id and
    // the last direction stay.
    void clearData();

    // Advances the battle clock by `dt` seconds (whole milliseconds, truncated). Once per frame.
    virtual void update(float dt);

    // Callback setters: each deletes the callback it replaces; null clears. Each takes a callback made by
    // MakeDelegate from a member that takes the push typed (`const qv::rsp_notify_move&`, ...).
    void setNotifyMoveDelegate(GameDelegateFor<const qv::rsp_notify_move&>* callback) { m_notifyMove.set(callback); }
    void setNotifySkillDelegate(GameDelegateFor<const qv::rsp_notify_skill&>* callback) { m_notifySkill.set(callback); }
    void setNotifyMoveSkillDelegate(GameDelegateFor<const qv::rsp_norify_moveskill&>* callback)
    {
        m_notifyMoveSkill.set(callback);
    }
    void setFightSceneDelegate(GameDelegateFor<const qv::rsp_fight_scene&>* callback) { m_fightScene.set(callback); }
    void setReviseTimeDelegate(GameDelegateFor<const qv::rsp_revise_time&>* callback) { m_reviseTime.set(callback); }
    void setNotifyTriggerEffectDelegate(GameDelegateFor<const qv::rsp_notify_trigger_effect&>* callback)
    {
        m_triggerEffect.set(callback);
    }
    void setFightResultDelegate(GameDelegateFor<const qv::rsp_fight_result&>* callback) { m_fightResult.set(callback); }
    void setFightRankDelegate(GameDelegateFor<const qv::rsp_fight_rank&>* callback) { m_fightRank.set(callback); }
    // Gets rsp_re_connect, or null when there was no battle to rejoin (so its member takes a pointer).
    void setReconnectDelegate(GameDelegateFor<const qv::rsp_re_connect*>* callback) { m_reconnect.set(callback); }
    const GameDelegateBase* getReconnectDelegate() const { return m_reconnect.get(); }
    void setChangeSkillDirectionDelegate(GameDelegateFor<const qv::rsp_change_skill_direction&>* callback)
    {
        m_skillDirection.set(callback);
    }
    void setStopMoveSkillDelegate(GameDelegateFor<const qv::rsp_stop_moveskill&>* callback)
    {
        m_stopMoveSkill.set(callback);
    }
    void setFightTipDelegate(GameDelegateFor<const qv::rsp_fight_tip&>* callback) { m_fightTip.set(callback); }
    // Gets this manager (its fog flag), not the message: a member taking `const GameFightManager&`.
    void setChangeFlogDelegate(GameDelegateFor<const GameFightManager&>* callback) { m_changeFlog.set(callback); }

    // Intents; each returns the hub's send result, 0 when nothing was sent. Move, skill and rejoin send
    // nothing while the tutorial flag is up.
    // The joystick's vector: sends its direction (0..359) when it moved by a degree or more since the
    // last one sent; `stop` sends -1 once. Only a move that went out becomes the last one sent.
    int onReqMove(float dx, float dy, bool stop);
    // A negative direction goes out plus 360.
    int onReqSkill(int skillId, int direction, int action, int touchTime);
    // Steering of an own skill effect.
    int onReqChangeSkillDirection(int skillId, int effectId, int index, int direction);
    // Rejoins the battle the hall keeps for the player; without one, tells the reconnect callback null.
    int onReqReConnnect();

    // Fighters, in arrival order.
    int getMemberCount() const { return static_cast<int>(m_members.size()); }
    QuorGameObjFightUser* getMemberByIndex(int index) const;
    QuorGameObjFightUser* getMemberByUserId(int userId) const;
    QuorGameObjFightUser* getMySelf() const;
    // Live ranking.
    int getRankCount() const { return static_cast<int>(m_ranks.size()); }
    QuorGameObjFightRank* getRankByIndex(int index) const;
    QuorGameObjFightRank* getRankByRankIndex(int rankIndex, int type) const;
    QuorGameObjFightRank* getRankByUserId(int userId) const;
    // The result's ranking and awards, in message order.
    int getResultRankCount() const { return static_cast<int>(m_resultRanks.size()); }
    QuorGameObjFightResultRankInfo* getResultRankByIndex(int index) const;
    QuorGameObjFightResultRankInfo* getResultRankByRankIndex(int rankIndex) const;
    QuorGameObjFightResultRankInfo* getResultRankByMySelf() const;
    int getAwardCount() const { return static_cast<int>(m_awards.size()); }
    QuorGameObjFightAward* getAwardByIndex(int index) const;

    // True when the battle's mode has more than one member per team in the hall's mode groups.
    bool isTeamGame() const;
    // The modes 71, 81, 91, 101, 111 and 121 do not change the player's grading.
    bool isNoGradeMode() const;

    // Local stand-ins for server pushes, handed to their handlers.
    void makeFightResult();
    void makeNotifyTriggerEffect(int fromUserId, int skillId, int effectId, int action, int direction,
                                 engine::Vec2 point);

    // Push handlers; each returns true.
    bool onRspNotifyMove(const qv::rsp_notify_move& message);
    bool onRspNotifySkill(const qv::rsp_notify_skill& message);
    bool onRspNotifyMoveSkill(const qv::rsp_norify_moveskill& message);
    bool onRspFightScene(const qv::rsp_fight_scene& message);
    bool onRspReviseTime(const qv::rsp_revise_time& message);
    bool onRspNotifyTriggerEffect(const qv::rsp_notify_trigger_effect& message);
    bool onRspFightResult(const qv::rsp_fight_result& message);
    bool onRspFightRank(const qv::rsp_fight_rank& message);
    bool onRspReConnect(const qv::rsp_re_connect& message);
    bool onRspChangeSkillDirection(const qv::rsp_change_skill_direction& message);
    bool onRspStopMoveSkill(const qv::rsp_stop_moveskill& message);
    bool onRspFightTip(const qv::rsp_fight_tip& message);
    bool onRspChangeFlog(const qv::rsp_change_flog& message);

    // Raised by the tutorial battle while it runs.
    bool tutorialBattle = false;
    int modelId = 0;
    int roomId = 0;
    int teamId = 0;
    // Server seconds.
    int endTime = 0;
    // Milliseconds.
    int battleTime = 0;
    bool fog = true;
    // The map to use instead of the mode's; -1 for none.
    int mapId = -1;
    // The last direction onReqMove sent; -1 when stopped.
    int lastDirection = -1;
    // The result.
    int rank = 0;
    int perstar = 0;
    int curstar = 0;
    int pergrading = 0;
    int curgrading = 0;
    int firstGold = 0;
    std::string overTip;

private:
    friend class GameDataManager<GameFightManager>;
    GameFightManager();
    ~GameFightManager() override;

    int fightInfo() const;

    std::vector<std::unique_ptr<QuorGameObjFightUser>> m_members;
    std::vector<std::unique_ptr<QuorGameObjFightRank>> m_ranks;
    std::vector<std::unique_ptr<QuorGameObjFightAward>> m_awards;
    std::vector<std::unique_ptr<QuorGameObjFightResultRankInfo>> m_resultRanks;

    GameTypedSlot<const qv::rsp_notify_move&> m_notifyMove;
    GameTypedSlot<const qv::rsp_notify_skill&> m_notifySkill;
    GameTypedSlot<const qv::rsp_norify_moveskill&> m_notifyMoveSkill;
    GameTypedSlot<const qv::rsp_fight_scene&> m_fightScene;
    GameTypedSlot<const qv::rsp_revise_time&> m_reviseTime;
    GameTypedSlot<const qv::rsp_notify_trigger_effect&> m_triggerEffect;
    GameTypedSlot<const qv::rsp_fight_result&> m_fightResult;
    GameTypedSlot<const qv::rsp_fight_rank&> m_fightRank;
    GameTypedSlot<const qv::rsp_re_connect*> m_reconnect;
    GameTypedSlot<const qv::rsp_change_skill_direction&> m_skillDirection;
    GameTypedSlot<const qv::rsp_stop_moveskill&> m_stopMoveSkill;
    GameTypedSlot<const qv::rsp_fight_tip&> m_fightTip;
    GameTypedSlot<const GameFightManager&> m_changeFlog;
};
