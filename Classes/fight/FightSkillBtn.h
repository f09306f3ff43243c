// One skill button of the skill console: pressed to aim, dragged to choose the direction, dragged onto
// the console's cancel icon to cancel, held to read the skill's description and released to use the
// skill (its callback gets the button). The server's skill pushes drive it through its statuses: ready,
// cooldown, a time-down or explode phase, charging; a radial timer per busy status shows the rest.
#pragma once

#include "engine/base/Geometry.h"
#include "engine/nodes/Node.h"

#include <string>

class FightConsole;
class GameDelegateBase;
class QuorGameObjActiveSkill;
namespace engine {
class Event;
class Label;
class ProgressTimer;
class Sprite;
class Touch;
}  // namespace engine

// Main thread only.
class FightSkillBtn : public engine::Node {
public:
    // The description pop-up's tag on the running scene's main layer.
    static constexpr int TAG_DESC = 300001;

    // Takes `callback` (deleted with the button, also on failure).
    static FightSkillBtn* create(const std::string& normalFrame, const std::string& pressedFrame,
                                 GameDelegateBase* callback, const std::string& frame1, const std::string& frame2,
                                 const std::string& frame3, const std::string& frame4, FightConsole* console,
                                 const std::string& rangePicture);
    ~FightSkillBtn() override;
    using engine::Node::init;
    virtual bool init(const std::string& normalFrame, const std::string& pressedFrame, GameDelegateBase* callback,
                      const std::string& frame1, const std::string& frame2, const std::string& frame3,
                      const std::string& frame4, FightConsole* console, const std::string& rangePicture);

    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);
    virtual void onTouchMoved(engine::Touch* touch, engine::Event* event);
    // Hold timer, the description pop-up and the countdown label; run by the console's update.
    void update(float dt) override;

    void setSkillId(int id);
    int getSkillId() const { return skillId; }
    // Shows status `s` (its timer runs); nothing when it is already the status.
    void setStatus(int s);
    int getStatus() const { return status; }
    // The server's answer to a skill request: the status table over the skill's cdtype.
    void touchEvent(int action);
    // The timer tagged `s` (1..4), or null.
    engine::ProgressTimer* getProgressByStatus(int s) const;
    int getTouchDirection() const { return touchDirection; }
    void setTouchDirection(int direction) { touchDirection = direction; }
    // Held or released: the pressed face, and (when armed) the aim, the cancel icon, ring and knob.
    void setTouchData(bool touching);

    // A charge that sends nothing (cancelled, refused by the console or not sent): the button is ready
    // again, so that the next press is armed. Nothing unless it is charging.
    void cancelCharge();
    // Forgets the press in progress (a rejoin): face, aim and cancel icon released, nothing armed, a
    // charge ended. The finger's later release sends nothing.
    void clearPress();

    void onCDFinish();
    void onTimeDownFinish();
    void onExpolorFinish();
    void onToucLastTimeFinish() {}

    bool isHolding() const { return holding; }
    float getHoldTime() const { return holdTime; }
    bool isArmed() const { return armed; }
    engine::Sprite* getKnob() const { return knob; }
    engine::Sprite* getRangeRing() const { return rangeRing; }
    engine::Label* getCountdownLabel() const { return countdown; }

private:
    const QuorGameObjActiveSkill* skill() const;
    engine::Rect worldRect() const;
    void placeKnob(const engine::Vec2& location);
    void showDescription();
    void startTimer(int tag, float seconds, float from, float to, void (FightSkillBtn::*done)());
    void showCountdown(int ms);

    FightConsole* console = nullptr;  // not retained: it owns the button
    engine::Sprite* icon = nullptr;
    engine::Sprite* normal = nullptr;
    engine::Sprite* pressed = nullptr;
    engine::Sprite* rangeRing = nullptr;
    engine::Sprite* knob = nullptr;
    engine::Label* countdown = nullptr;
    GameDelegateBase* callback = nullptr;  // owned
    int status = 0;
    int skillId = 0;
    bool holding = false;
    float holdTime = 0;
    engine::Vec2 startPoint;
    int touchDirection = 0;
    bool armed = false;
    bool chargedByPress = false;  // the press in progress started the charge
    bool descTried = false;
};
