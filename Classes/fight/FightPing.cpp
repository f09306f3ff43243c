/*
 * Probes the game server in a loop and prints the delay in a label. init registers the reply
 * handler before the first probe; a repeating action then sends more, while update advances the
 * timing object and prints provisional waits. Answers go through show, which also stores the
 * figure in the label's tag, where getPing reads it.
 */
#include "fight/FightPing.h"

#include "engine/actions/Actions.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"

#include "core/GameDelegate.h"
#include "core/GameManager.h"
#include "fight/FightUtil.h"

#include "msg_fight.pb.h"

#include <cstdio>

FightPing* FightPing::create()
{
    return engine::createAutoreleased<FightPing>();
}

// The registered delegate points at this object, so it has to go before the object does.
FightPing::~FightPing()
{
    if (GameManager* hub = GameManager::peekInstance()) hub->removeAndDestroyMsgHandler<qv::rsp_fight_ping>();
}

bool FightPing::init()
{
    if (!engine::Node::init()) return false;
    engine::Sprite* icon = FightUtil::frameSprite("wifi.png");
    const float iconWidth = icon->getContentSize().width;
    icon->setPosition(iconWidth / 2, 0);
    addChild(icon);
    label = FightUtil::label("30ms", 22);
    label->setTag(FIRST_FIGURE);
    label->setAnchorPoint(engine::Vec2(0, 0.5f));
    label->setPosition(iconWidth + 3, 0);
    addChild(label);
    GameManager::getInstance()->regMsgHandler(MakeDelegate(this, &FightPing::onRspFightPing));
    onReqFightPing();
    runAction(engine::RepeatForever::create(engine::Sequence::create(
        {engine::DelayTime::create(PROBE_EVERY), engine::CallFunc::create([this] { onReqFightPing(); })})));
    scheduleUpdate();
    return true;
}

void FightPing::update(float dt)
{
    const int provisional = timing.step(dt);
    if (provisional >= 0) {
        char text[24];
        std::snprintf(text, sizeof text, "%dms", provisional);
        // Only the text changes; the tag keeps the last measured value for getPing.
        label->setString(text);
    }
}

void FightPing::onReqFightPing()
{
    if (!active || !timing.mayProbe()) return;
    qv::req_fight_ping msg;
    msg.set_userid(FightUtil::myUserId());
    // Only a return of 1 counts as sent; otherwise nothing is awaited and the next repeat may
    // probe again.
    timing.onProbe(GameManager::getInstance()->sendMessage(2, false, &msg) == 1);
}

bool FightPing::onRspFightPing(const qv::rsp_fight_ping&)
{
    show(timing.onAnswer());
    return true;
}

void FightPing::show(int ms)
{
    char text[24];
    std::snprintf(text, sizeof text, "%dms", ms);
    label->setString(text);
    label->setTag(ms);
}

int FightPing::getPing() const
{
    return label ? label->getTag() : FIRST_FIGURE;
}

void FightPing::unActive()
{
    active = false;
    stopAllActions();
    unscheduleUpdate();
}
