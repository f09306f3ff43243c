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

engine::RefPtr<engine::Touch> newTouch(int id, const engine::Vec2& at)
{
    engine::RefPtr<engine::Touch> touch(new engine::Touch(id, at));
    touch->release();  // the handle holds the one reference
    return touch;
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

engine::Vec2 FightKeys::getSteering() const
{
    engine::Vec2 v((heldDirections & RIGHT ? 1.0f : 0.0f) - (heldDirections & LEFT ? 1.0f : 0.0f),
                   (heldDirections & UP ? 1.0f : 0.0f) - (heldDirections & DOWN ? 1.0f : 0.0f));
    return v.lengthSquared() > 0 ? v.normalized() : v;
}

void FightKeys::steer()
{
    WidgetJoystick* stick = scene->getJoystick();
    if (!stick) return;
    // The battle may have ended the keys' touch itself (the result hides the joystick).
    if (stickTouch && stick->getTrackedTouch() != stickTouch.get()) stickTouch.reset();
    const engine::Vec2 direction = getSteering();
    if (direction.lengthSquared() == 0) {
        if (stickTouch) {
            engine::RefPtr<engine::Touch> ending = stickTouch;
            stickTouch.reset();
            stick->onTouchEnded(ending.get(), nullptr);
        }
        return;
    }
    const engine::Vec2 centre = stick->convertToWorldSpaceAR(engine::Vec2(0, 0));
    if (!stickTouch) {
        // A finger on the joystick keeps it.
        if (stick->getTrackedTouch()) return;
        engine::RefPtr<engine::Touch> touch = newTouch(kStickTouchId, centre);
        if (!stick->onTouchBegan(touch.get(), nullptr)) return;
        stickTouch = touch;
    }
    stickTouch->moveTo(centre + direction * kStickReach);
    stick->onTouchMoved(stickTouch.get(), nullptr);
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
    engine::RefPtr<engine::Touch>& held = skillTouches[index];
    if (!pressed) {
        if (!held) return;
        engine::RefPtr<engine::Touch> ending = held;
        held.reset();
        if (button && button->isHolding()) button->onTouchEnded(ending.get(), nullptr);
        return;
    }
    // A finger already holding the button keeps it.
    if (held || !button || button->isHolding()) return;
    const engine::Size size = button->getContentSize();
    const engine::Vec2 centre = button->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
    engine::RefPtr<engine::Touch> touch = newTouch(kSkillTouchId + index, centre);
    if (button->onTouchBegan(touch.get(), nullptr)) held = touch;
}
