// The desktop's keys in a battle, the program's own addition for playing without a touch screen: the
// arrow keys or W A S D steer the joystick and 1 to 3 press the console's skill buttons, each as a
// finger would (a skill button held by its key aims at the nearest enemy and is used when the key is
// let go). Escape stays the back key. Off unless the program turns the keys on; tests leave them off
// unless they test them.
#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/input/Touch.h"
#include "engine/nodes/Node.h"

class SceneFight;
class FightSkillBtn;
namespace engine {
class Event;
enum class KeyCode : int;
}  // namespace engine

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
    // The direction the held keys steer to: a unit vector, or (0, 0) when none (or opposite ones) are held.
    engine::Vec2 getSteering() const;

private:
    void steer();
    void pressSkill(int index, bool pressed);
    FightSkillBtn* skillButton(int index) const;

    SceneFight* scene = nullptr;  // not retained: the parent
    unsigned heldDirections = 0;  // one bit per direction
    engine::RefPtr<engine::Touch> stickTouch;
    engine::RefPtr<engine::Touch> skillTouches[SKILL_KEYS];
};
