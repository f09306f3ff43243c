// One skill button of the skill console.
#include "fight/FightSkillBtn.h"

#include "engine/actions/ActionInstants.h"
#include "engine/actions/ProgressTo.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/input/Touch.h"
#include "engine/nodes/Scene.h"
#include "engine/render/Label.h"
#include "engine/render/ProgressTimer.h"
#include "engine/render/Sprite.h"

#include "core/GameDelegateBase.h"
#include "data/GameSkillManager.h"
#include "data/QuorGameObjActiveSkill.h"
#include "data/QuorGameObjSkillCD.h"
#include "fight/FightConsole.h"
#include "fight/FightMap.h"
#include "fight/FightPlayer.h"
#include "fight/FightSkillDesc.h"
#include "fight/FightSkillRules.h"
#include "fight/FightUtil.h"
#include "fight/SceneFight.h"

#include <algorithm>
#include <cstdio>

using namespace FightSkillRules;

namespace {

// The range ring and the icon share -1 and draw beneath the button pictures; the ring is added
// first, so it lies under the icon. The knob stays above the other children.
constexpr int Z_ICON = -1;
constexpr int Z_KNOB = 10;

// Null while no scene is running or the scene lacks the layer; the callers here then do nothing.
engine::Node* runningMainLayer()
{
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    return scene ? scene->getChildByTag(SceneFight::TAG_SCENE_MAIN_LAYER) : nullptr;
}

void removeDescription()
{
    if (engine::Node* layer = runningMainLayer()) layer->removeChildByTag(FightSkillBtn::TAG_DESC);
}

}  // namespace

FightSkillBtn* FightSkillBtn::create(const std::string& normalFrame, const std::string& pressedFrame,
                                     GameDelegateBase* callback, const std::string& frame1, const std::string& frame2,
                                     const std::string& frame3, const std::string& frame4, FightConsole* console,
                                     const std::string& rangePicture)
{
    return engine::createAutoreleased<FightSkillBtn>(normalFrame, pressedFrame, callback, frame1, frame2, frame3,
                                                     frame4, console, rangePicture);
}

FightSkillBtn::~FightSkillBtn()
{
    delete callback;
}

bool FightSkillBtn::init(const std::string& normalFrame, const std::string& pressedFrame, GameDelegateBase* cb,
                         const std::string& frame1, const std::string& frame2, const std::string& frame3,
                         const std::string& frame4, FightConsole* owner, const std::string& rangePicture)
{
    // Stored before the base init, so that the destructor frees the callback even when init fails.
    callback = cb;
    if (!engine::Node::init()) return false;
    console = owner;
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    normal = FightUtil::frameSprite(normalFrame);
    pressed = FightUtil::frameSprite(pressedFrame);
    const engine::Size a = normal->getContentSize();
    const engine::Size b = pressed->getContentSize();
    // Takes the larger width and the larger height of the two pictures, so 90 by 100 and 96 by 92
    // give 96 by 100.
    const engine::Size size(std::max(a.width, b.width), std::max(a.height, b.height));
    setContentSize(size);
    const engine::Vec2 centre(size.width / 2, size.height / 2);

    rangeRing = engine::Sprite::create(rangePicture);
    rangeRing->setPosition(centre);
    rangeRing->setVisible(false);
    addChild(rangeRing, Z_ICON);
    knob = engine::Sprite::create("other/fight_sklbtn_bg3.png");
    knob->setPosition(centre);
    knob->setVisible(false);
    addChild(knob, Z_KNOB);

    normal->setPosition(centre);
    addChild(normal);
    pressed->setPosition(centre);
    pressed->setVisible(false);
    addChild(pressed);

    const std::string frames[4] = {frame1, frame2, frame3, frame4};
    // Tags 1 to 4 are the numbers getProgressByStatus looks up. A timer that could not be made is
    // skipped, and the code using the lookup checks for null.
    for (int tag = 1; tag <= 4; ++tag) {
        engine::ProgressTimer* timer = engine::ProgressTimer::create(FightUtil::frameSprite(frames[tag - 1]));
        if (!timer) continue;
        timer->setType(engine::ProgressTimer::Type::RADIAL);
        timer->setReverseDirection(true);
        timer->setPercentage(0);
        timer->setPosition(centre);
        addChild(timer, 0, tag);
    }

    countdown = FightUtil::label("", 38);
    countdown->setVisible(false);
    countdown->setPosition(centre);
    addChild(countdown);

    engine::EventListenerTouchOneByOne* listener = engine::EventListenerTouchOneByOne::create();
    // A press accepted by onTouchBegan is kept from listeners behind the button.
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    listener->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { onTouchMoved(t, e); };
    listener->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}

