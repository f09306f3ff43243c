// The battle controller: the node between the battle's pushes and its pictures. It owns the battle map
// (its child), turns every battle push of GameFightManager into calls on the map, the fighters and the
// skill console, turns the joystick into movement intents or, while the player steers one of its own
// skill effects, into steering requests, and shows the match countdown.
#pragma once

#include "engine/nodes/Node.h"

#include "fight/FightCountdownPlan.h"

namespace qv {
class rsp_revise_time;
class rsp_notify_trigger_effect;
class rsp_fight_scene;
class rsp_change_skill_direction;
class rsp_stop_moveskill;
class rsp_norify_moveskill;
class rsp_notify_skill;
class rsp_notify_move;
}  // namespace qv

class FightConsole;
class GameFightManager;
class SceneFight;
class WidgetNum;
class WidgetTimeDown;

// Main thread only. The eight push callbacks are set by the constructor and cleared by the destructor.
class FightHandler : public engine::Node {
public:
    // Constructs (registering the callbacks) and runs init(scene); null when init fails.
    static FightHandler* create(SceneFight* scene);
    FightHandler();
    // Forgets the map, then clears the eight callbacks.
    ~FightHandler() override;

    using engine::Node::init;
    // Stores the scene (not retained), takes the window size, builds the map and starts the countdown.
    virtual bool init(SceneFight* scene);
    // Runs the map's per-frame update; called by the battle scene (the controller isn't scheduled).
    void update(float dt) override;

    // Joystick input from the battle scene: (x, y) in -1..1, (0, 0) while the knob rests.
    virtual void onPlayerMove(float dt, float x, float y);
    virtual void onPlayerStop();
    // The day/night switch.
    void switchClipNode();
    // Passed on by the battle scene's own position-correction callback.
    bool onRspReviseTime(const qv::rsp_revise_time& msg);

    // The match countdown toward `endTime` (server seconds).
    void initEndTime(int endTime);
    // Start (action 0) or end of a controllable effect of the local player.
    void onControl(int skillId, int effectId, int index, int action);
    // A rejoin rebuilt the map and dropped every effect: nothing is steered any more, so the joystick
    // walks the fighter again.
    void resetForRejoin();
    // The steering rule: -1, 0 or +1 for the stick (x, y) against the effect direction `e`.
    static int getSkillDirForConsoleMove(float x, float y, float e, int current);

    // Push handlers; each returns true unless said.
    bool onRspNotifyMove(const qv::rsp_notify_move& msg);
    bool onRspNotifySkill(const qv::rsp_notify_skill& msg);
    // False when the caster has no fighter.
    bool onRspNotifyMoveSkill(const qv::rsp_norify_moveskill& msg);
    bool onRspStopMoveSkill(const qv::rsp_stop_moveskill& msg);
    bool onRspChangeSkillDir(const qv::rsp_change_skill_direction& msg);
    bool onRspChangeFlog(const GameFightManager& manager);
    bool onRspFightScene(const qv::rsp_fight_scene& msg);
    // False when an entry chains from an effect that no longer exists: that entry and the rest of the
    // push are dropped.
    bool onRspNotifyTriggerEffect(const qv::rsp_notify_trigger_effect& msg);

    SceneFight* getScene() const { return scene; }
    FightConsole* getConsole() const { return console; }
    void setConsole(FightConsole* value) { console = value; }
    WidgetTimeDown* getMatchTimer() const { return matchTimer; }
    WidgetNum* getLastTenNumber() const { return lastTenNumber; }
    int getControlledSkill() const { return controlledSkill; }
    int getControlledIndex() const { return controlledIndex; }
    int getSteering() const { return steering; }

protected:
    bool onGameTimeOver(void* timer);
    void onLastTenCountDown();
    void showLastTen(int value);
    void removeMatchTimer();
    void sendSteering(int value);

    SceneFight* scene = nullptr;
    WidgetTimeDown* matchTimer = nullptr;  // children
    WidgetNum* lastTenNumber = nullptr;
    FightConsole* console = nullptr;  // not retained
    int controlledSkill = 0;
    int controlledIndex = 0;
    int steering = 0;  // the last steering value that went out
};
