/*
 * Splits incoming tips by whether they carry a showtime: those with one are drawn at once on a
 * countdown layer, the others wait in a queue until update finds their tip layer free. The tag on
 * the shown box is the only sign that a layer is busy, and the box removes itself when its time is
 * up, which lets the next tip through. The rules in FightTipRules pick the queue, the layer, the
 * duration and the timer's place. Layers are children of the parent node, while waiting tips are
 * heap objects owned by the queues.
 */
#include "fight/FightTipMgr.h"

#include "engine/actions/Actions.h"
#include "engine/nodes/Node.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"

#include "Widget/WidgetRichText.h"
#include "Widget/WidgetTimeDown.h"
#include "core/GameAudioManager.h"
#include "core/GameManager.h"
#include "core/GameResourceName.h"
#include "fight/FightUtil.h"

#include "msg_fight.pb.h"

#include <string>

using namespace FightTipRules;

namespace {

const engine::Color3B kWhite(255, 255, 255);

engine::Node* makeLayer(engine::Node* parent)
{
    engine::Node* layer = engine::Node::create();
    layer->setContentSize(parent->getContentSize());
    layer->setPosition(0, 0);
    parent->addChild(layer, 1);
    return layer;
}

}  // namespace

FightTipMgr::FightTipMgr(engine::Node* parent) : parent(parent)
{
    for (int g = 0; g < GROUP_COUNT; ++g) {
        countdownLayers[g] = makeLayer(parent);
        tipLayers[g] = makeLayer(parent);
    }
}

// Only tips that were never released are left to delete. The layers are not touched, since the
// parent node holds them.
FightTipMgr::~FightTipMgr()
{
    for (auto& queue : queues)
        for (struct_fighttip* tip : queue) delete tip;
}

void FightTipMgr::addFightTip(const qv::rsp_fight_tip& msg)
{
    // Presence decides, not the value: a showtime of 0 still takes the countdown path, where it
    // gives a default length and no timer.
    if (msg.has_showtime()) {
        createTimeDownTip(msg);
        return;
    }
    auto* tip = new struct_fighttip;
    tip->text = msg.tips();
    if (msg.has_sound()) tip->sound = msg.sound();
    if (msg.has_disappeartime()) tip->disappeartime = msg.disappeartime();
    tip->type = msg.type();
    // The queue owns the tip from here until update deletes it or the destructor does.
    queues[queueOf(tip->type)].push_back(tip);
}

// Queues are visited in order, so when two of them want the same layer in one frame the lower one
// wins: a type 0 tip fills layer A and a waiting type 1 tip then finds it busy. Only the front is
// looked at, so a type 2 tip waiting for layer B also holds back a type 0 tip behind it.
void FightTipMgr::update(float)
{
    for (int g = 0; g < GROUP_COUNT; ++g) {
        if (queues[g].empty()) continue;
        struct_fighttip* tip = queues[g].front();
        // Gated by the layer that will show it: a shown tip is never cut short by the next one.
        if (tipLayers[displayOf(tip->type)]->getChildByTag(TAG_SHOWN_TIP)) continue;
        queues[g].pop_front();
        createTip(tip);
        delete tip;
    }
}

// Reads the tip only during the call and leaves deleting it to the caller. When it comes from
// update the layer is already free, so the removal of an old box matters for direct calls.
void FightTipMgr::createTip(struct_fighttip* tip)
{
    const int g = displayOf(tip->type);
    engine::Node* layer = tipLayers[g];
    layer->setTag(tip->type);
    countdownLayers[g]->setTag(tip->type);
    const engine::Size size = layer->getContentSize();
    if (engine::Node* old = layer->getChildByTag(TAG_SHOWN_TIP)) layer->removeChild(old, true);
    engine::Node* box = engine::Node::create();
    box->setContentSize(size);
    box->setPosition(0, 0);
    // The box goes in even if the rich text can't be made, so such a tip still occupies its
    // position for the full time.
    layer->addChild(box, 0, TAG_SHOWN_TIP);

    if (WidgetRichText* text =
            WidgetRichText::create(tip->text.c_str(), engine::Size(size.width, 1), 4, FightUtil::FONT, 26, kWhite, 1)) {
        const engine::Size t = text->getContentSize();
        if (tip->type == 5)
            text->setPosition(size.width / 2 - t.width / 2, size.height / 2 + 90);
        else
            text->setPosition(size.width / 2 - t.width / 2, size.height - 100 - t.height / 2);
        box->addChild(text);
    }
    playSound(tip->sound);
    // The action runs on the box itself, so removing the box early also drops its pending clear.
    box->runAction(
        engine::Sequence::create({engine::DelayTime::create(TIP_SECONDS),
                                  engine::CallFuncN::create([this](engine::Node* n) { onClearNodeTip(n); })}));
}

