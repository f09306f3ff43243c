// A fighter's health bar.
#include "fight/FightBlood.h"

#include "engine/render/Sprite.h"

#include "data/QuorGameObjFightUser.h"
#include "fight/FightUtil.h"

FightBlood* FightBlood::create(QuorGameObjFightUser* record)
{
    return engine::createAutoreleased<FightBlood>(record);
}

bool FightBlood::init(QuorGameObjFightUser* record)
{
    if (!record || !engine::Node::init()) return false;
    setUserData(record);
    userId = record->userid;
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    setCascadeOpacityEnabled(true);
    engine::Sprite* background = FightUtil::frameSprite("fight_blood_probg.png");
    const engine::Size size = background->getContentSize();
    setContentSize(size);
    background->setPosition(size.width / 2, size.height / 2);
    addChild(background);
    return true;
}