const QuorGameObjActiveSkill* FightSkillBtn::skill() const
{
    return GameSkillManager::getInstance()->getActiveSkillById(skillId);
}

void FightSkillBtn::setSkillId(int id)
{
    skillId = id;
    if (icon) icon->removeFromParent();
    icon = nullptr;
    // A sprite without a skill in this slot shows the bare button.
    if (id <= 0) return;
    char frame[32];
    std::snprintf(frame, sizeof frame, "fskill%d.png", id);
    icon = FightUtil::frameSprite(frame);
    icon->setPosition(getContentSize().width / 2, getContentSize().height / 2);
    addChild(icon, Z_ICON);
}

engine::Rect FightSkillBtn::worldRect() const
{
    return engine::Rect(convertToWorldSpace(engine::Vec2(0, 0)), getBoundingBox().size);
}

// Turns a screen point into the button's space; the last term makes up for the button's scale.
// With content 100 wide scaled to 80, the left edge at 200 and a touch at 240, x is 40 + (50 - 40)
// = 50, the centre.
void FightSkillBtn::placeKnob(const engine::Vec2& location)
{
    const engine::Vec2 origin = convertToWorldSpace(engine::Vec2(0, 0));
    const engine::Size box = getBoundingBox().size;
    const engine::Size size = getContentSize();
    knob->setPosition(location.x - origin.x + (size.width / 2 - box.width / 2),
                      location.y - origin.y + (size.height / 2 - box.height / 2));
}

// Returning false passes the touch on. An accepted press starts with the fighter's current
// direction and keeps it until a drag sets another, so a plain tap carries that direction.
bool FightSkillBtn::onTouchBegan(engine::Touch* touch, engine::Event*)
{
    if (!isVisible()) return false;
    if (FightMap* map = FightMap::getInstance())
        if (const FightPlayer* me = map->getMyself()) touchDirection = static_cast<int>(me->getDirection());
    const engine::Vec2 location = touch->getLocation();
    if (!worldRect().containsPoint(location)) return false;
    startPoint = location;
    holdTime = 0;
    descTried = false;
    const int before = status;
    chargedByPress = false;
    if (status == STATUS_READY) {
        const QuorGameObjActiveSkill* row = skill();
        // Appear type 4 charges from the moment of the press; setStatus starts the fill and tells
        // the console.
        if (row && row->appear && row->appear->type == 4) {
            setStatus(STATUS_CHARGING);
            chargedByPress = true;
        }
    }
    // setTouchData arms the request only when the button was ready before charging began.
    const int charged = status;
    // Status is assigned directly, since setStatus would reset the charge timer that has just
    // started. For a skill that began charging, setTouchData thus sees ready and shows the aim as
    // well.
    status = before;
    setTouchData(true);
    status = charged;
    if (knob->isVisible()) placeKnob(location);
    return true;
}

void FightSkillBtn::onTouchMoved(engine::Touch* touch, engine::Event*)
{
    const engine::Vec2 location = touch->getLocation();
    FightMap* map = FightMap::getInstance();
    if (map && console) {
        const engine::Node* cancel = console->getCancelIcon();
        const bool onCancel =
            cancel && engine::Rect(cancel->convertToWorldSpace(engine::Vec2(0, 0)), cancel->getBoundingBox().size)
                          .containsPoint(location);
        map->changeSkillAreaColor(onCancel ? 1 : 0);
    }
    // Movements too small to count as a drag leave the direction and the description hold alone.
    if (!isDrag(startPoint, location)) return;
    const engine::Size size = getContentSize();
    const engine::Vec2 centre = convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
    touchDirection = directionOf(engine::Vec2(location.x - centre.x, location.y - centre.y));
    if (knob->isVisible()) {
        placeKnob(location);
        // Keeps the whole knob inside the ring: a ring 300 wide and a knob 60 wide leave a radius
        // of 120.
        const float radius = rangeRing->getContentSize().width / 2 - knob->getContentSize().width / 2;
        knob->setPosition(keepWithin(knob->getPosition(), engine::Vec2(size.width / 2, size.height / 2), radius));
    }
    // A drag is aiming, so the hold that would open the description ends for the rest of this
    // press.
    holding = false;
    removeDescription();
}

