// The one battle in progress: its ids and clock, the fighters, the live ranking and the final result.
// Turns every battle push into a callback for the battle's screens (merging what the push carries into
// the records first) and sends the player's battle intents.
#pragma once

#include "core/GameDelegateSlot.h"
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
class rsp_goto_battle;
}

// Main thread only. Created on first use; destroyed by the lobby's data clean-up (removeSelf). Each
// callback gets the received message, once the manager stored what it keeps; a callback may replace or
// clear itself while it runs.
class GameFightManager : public engine::Ref, public GameDataManager<GameFightManager> {
public:
    // Battle start from the server's notice: clears the old battle, takes the ids, end time, clock, fog,
    // map and the members (leaving out those with opt 2 or no user id).
    void initData(qv::rsp_goto_battle* msg);
    // The offline tutorial battle's state: the own player alone with sprite 1001 on map 100.
    void makeGuideFightData();
    // Forgets the battle: ids, clock, result, records; fog on, no map, tutorial flag down. The team id and
    // the last direction stay.
    void clearData();

    // Advances the battle clock by `dt` seconds (whole milliseconds, truncated). Once per frame.
    virtual void update(float dt);

    // Callback setters: each deletes the callback it replaces; null clears.
    void setNotifyMoveDelegate(GameDelegateBase* callback) { m_notifyMove.set(callback); }
    void setNotifySkillDelegate(GameDelegateBase* callback) { m_notifySkill.set(callback); }
    void setNotifyMoveSkillDelegate(GameDelegateBase* callback) { m_notifyMoveSkill.set(callback); }
    void setFightSceneDelegate(GameDelegateBase* callback) { m_fightScene.set(callback); }
    void setReviseTimeDelegate(GameDelegateBase* callback) { m_reviseTime.set(callback); }
    void setNotifyTriggerEffectDelegate(GameDelegateBase* callback) { m_triggerEffect.set(callback); }
    void setFightResultDelegate(GameDelegateBase* callback) { m_fightResult.set(callback); }
    void setFightRankDelegate(GameDelegateBase* callback) { m_fightRank.set(callback); }
    // Gets rsp_re_connect, or null when there was no battle to rejoin.
    void setReconnectDelegate(GameDelegateBase* callback) { m_reconnect.set(callback); }
    const GameDelegateBase* getReconnectDelegate() const { return m_reconnect.get(); }
    void setChangeSkillDirectionDelegate(GameDelegateBase* callback) { m_skillDirection.set(callback); }
    void setStopMoveSkillDelegate(GameDelegateBase* callback) { m_stopMoveSkill.set(callback); }
    void setFightTipDelegate(GameDelegateBase* callback) { m_fightTip.set(callback); }
    // Gets this manager (its fog flag), not the message.
    void setChangeFlogDelegate(GameDelegateBase* callback) { m_changeFlog.set(callback); }

    // Intents; each returns the hub's send result, 0 when nothing was sent. Move, skill and rejoin send
    // nothing while the tutorial flag is up.
    // The joystick's vector: sends its direction (0..359) when it moved by a degree or more since the
    // last one sent; `stop` sends -1 once.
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
    bool onRspNotifyMove(void* message);
    bool onRspNotifySkill(void* message);
    bool onRspNotifyMoveSkill(void* message);
    bool onRspFightScene(void* message);
    bool onRspReviseTime(void* message);
    bool onRspNotifyTriggerEffect(void* message);
    bool onRspFightResult(void* message);
    bool onRspFightRank(void* message);
    bool onRspReConnect(void* message);
    bool onRspChangeSkillDirection(void* message);
    bool onRspStopMoveSkill(void* message);
    bool onRspFightTip(void* message);
    bool onRspChangeFlog(void* message);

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
    // False once a callback destroyed `self`; static, as `self` may be gone.
    static bool alive(const GameFightManager* self) { return hasInstance() && getInstance() == self; }

    std::vector<std::unique_ptr<QuorGameObjFightUser>> m_members;
    std::vector<std::unique_ptr<QuorGameObjFightRank>> m_ranks;
    std::vector<std::unique_ptr<QuorGameObjFightAward>> m_awards;
    std::vector<std::unique_ptr<QuorGameObjFightResultRankInfo>> m_resultRanks;

    GameDelegateSlot m_notifyMove;
    GameDelegateSlot m_notifySkill;
    GameDelegateSlot m_notifyMoveSkill;
    GameDelegateSlot m_fightScene;
    GameDelegateSlot m_reviseTime;
    GameDelegateSlot m_triggerEffect;
    GameDelegateSlot m_fightResult;
    GameDelegateSlot m_fightRank;
    GameDelegateSlot m_reconnect;
    GameDelegateSlot m_skillDirection;
    GameDelegateSlot m_stopMoveSkill;
    GameDelegateSlot m_fightTip;
    GameDelegateSlot m_changeFlog;
};