void FightTipMgr::createTimeDownTip(const qv::rsp_fight_tip& msg)
{
    const int type = msg.type();
    engine::Node* layer = countdownLayers[displayOf(type)];
    const int seconds = countdownSeconds(msg.has_showtime(), msg.showtime(), msg.has_disappeartime(),
                                         msg.disappeartime(), GameManager::getInstance()->getPreciseServerTime());
    // Leaving before the layer is touched keeps the countdown already on screen when the new one
    // has expired on arrival.
    if (seconds < 0) return;
    layer->setTag(type);
    // The clear timer of the previous countdown runs on this same layer. Left running, a 5 second
    // countdown replaced after 3 seconds would wipe the new tip 2 seconds later.
    layer->stopAllActions();
    layer->removeAllChildrenWithCleanup(true);
    const engine::Size size = layer->getContentSize();

    engine::Node* text = nullptr;
    if (type == 3 || type == 4)
        text = WidgetRichText::create(msg.tips().c_str(), engine::Size(120, 10), 0, FightUtil::FONT, 24, kWhite, 1);
    // Serves the plain types and also stands in when the rich text could not be created.
    if (!text) text = FightUtil::label(msg.tips(), type == 1 ? 22 : 24);
    const engine::Size t = text->getContentSize();
    engine::Vec2 at;
    if (type == 0 || type == 2)
        at = engine::Vec2(size.width / 2, size.height - 50);
    else if (type == 1)
        at = engine::Vec2(size.width / 2, size.height - 90);
    else if (type == 5)
        at = engine::Vec2(size.width / 2, size.height / 2 + 90);
    else
        at = engine::Vec2(size.width - 300 - t.width / 2, size.height - 10 - t.height);
    text->setPosition(at);
    layer->addChild(text, 1);

    // Two copies of one frame form the backing: each is shifted by half its width so they meet at
    // the text's x, the right one mirrored.
    if (type == 0 || type == 2) {
        engine::Sprite* left = FightUtil::frameSprite("fight_down.png");
        const float w = left->getContentSize().width;
        left->setPosition(at.x - w / 2, at.y);
        layer->addChild(left, 0);
        engine::Sprite* right = FightUtil::frameSprite("fight_down.png");
        right->setFlippedX(true);
        right->setPosition(at.x + w / 2, at.y);
        layer->addChild(right, 0);
    }
    if (msg.has_sound()) playSound(msg.sound());

    // Without a positive showtime the text still shows for the default length, but no number
    // counts down beside it.
    if (msg.has_showtime() && msg.showtime() > 0) {
        const int fontSize = type == 1 ? 22 : 24;
        if (WidgetTimeDown* timer =
                WidgetTimeDown::create(seconds, 0, 1, 1, fontSize, engine::Color4B(255, 255, 255, 255))) {
            const TimerPlace place = timerPlace(type, at, t, timer->getContentSize());
            timer->setAnchorPoint(place.anchor);
            timer->setPosition(place.position);
            layer->addChild(timer, 1);
        }
    }
    // This action sits on the layer, which outlives the tip, so the next countdown has to stop it
    // by hand.
    layer->runAction(
        engine::Sequence::create({engine::DelayTime::create(static_cast<float>(seconds)),
                                  engine::CallFuncN::create([this](engine::Node* n) { onClearTimeDownNode(n); })}));
}

// Removes the box itself, and with it the tag that update checks.
void FightTipMgr::onClearNodeTip(engine::Node* node)
{
    if (node) node->removeFromParentAndCleanup(true);
}

// Empties the layer but keeps it in place, because countdownLayers still points to it.
void FightTipMgr::onClearTimeDownNode(engine::Node* node)
{
    if (node) node->removeAllChildrenWithCleanup(true);
}

void FightTipMgr::playSound(const std::string& name)
{
    // The name comes from the message and becomes part of a file path, so it is checked before the
    // path is built. An empty or rejected name simply plays nothing.
    if (name.empty() || !GameResourceName::check(name, "tip sound")) return;
    const std::string path = "soundandroid/" + name + ".ogg";
    GameAudioManager::getInstance()->playEffect(path.c_str(), false);
}
