// The local player's fighter.
#include "fight/FightPlayer.h"

#include "engine/render/Sprite.h"

#include "data/QuorGameObjFightUser.h"
#include "fight/FightMap.h"
#include "fight/FightMemberMath.h"
#include "fight/FightUtil.h"

namespace {

// Compared with the whole status, so a value with a further bit, such as 17, does not match.
constexpr int kStatusTeleportOnly = 16;

}  // namespace

FightPlayer::FightPlayer()
{
    direction = 0;
    spriteId = 0;
}

FightPlayer* FightPlayer::create(QuorGameObjFightUser* record)
{
    return engine::createAutoreleased<FightPlayer>(record);
}

bool FightPlayer::init(QuorGameObjFightUser* record)
{
    if (!FightMember::init(record, false)) return false;
    refreshArrow();
    setTranslucent(TRANSLUCENT_HIDDEN);
    engine::Sprite* ring = FightUtil::frameSprite("fight_protecteff.png");
    const engine::Size own = getContentSize();
    ring->setPosition(own.width / 2, own.height / 2);
    ring->setCascadeOpacityEnabled(true);
    addChild(ring, -10);
    return true;
}

// The holder has the body's size and turns about its centre, so the arrow beside the right edge
// circles the body. It is made once and found again by its tag.
void FightPlayer::refreshArrow()
{
    engine::Node* holder = getArrow();
    if (!holder) {
        engine::Node* body = getBody();
        const engine::Size size = body ? body->getBoundingBox().size : engine::Size(0, 0);
        engine::Sprite* created = engine::Sprite::create();
        created->setContentSize(size);
        const engine::Size own = getContentSize();
        created->setPosition(own.width / 2, own.height / 2);
        created->setCascadeOpacityEnabled(true);
        created->setOpacity(0);
        engine::Sprite* arrow = engine::Sprite::create("role/arrow.png");
        const float arrowWidth = arrow->getContentSize().width;
        // Overlaps the body's edge by one unit: with a body 80 wide and an arrow 20 wide, the
        // arrow's centre is at 89 and its left edge at 79.
        arrow->setPosition(size.width + arrowWidth / 2 - 1, size.height / 2);
        created->addChild(arrow);
        addChild(created, -1, TAG_ARROW);
        holder = created;
    }
    // Directions count counter-clockwise, the engine's rotation clockwise.
    holder->setRotation(-direction);
}

void FightPlayer::update(float dt)
{
    FightMember::update(dt);
    // A move skill moves the fighter through actions even when it counts as stopped, so the camera
    // must go on following then.
    if (isStop && !inMoveSkill) return;
    if (FightMap* map = FightMap::getInstance()) map->initPosition(getPosition(), true);
    refreshArrow();
}

void FightPlayer::setTranslucent(Translucent_Type requested)
{
    const auto type =
        static_cast<Translucent_Type>(FightMemberMath::effectiveTranslucent(requested, spriteId, inMoveSkill));
    // Compared after the sprite id and the move skill have been taken into account, since the
    // effective type may differ from the requested one.
    if (type == translucent) return;
    FightMember::setTranslucent(type);
    if (engine::Node* arrow = getArrow()) arrow->setOpacity(FightMemberMath::opacityOf(type));
}

void FightPlayer::refreshStatus(bool first)
{
    // Runs first because it moves the fighter to the record's point on a teleport; the camera then
    // takes the new position.
    FightMember::refreshStatus(first);
    const QuorGameObjFightUser* record = getRecord();
    if (first || !record || !record->getFightSprite()) return;
    if (record->getFightSprite()->status == kStatusTeleportOnly)
        if (FightMap* map = FightMap::getInstance()) map->initPosition(getPosition(), false);
}

void FightPlayer::setBallVisible(bool visible)
{
    FightMember::setBallVisible(visible);
    if (engine::Node* arrow = getArrow()) arrow->setVisible(visible);
}
