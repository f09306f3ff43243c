// A fighter's health bar.
#include "fight/FightBlood.h"

#include "engine/render/ProgressTimer.h"
#include "engine/render/Sprite.h"

#include "data/GameFightManager.h"
#include "data/QuorGameObjFightUser.h"
#include "fight/FightMap.h"
#include "fight/FightMemberMath.h"
#include "fight/FightUtil.h"

#include <string>

FightBlood* FightBlood::create(QuorGameObjFightUser* record)
{
    return engine::createAutoreleased<FightBlood>(record);
}

bool FightBlood::init(QuorGameObjFightUser* record)
{
    if (!record || !engine::Node::init()) return false;
    // The bar keeps a bare pointer to the record and setPercentage reads through it later, so the
    // record must stay alive as long as the bar is updated.
    setUserData(record);
    userId = record->userid;
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    setCascadeOpacityEnabled(true);
    const QuorGameObjFightSprite* sprite = record->getFightSprite();
    const int hp = sprite ? sprite->blood : 0;
    const int max = sprite ? sprite->maxblood : 0;
    setTag(hp);

    engine::Sprite* background = FightUtil::frameSprite("fight_blood_probg.png");
    const engine::Size size = background->getContentSize();
    setContentSize(size);
    background->setPosition(size.width / 2, size.height / 2);
    addChild(background);

    engine::Sprite* colour = FightUtil::frameSprite("fight_blood_pro" + std::to_string(colourIndex(record)) + ".png");
    fill = engine::ProgressTimer::create(colour);
    if (!fill) return false;
    fill->setType(engine::ProgressTimer::Type::BAR);
    // Midpoint (0, 0) with change rate (1, 0) anchors the fill at its left edge and lets only its
    // width follow the percentage.
    fill->setMidpoint(engine::Vec2(0, 0));
    fill->setBarChangeRate(engine::Vec2(1, 0));
    fill->setContentSize(colour->getContentSize());
    fill->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    fill->setPosition(size.width / 2, size.height / 2);
    fill->setCascadeOpacityEnabled(true);
    addChild(fill);

    ticks = engine::Node::create();
    ticks->setContentSize(fill->getContentSize());
    ticks->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    ticks->setPosition(size.width / 2, size.height / 2);
    ticks->setCascadeOpacityEnabled(true);
    // Order 1 draws the ticks over the fill, which was added at the default order 0.
    addChild(ticks, 1, TAG_TICKS);

    fill->setPercentage(FightMemberMath::hpFill(hp, max));
    // Must be set before initBloodShu, which takes the maximum from this field and not from the
    // record.
    maxBlood = max;
    initBloodShu();
    return true;
}

int FightBlood::colourIndex(const QuorGameObjFightUser* record) const
{
    // In a team game the map picks the colour by team, with 0 as the fallback when there is no
    // map. Otherwise the local user's bar gets 0 and everyone else's gets 1.
    if (GameFightManager::getInstance()->isTeamGame()) {
        const FightMap* map = FightMap::getInstance();
        return map ? map->getTeamBloodIndex(record->teamid) : 0;
    }
    return record->userid == FightUtil::myUserId() ? 0 : 1;
}

void FightBlood::setPercentage(float value, int hp)
{
    if (fill) fill->setPercentage(value);
    setTag(hp);
    const QuorGameObjFightUser* record = getRecord();
    const QuorGameObjFightSprite* sprite = record ? record->getFightSprite() : nullptr;
    // Tick positions depend on the maximum and not on the current HP, so an ordinary HP change
    // moves the fill and leaves the tick sprites alone.
    if (sprite && sprite->maxblood != maxBlood) {
        maxBlood = sprite->maxblood;
        initBloodShu();
    }
}

void FightBlood::initBloodShu()
{
    if (!ticks) return;
    // The old ticks go first, because this also runs on a bar that already has them; otherwise two
    // sets would overlap.
    ticks->removeAllChildren();
    const engine::Size layer = ticks->getContentSize();
    bool first = true;
    float tickWidth = 0;
    for (float x : FightMemberMath::tickPositions(maxBlood, layer.width, 0)) {
        engine::Sprite* tick = FightUtil::frameSprite("fight_blood_shu.png");
        if (first) {
            tickWidth = tick->getContentSize().width;
            first = false;
        }
        // A sprite is placed by its centre, so half a tick's width is added to put its left edge
        // on x: with x 40 and width 4 the centre is at 42. The width is read from the first tick
        // and reused, as they all share one frame.
        tick->setPosition(x + tickWidth / 2, layer.height / 2);
        ticks->addChild(tick);
    }
}

float FightBlood::getFill() const
{
    return fill ? fill->getPercentage() : 0.0f;
}

void FightBlood::setVisible(bool visible)
{
    engine::Node::setVisible(visible);
    // The fill is null until init has created it, so a call before that changes only the node
    // itself.
    if (fill) fill->setVisible(visible);
}

void FightBlood::setOpacity(uint8_t opacity)
{
    engine::Node::setOpacity(opacity);
    if (fill) fill->setOpacity(opacity);
}
