// The skill description card.
#include "fight/FightSkillDesc.h"

#include "engine/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/render/Label.h"
#include "engine/render/NineSliceSprite.h"

#include "Widget/WidgetRichText.h"
#include "data/GameSkillManager.h"
#include "data/QuorGameObjActiveSkill.h"
#include "fight/FightSkillBtn.h"
#include "fight/FightUtil.h"

// Builds the small card that shows a skill's name and description, sized to fit its text. The init
// method looks up the skill's record first and fails without one, so a card that exists has had
// something to show. It then creates both texts, measures them, and only afterwards sets the
// heights and positions. The touch listener it registers last takes the card down at the first
// touch.
FightSkillDesc* FightSkillDesc::create(int skillId)
{
    return engine::createAutoreleased<FightSkillDesc>(skillId);
}

bool FightSkillDesc::init(int skillId)
{
    if (!engine::Layer::init()) return false;
    const QuorGameObjActiveSkill* skill = GameSkillManager::getInstance()->getActiveSkillById(skillId);
    if (!skill) {
        engine::log("skill description: no record of skill %d", skillId);
        return false;
    }
    setTag(FightSkillBtn::TAG_DESC);
    engine::NineSliceSprite* back =
        engine::NineSliceSprite::createWithSpriteFrameName("comm_img_33.png", engine::Rect(30, 30, 10, 10));
    if (!back) back = engine::NineSliceSprite::create("");
    // Placed before its height is known: the card grows around the middle of its bottom edge.
    back->setPosition(WIDTH / 2, 0);
    addChild(back);

    engine::Label* name = FightUtil::label(skill->skillname, 26);
    back->addChild(name);
    // The text can be null; the card then holds the name alone, and its height counts nothing for
    // the description.
    WidgetRichText* desc = WidgetRichText::create(skill->skilldesc.c_str(), engine::Size(270, 1), 4, FightUtil::FONT,
                                                  22, engine::Color3B(255, 255, 255), 1);
    if (desc) back->addChild(desc);

    const engine::Size nameSize = name->getContentSize();
    const float descHeight = desc ? desc->getContentSize().height : 0;
    // With a name 30 high and a description 60 high, h is 30 + 40 + 60 = 130. The name's centre
    // lands at 100 and the description at 15, which leaves 15 at the bottom to match the top.
    const float h = 30 + (nameSize.height + 10) + descHeight;
    back->setContentSize(engine::Size(WIDTH, h));
    setContentSize(engine::Size(WIDTH, h));
    name->setPosition(nameSize.width / 2 + 15, h - 15 - nameSize.height / 2);
    if (desc)
        desc->setPosition(name->getPositionX() - nameSize.width / 2,
                          name->getPositionY() - nameSize.height / 2 - descHeight - 10);

    engine::EventListenerTouchOneByOne* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    listener->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { onTouchMoved(t, e); };
    listener->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}

bool FightSkillDesc::onTouchBegan(engine::Touch*, engine::Event*)
{
    removeFromParent();
    return false;
}
