// A battle member on the map.
#include "fight/FightMember.h"

#include "engine/render/Label.h"
#include "engine/render/Sprite.h"

#include "data/GameRoleManager.h"
#include "data/QuorGameObjFightUser.h"
#include "fight/FightPushRules.h"
#include "fight/FightUtil.h"

#include <cstdio>

FightMember* FightMember::create(QuorGameObjFightUser* record, bool clone)
{
    return engine::createAutoreleased<FightMember>(record, clone);
}

bool FightMember::init(QuorGameObjFightUser* record, bool clone)
{
    if (!record || !record->getFightSprite()) return false;
    const QuorGameObjFightSprite* sprite = record->getFightSprite();
    if (!GameRoleManager::getInstance()->getSpriteById(sprite->spiriteid)) return false;
    const engine::Vec2 start(static_cast<float>(sprite->ptx), static_cast<float>(sprite->pty));
    if (!FightBaseNode::init(start)) return false;
    setUserData(record);
    userId = record->userid;
    isClone = clone;
    spriteId = sprite->spiriteid;
    realPt = start;

    char frame[32];
    std::snprintf(frame, sizeof(frame), "role%d.png", spriteId);
    engine::Sprite* body = FightUtil::frameSprite(frame);
    const engine::Size size = body->getContentSize();
    setContentSize(size);
    body->setPosition(size.width / 2, size.height / 2);
    addChild(body, 0, TAG_BODY);
    if (!record->nickname.empty()) {
        engine::Label* name = FightUtil::label(record->nickname, 20);
        name->setPosition(size.width / 2, -name->getContentSize().height / 2);
        addChild(name, 1, TAG_NAME);
    }
    refreshData(record, true);
    scheduleUpdate();
    return true;
}

void FightMember::update(float)
{
    setPosition(realPt);
}

float FightMember::getVisibleRadius() const
{
    const QuorGameObjFightUser* record = getRecord();
    return record && record->getFightSprite() ? static_cast<float>(record->getFightSprite()->view) : 0.0f;
}

void FightMember::refreshData(QuorGameObjFightUser* record, bool)
{
    if (record) setUserData(record);
}

void FightMember::setDirection(float value)
{
    if (FightPushRules::isUsableDirection(value)) direction = value;
}

void FightMember::setRealPt(const engine::Vec2& point)
{
    if (FightPushRules::isUsablePoint(point)) realPt = point;
}

void FightMember::runMoveSkill(int, int value, const engine::Vec2& point)
{
    setDirection(static_cast<float>(value));
    setRealPt(point);
}

void FightMember::clearMoveeffectList(int) {}