// The cancel icon must be tested before setTouchData(false), which hides it; armed survives that
// call and decides whether the callback runs.
void FightSkillBtn::onTouchEnded(engine::Touch* touch, engine::Event*)
{
    removeDescription();
    if (console) {
        const engine::Node* cancel = console->getCancelIcon();
        if (cancel && cancel->isVisible() &&
            engine::Rect(cancel->convertToWorldSpace(engine::Vec2(0, 0)), cancel->getBoundingBox().size)
                .containsPoint(touch->getLocation()))
            armed = false;
    }
    setTouchData(false);
    // A charge cancelled here sends nothing; the console ends one it did not send (cancelCharge).
    if (!armed && chargedByPress) cancelCharge();
    // The callback may change this button's status (a skill push answered at once in the tutorial).
    if (armed && callback) callback->Invoke(this);
    armed = false;
    chargedByPress = false;
}

// Does nothing to a status that has already moved on from charging. The button is ready again
// before the console is told, so the console sees the finished state.
void FightSkillBtn::cancelCharge()
{
    chargedByPress = false;
    if (status != STATUS_CHARGING) return;
    setStatus(STATUS_READY);
    if (console) console->onChargeEnded(this);
}

// Ends a press without running the callback. The resting look is restored only when some part of a
// press is active, so an idle button's display is left alone.
void FightSkillBtn::clearPress()
{
    removeDescription();
    if (holding || armed || knob->isVisible()) setTouchData(false);
    armed = false;
    cancelCharge();
}

// Switches between the pressed and the resting look and decides on arming. During a cooldown or a
// charge already running, a press shows only the pressed picture and stays unarmed, so its release
// sends nothing.
void FightSkillBtn::setTouchData(bool touching)
{
    engine::Node* cancel = console ? console->getCancelIcon() : nullptr;
    FightMap* map = FightMap::getInstance();
    if (touching) {
        holding = true;
        normal->setVisible(false);
        pressed->setVisible(true);
        if (status != STATUS_READY) {
            // The second press of a time-down or explode phase is the skill's second action; the aim
            // is not shown again.
            armed = status == STATUS_TIME_DOWN || status == STATUS_EXPLODE;
            return;
        }
        armed = true;
        if (map) map->showSkillArea(skillId);
        if (cancel) cancel->setVisible(true);
        rangeRing->setVisible(true);
        knob->setVisible(true);
        return;
    }
    holding = false;
    startPoint = engine::Vec2(0, 0);
    normal->setVisible(true);
    pressed->setVisible(false);
    if (map) map->hideSKillArea(skillId);
    if (cancel) cancel->setVisible(false);
    rangeRing->setVisible(false);
    knob->setVisible(false);
    knob->setPosition(getContentSize().width / 2, getContentSize().height / 2);
}

// Takes over the result of a push: the rules derive the next status from the current one, the
// action and the skill's cdtype, or 0 without a record.
void FightSkillBtn::touchEvent(int action)
{
    const QuorGameObjActiveSkill* row = skill();
    setStatus(statusAfterPush(status, action, row ? row->cdtype : 0));
}

engine::ProgressTimer* FightSkillBtn::getProgressByStatus(int s) const
{
    if (s < 1 || s > 4) return nullptr;
    return dynamic_cast<engine::ProgressTimer*>(getChildByTag(s));
}

// Shows the starting percentage at once and runs the follow-up, if there is one, when the time is
// over. The action belongs to the timer, so stopping the timer's actions also cancels the
// follow-up.
void FightSkillBtn::startTimer(int tag, float seconds, float from, float to, void (FightSkillBtn::*done)())
{
    engine::ProgressTimer* timer = getProgressByStatus(tag);
    if (!timer) return;
    timer->setPercentage(from);
    if (done) {
        timer->runAction(engine::Sequence::create({engine::ProgressFromTo::create(seconds, from, to),
                                                   engine::CallFunc::create([this, done] { (this->*done)(); })}));
    } else {
        timer->runAction(engine::ProgressFromTo::create(seconds, from, to));
    }
}

void FightSkillBtn::showCountdown(int ms)
{
    char text[32];
    std::snprintf(text, sizeof text, "%0.1f", ms / 1000.0f);
    // The tag holds the remaining milliseconds, from which update counts down.
    countdown->setTag(ms);
    countdown->setString(text);
    countdown->setVisible(true);
}

