// The desktop's battle keys, turned into the touches the joystick and the skill buttons take.
#include "fight/FightKeys.h"

#include "engine/input/Event.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"

#include "Widget/WidgetJoystick.h"
#include "fight/FightConsole.h"
#include "fight/FightSkillBtn.h"
#include "fight/SceneFight.h"

namespace {

bool s_enabled = false;

enum Direction : unsigned { UP = 1, DOWN = 2, LEFT = 4, RIGHT = 8 };

// Far enough that the knob goes to the edge of its travel, whatever the joystick's size.
constexpr float kStickReach = 10000;
// Ids of the keys' touches, apart from those of the window's fingers and mouse.
constexpr int kStickTouchId = 9000;
constexpr int kSkillTouchId = 9001;

unsigned directionOf(engine::KeyCode code)
{
    switch (code) {
    case engine::KeyCode::Up:
    case engine::KeyCode::W:
        return UP;
    case engine::KeyCode::Down:
    case engine::KeyCode::S:
        return DOWN;
    case engine::KeyCode::Left:
    case engine::KeyCode::A:
        return LEFT;
    case engine::KeyCode::Right:
    case engine::KeyCode::D:
        return RIGHT;
    default:
        return 0;
    }
}

int skillIndexOf(engine::KeyCode code)
{
    switch (code) {
    case engine::KeyCode::Digit1:
        return 0;
    case engine::KeyCode::Digit2:
        return 1;
    case engine::KeyCode::Digit3:
        return 2;
    default:
        return -1;
    }
}

}  // namespace

void FightKeys::setEnabled(bool enabled)
{
    s_enabled = enabled;
}

bool FightKeys::isEnabled()
{
    return s_enabled;
}

FightKeys* FightKeys::create(SceneFight* scene)
{
    return engine::createAutoreleased<FightKeys>(scene);
}

bool FightKeys::init(SceneFight* owner)
{
    if (!Node::init() || !owner) return false;
    scene = owner;
    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyPressed = [this](engine::KeyCode code, engine::Event* event) { onKey(code, true, event); };
    keys->onKeyReleased = [this](engine::KeyCode code, engine::Event* event) { onKey(code, false, event); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);
    return true;
}

void FightKeys::onKey(engine::KeyCode code, bool pressed, engine::Event* event)
{
    if (const unsigned bit = directionOf(code)) {
        heldDirections = pressed ? heldDirections | bit : heldDirections & ~bit;
        steer();
    } else if (const int index = skillIndexOf(code); index >= 0) {
        pressSkill(index, pressed);
    } else {
        return;  // the back key and the rest go on to the others
    }
    if (event) event->stopPropagation();
}

void FightKeys::onExit()
{
    if (stickDown) {
        stickDown = false;
        touch(engine::EventTouch::EventCode::Cancelled, kStickTouchId, stickAt);
    }
    for (int i = 0; i < SKILL_KEYS; ++i) {
        if (!skillDown[i]) continue;
        skillDown[i] = false;
        touch(engine::EventTouch::EventCode::Cancelled, kSkillTouchId + i, skillAt[i]);
    }
    heldDirections = 0;
    engine::Node::onExit();
}

engine::Vec2 FightKeys::getSteering() const
{
    engine::Vec2 v((heldDirections & RIGHT ? 1.0f : 0.0f) - (heldDirections & LEFT ? 1.0f : 0.0f),
                   (heldDirections & UP ? 1.0f : 0.0f) - (heldDirections & DOWN ? 1.0f : 0.0f));
    return v.lengthSquared() > 0 ? v.normalized() : v;
}

void FightKeys::touch(engine::EventTouch::EventCode code, int id, const engine::Vec2& at)
{
    getEventDispatcher()->handleTouch(code, id, at);
}

bool FightKeys::stickHasKeysTouch(const WidgetJoystick* stick)
{
    const engine::Touch* tracked = stick->getTrackedTouch();
    return tracked && tracked->getId() == kStickTouchId;
}

void FightKeys::steer()
{
    WidgetJoystick* stick = scene->getJoystick();
    if (!stick) return;
    // The battle may have ended the keys' touch on the stick itself (the result hides the joystick).
    if (stickDown && !stickHasKeysTouch(stick)) {
        stickDown = false;
        touch(engine::EventTouch::EventCode::Cancelled, kStickTouchId, stickAt);
    }
    const engine::Vec2 direction = getSteering();
    if (direction.lengthSquared() == 0) {
        if (stickDown) {
            stickDown = false;
            touch(engine::EventTouch::EventCode::Ended, kStickTouchId, stickAt);
        }
        return;
    }
    if (!stickDown) {
        // A finger on the joystick keeps it.
        if (stick->getTrackedTouch()) return;
        stickCentre = stick->convertToWorldSpaceAR(engine::Vec2(0, 0));
        stickAt = stickCentre;
        touch(engine::EventTouch::EventCode::Began, kStickTouchId, stickAt);
        // Whatever covers the stick (a result, a settings dialog, a tutorial picture) took the touch:
        // it is cancelled, so that it presses nothing there either.
        if (!stickHasKeysTouch(stick)) {
            touch(engine::EventTouch::EventCode::Cancelled, kStickTouchId, stickAt);
            return;
        }
        stickDown = true;
    }
    stickAt = stickCentre + direction * kStickReach;
    touch(engine::EventTouch::EventCode::Moved, kStickTouchId, stickAt);
}

FightSkillBtn* FightKeys::skillButton(int index) const
{
    FightConsole* console = scene->getConsole();
    if (!console) return nullptr;
    FightSkillBtn* buttons[SKILL_KEYS] = {console->getFirstButton(), console->getSecondButton(), nullptr};
    return buttons[index];
}

void FightKeys::pressSkill(int index, bool pressed)
{
    FightSkillBtn* button = skillButton(index);
    const int id = kSkillTouchId + index;
    if (!pressed) {
        if (!skillDown[index]) return;
        skillDown[index] = false;
        touch(engine::EventTouch::EventCode::Ended, id, skillAt[index]);
        return;
    }
    // A finger already holding the button keeps it.
    if (skillDown[index] || !button || button->isHolding()) return;
    const engine::Size size = button->getContentSize();
    skillAt[index] = button->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
    touch(engine::EventTouch::EventCode::Began, id, skillAt[index]);
    if (button->isHolding()) {
        skillDown[index] = true;
        return;
    }
    // Something covers the button: the touch ends as cancelled, pressing nothing.
    touch(engine::EventTouch::EventCode::Cancelled, id, skillAt[index]);
}
