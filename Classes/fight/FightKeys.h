// The desktop's keys in a battle, the program's own addition for playing without a touch screen: the
// arrow keys or W A S D steer the joystick and 1 to 3 press the console's skill buttons, each as a
// finger would (a skill button held by its key aims at the nearest enemy and is used when the key is
// let go). The keys' touches go through the event dispatcher, so whatever covers the stick or a
// button for a finger (the result, the settings dialog, a tutorial picture) covers it for the keys;
// a touch that such a cover took is cancelled at once and presses nothing. Escape stays the back key. Off unless the
// program turns the keys on; tests leave them off unless they test them.
#pragma once

#include "engine/base/Geometry.h"
#include "engine/input/Event.h"
#include "engine/nodes/Node.h"

class SceneFight;
class FightSkillBtn;
class WidgetJoystick;

// Main thread only.
class FightKeys : public engine::Node {
public:
    // Skill keys: 1 to 3 press the console's buttons in order; the console shows two.
    static constexpr int SKILL_KEYS = 3;

    // Whether battles made from now on listen to the keys (off by default).
    static void setEnabled(bool enabled);
    static bool isEnabled();

    // A node for `scene` (not retained: it is the node's parent) with its own key listener.
    static FightKeys* create(SceneFight* scene);
    using engine::Node::init;
    bool init(SceneFight* scene);

    void onKey(engine::KeyCode code, bool pressed, engine::Event* event);
    // Leaving the stage (the battle popped with a key still held) cancels the keys' touches, so that
    // their ids are free for the next battle.
    void onExit() override;
    // The direction the held keys steer to: a unit vector, or (0, 0) when none (or opposite ones) are held.
    engine::Vec2 getSteering() const;

private:
    void steer();
    void pressSkill(int index, bool pressed);
    FightSkillBtn* skillButton(int index) const;
    void touch(engine::EventTouch::EventCode code, int id, const engine::Vec2& at);
    static bool stickHasKeysTouch(const WidgetJoystick* stick);

    SceneFight* scene = nullptr;  // not retained: the parent
    unsigned heldDirections = 0;  // one bit per direction
    // The keys' touches that are down in the dispatcher, and where they are.
    bool stickDown = false;
    engine::Vec2 stickCentre, stickAt;
    bool skillDown[SKILL_KEYS] = {};
    engine::Vec2 skillAt[SKILL_KEYS];
};