// Setting the current status again changes nothing, so a repeated push does not restart a running
// timer. Time-down and explode end in cooldown, and cooldown ends in ready; charging has no timed
// end of its own.
void FightSkillBtn::setStatus(int s)
{
    if (s == status) return;
    status = s;
    // Stops all four timers, so that the follow-up of the status just left cannot fire into the
    // new one.
    for (int tag = 1; tag <= 4; ++tag) {
        if (engine::ProgressTimer* timer = getProgressByStatus(tag)) {
            timer->stopAllActions();
            timer->setPercentage(0);
        }
    }
    const QuorGameObjActiveSkill* row = skill();
    switch (s) {
    case STATUS_READY:
        countdown->setVisible(false);
        break;
    case STATUS_COOLDOWN: {
        // The skill row's cooldown is the default; an entry from the console replaces it unless
        // negative. With 8000 in the row and 6000 in the entry the timer runs 6 seconds.
        int ms = row ? row->cd : 0;
        if (console)
            if (const QuorGameObjSkillCD* entry = console->ownSkillCD(skillId))
                if (entry->cd >= 0) ms = entry->cd;
        startTimer(1, ms / 1000.0f, 100, 0, &FightSkillBtn::onCDFinish);
        showCountdown(ms);
        break;
    }
    case STATUS_TIME_DOWN:
    case STATUS_EXPLODE: {
        const int ms = row ? row->continuetime : 0;
        // The status doubles as the timer's tag here.
        startTimer(s, ms / 1000.0f, 100, 0,
                   s == STATUS_TIME_DOWN ? &FightSkillBtn::onTimeDownFinish : &FightSkillBtn::onExpolorFinish);
        showCountdown(ms);
        break;
    }
    case STATUS_CHARGING: {
        const float seconds = chargeSeconds(row ? row->appear.get() : nullptr);
        // Without a fill time (no record, perdis 0 or less) the timer shows full at once.
        if (seconds > 0)
            startTimer(4, seconds, 0, 100, nullptr);
        else if (engine::ProgressTimer* timer = getProgressByStatus(4))
            timer->setPercentage(100);
        if (console) console->onChargeStarted(this);
        break;
    }
    default:
        break;
    }
}

void FightSkillBtn::onCDFinish()
{
    setStatus(STATUS_READY);
}

void FightSkillBtn::onTimeDownFinish()
{
    setStatus(STATUS_COOLDOWN);
}

void FightSkillBtn::onExpolorFinish()
{
    setStatus(STATUS_COOLDOWN);
}

void FightSkillBtn::showDescription()
{
    engine::Node* layer = runningMainLayer();
    if (!layer || layer->getChildByTag(TAG_DESC)) return;
    FightSkillDesc* desc = FightSkillDesc::create(skillId);
    if (!desc) return;
    const engine::Vec2 origin = convertToWorldSpace(engine::Vec2(0, 0));
    const engine::Size size = getContentSize();
    const float width = desc->getContentSize().width;
    float x = origin.x + size.width / 2 - width / 2;
    const float winWidth = engine::Director::getInstance()->getWinSize().width;
    // A card reaching past the right edge is moved back with a margin of 10: in a window 1280
    // wide, a card 300 wide that would start at 1100 is put at 970.
    if (x + width > winWidth) x = winWidth - width - 10;
    desc->setPosition(x, origin.y + size.height * 3 / 2);
    layer->addChild(desc, 0, TAG_DESC);
}

void FightSkillBtn::update(float dt)
{
    if (holding) {
        holdTime += dt;
        if (holdTime > DESC_HOLD_SECONDS && !descTried) {
            // One try per hold: a skill without a record shows no card (and logs once).
            descTried = true;
            showDescription();
        }
    }
    if (countdown->isVisible()) {
        // A tag of 2000 with a dt of 0.1 gives 1900, shown as 1.9. This drives only the text; the
        // status changes when the timer's own action ends.
        const float t = countdown->getTag() - dt * 1000;
        if (t < 0) {
            countdown->setVisible(false);
        } else {
            char text[32];
            std::snprintf(text, sizeof text, "%0.1f", t / 1000);
            countdown->setString(text);
            countdown->setTag(static_cast<int>(t));
        }
    }
}
