// A battle member on the map: building, the record's data, dead reckoning, visibility, death and clone.
#include "fight/FightMember.h"

#include "engine/Log.h"
#include "engine/actions/Repeat.h"
#include "engine/render/Animation.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"

#include "core/GameParticlesManager.h"
#include "core/GameSetConf.h"
#include "data/GameFightManager.h"
#include "data/GameRoleManager.h"
#include "data/QuorGameObjFightRank.h"
#include "data/QuorGameObjFightUser.h"
#include "fight/FightBlood.h"
#include "fight/FightDot.h"
#include "fight/FightMap.h"
#include "fight/FightMemberMath.h"
#include "fight/FightPushRules.h"
#include "fight/FightUtil.h"
#include "fight/SceneFight.h"
#include "particle/ParticleEffect.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace {

// Builds a battle member from its record and keeps its picture in step with that record.
// Construction reads the start point, radius and sprite, builds the body and then runs the first
// refreshData; later refreshes go through the same method, and its helpers update the bar, badge
// and name. Every frame update() moves the member along its last heading, places buffs and runs
// two countdowns that end the death effect or bring up the clone. The status bits, the visibility
// level and the held and stopped flags are shared between these paths, so a change to one affects
// refresh, movement and drawing alike.
constexpr float kFrameSeconds = 0.1f;

// Loading in buildBody and removal in the destructor must name the same plist, so both go through
// here; sprite 1014 gives "role/role1014_fps.plist".
std::string sheetName(int spriteId, const char* extension)
{
    return "role/role" + std::to_string(spriteId) + "_fps." + extension;
}

std::string bodyFrameName(int spriteId, int index)
{
    return "role" + std::to_string(spriteId) + "_fps" + std::to_string(index) + ".png";
}

// The local test comes first, so the player's own name stays white even when its record also
// carries the teammate flag.
engine::Color4B nameColour(bool local, bool teammate)
{
    if (local) return engine::Color4B(255, 255, 255, 255);
    if (teammate) return engine::Color4B(32, 199, 255, 255);
    return engine::Color4B(191, 0, 6, 255);
}

}  // namespace

FightMember* FightMember::create(QuorGameObjFightUser* record, bool clone)
{
    return engine::createAutoreleased<FightMember>(record, clone);
}

FightMember::~FightMember()
{
    // The list holds a reference of its own on each ticker, separate from the child link, and it
    // has to be given back here. The move effects in the next loop follow the same rule.
    for (FightDot* ticker : dotTickers) ticker->release();
    for (engine::Node* effect : moveEffects) effect->release();
    unscheduleUpdate();
    engine::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(sheetName(spriteId, "plist"));
}

bool FightMember::init(QuorGameObjFightUser* record, bool clone)
{
    // Both checks and the table lookup run before the base init, so a bad record is refused before
    // any child exists or any map state is touched.
    if (!record || !record->getFightSprite()) return false;
    const QuorGameObjFightSprite* sprite = record->getFightSprite();
    const QuorGameObjSprite* row = GameRoleManager::getInstance()->getSpriteById(sprite->spiriteid);
    if (!row) return false;
    const engine::Vec2 start(static_cast<float>(sprite->ptx), static_cast<float>(sprite->pty));
    if (!FightBaseNode::init(start)) return false;
    setScale(row->scale);
    // Has to be set before refreshData: isLocal() and ownBar() read it, and a clone that still
    // looked like the original would take over that fighter's bar and score.
    isClone = clone;
    realPt = start;
    if (GameFightManager::getInstance()->isTeamGame())
        if (FightMap* map = FightMap::getInstance()) map->addTeamSign(record->teamid, record->teamflag);
    setUserData(record);
    userId = record->userid;
    // buildBody derives the sheet and frame names from this id, so it must be assigned before the
    // call; otherwise the default sprite would be loaded.
    spriteId = sprite->spiriteid;
    bodyRadius = static_cast<float>(row->volume);
    visibleRadius = static_cast<float>(sprite->view);
    buildBody(bodyRadius);
    // Runs after buildBody because the name and badge are placed from the content size and the
    // shadow is attached to the body holder.
    refreshData(record, true);
    scheduleUpdate();
    return true;
}

void FightMember::buildBody(float r)
{
    // The node is a square around the body circle, so a radius of 40 gives 80 x 80 and puts the
    // centre at (40, 40). Every child placed at (r, r) relies on this.
    const engine::Size size(2 * r, 2 * r);
    setContentSize(size);
    // A sprite without an image that groups the picture and, later, the shadow. Fading or hiding
    // this one node reaches both, which is why opacity cascading is switched on here and on the
    // picture.
    engine::Sprite* holder = engine::Sprite::create();
    holder->setContentSize(size);
    holder->setPosition(r, r);
    holder->setCascadeOpacityEnabled(true);
    addChild(holder, 0, TAG_BODY);

    bodyPicture = engine::Sprite::create();
    bodyPicture->setPosition(r, r);
    bodyPicture->setCascadeOpacityEnabled(true);
    holder->addChild(bodyPicture, -1, TAG_BODY_PICTURE);
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    cache->addSpriteFramesWithFile(sheetName(spriteId, "plist"), sheetName(spriteId, "png"));
    std::vector<engine::SpriteFrame*> frames;
    // The vector's size doubles as the next frame index, so names are tried from 0 upwards until
    // one is not found. Frames must therefore be numbered without gaps: with 0, 1 and 3 in the
    // sheet, only 0 and 1 are played.
    while (engine::SpriteFrame* frame = cache->getSpriteFrameByName(bodyFrameName(spriteId, int(frames.size()))))
        frames.push_back(frame);
    if (!frames.empty()) {
        bodyPicture->setSpriteFrame(frames.front());
        // At 0.1 s a frame, a sheet of 6 frames loops every 0.6 s.
        engine::Animation* animation = engine::Animation::createWithSpriteFrames(frames, kFrameSeconds);
        if (engine::Animate* animate = animation ? engine::Animate::create(animation) : nullptr)
            bodyPicture->runAction(engine::RepeatForever::create(animate));
    }

    buffHolder = engine::Node::create();
    buffHolder->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    buffHolder->setPosition(r, r);
    buffHolder->setCascadeOpacityEnabled(true);
    addChild(buffHolder, 1, TAG_BUFF_HOLDER);
}

bool FightMember::isLocal() const
{
    // A clone carries the same user id as its original, so the id alone would make the local
    // player's clone count as local too.
    return !isClone && userId == FightUtil::myUserId();
}

FightBlood* FightMember::ownBar() const
{
    if (isClone) return nullptr;
    FightMap* map = FightMap::getInstance();
    return map ? map->getBloodByUid(userId) : nullptr;
}

float FightMember::getVisibleRadius() const
{
    // Read from the record each time rather than from the value stored at init, so a change of
    // view takes effect at once. Without a record or sprite state the radius is 0.
    const QuorGameObjFightUser* record = getRecord();
    return record && record->getFightSprite() ? static_cast<float>(record->getFightSprite()->view) : 0.0f;
}

int FightMember::isEffectQuality() const
{
    if (isLocal()) return 1;
    return GameSetConf::getInstance()->getSetConf("set_effect_quality");
}

// --- The record ------------------------------------------------------------------------------------------

void FightMember::refreshData(QuorGameObjFightUser* record, bool first)
{
    // A null record keeps the one already attached, so the call then simply applies the current
    // data again. The attachment comes first because getRecord() reads it back on the next line.
    if (record && record != getUserData()) setUserData(record);
    record = getRecord();
    if (!record || !record->getFightSprite()) return;
    // The bar goes before the badge, which copies the bar's width, opacity and visibility.
    if (!isClone) refreshBlood(record);
    refreshBadge();
    refreshName(record);
    const bool local = isLocal();
    if (local)
        if (SceneFight* scene = SceneFight::getLive()) {
            scene->refreshBullet(record);
            scene->refreshKDA(record);
        }
    refreshStatus(first);
    refreshBuff();
    refreshDot();
    if (!first && local)
        if (FightMap* map = FightMap::getInstance()) map->refreshMyScore(record->score);
}

void FightMember::refreshBlood(QuorGameObjFightUser* record)
{
    FightMap* map = FightMap::getInstance();
    if (!map) return;
    const QuorGameObjFightSprite* sprite = record->getFightSprite();
    FightBlood* bar = map->getBloodByUid(userId);
    const bool existed = bar != nullptr;
    if (!bar) {
        bar = map->AddBlood(record);
        // A bar made while the fighter is hidden (a bush, a move skill) must not give it away.
        if (bar) bar->setOpacity(FightMemberMath::opacityOf(translucent));
    }
    if (!bar) return;
    // Must be read before setPercentage replaces the shown value, or the difference below would
    // always be 0.
    const int old = bar->getShownHp();
    bar->setPercentage(FightMemberMath::hpFill(sprite->blood, sprite->maxblood), sprite->blood);
    const engine::Node* body = getBody();
    // A bar that was only just made has no earlier value to compare with, and a number rising from
    // a hidden body would reveal where it is.
    if (!existed || (body && !body->isVisible())) return;
    // Negative for a loss: 500 shown and 420 in the record gives -80, which appears for any
    // fighter, while +80 appears only for the local one.
    const int delta = sprite->blood - old;
    if (FightMemberMath::showsJumpNumber(delta, isLocal()))
        map->AddJumpNum(getPosition() + engine::Vec2(30, bodyRadius / 2), delta, false);
}

void FightMember::refreshBadge()
{
    const QuorGameObjFightRank* rank = GameFightManager::getInstance()->getRankByUserId(userId);
    // Only the first three places wear a badge.
    if (!rank || rank->rankindex > 3 || rank->rankindex < 1) {
        // Forgetting the place matters: a fighter who drops out of the first three and returns to
        // the same place would otherwise match the test below and get no badge.
        rankPlace = -1;
        removeChildByTag(TAG_BADGE);
        return;
    }
    // An unchanged place keeps the existing sprite, so repeated refreshes do not rebuild it.
    if (rank->rankindex == rankPlace) return;
    rankPlace = rank->rankindex;
    removeChildByTag(TAG_BADGE);
    engine::Sprite* badge = FightUtil::frameSprite("fight_glory" + std::to_string(rankPlace) + ".png");
    badge->setScale(1.5f);
    const engine::Size own = getContentSize();
    engine::Size bar(0, 0);
    // A clone gets no bar here, so its badge keeps its default opacity and is placed with a bar
    // width of 0.
    if (FightBlood* blood = ownBar()) {
        bar = blood->getContentSize();
        badge->setOpacity(blood->getOpacity());
        badge->setVisible(blood->isVisible());
    }
    // The bounding box includes the 1.5 scale, so the scale has to be set before this measurement.
    const float width = badge->getBoundingBox().size.width;
    // Puts the badge to the left of the bar. With a body 80 wide, a bar 60 wide and a badge 20
    // wide, x is 40 - 30 - 10 = 0.
    badge->setPosition(own.width / 2 - bar.width / 2 - width / 2, own.height + 2 + bar.height / 2);
    addChild(badge, 0, TAG_BADGE);
}

void FightMember::refreshName(const QuorGameObjFightUser* record)
{
    const std::string& nick = record->nickname;
    // The label is built once and then left alone, so its text and colour stay as they were at
    // that moment. The same test keeps the team flag and the shadow below from being added twice.
    if (getChildByTag(TAG_NAME) || nick.empty() || nick.find(' ') != std::string::npos) return;
    // The nickname is the player's own text: an argument, never a format.
    engine::log("uid = %d, membername = %s, teamflag=%d", userId, nick.c_str(), record->teamflag);
    engine::Label* name = FightUtil::label(nick, 20);
    name->setTextColor(nameColour(isLocal(), record->teammate == 1));
    name->setCascadeOpacityEnabled(true);
    name->setOpacity(FightMemberMath::opacityOf(translucent));
    const engine::Size own = getContentSize();
    const float height = name->getContentSize().height;
    name->setPosition(own.width / 2, -height / 2);
    addChild(name, 0, TAG_NAME);
    if (GameFightManager::getInstance()->isTeamGame()) {
        engine::Sprite* flag = FightUtil::frameSprite("teamSign" + std::to_string(record->teamflag) + ".png");
        flag->setAnchorPoint(engine::Vec2(1, 0.5f));
        flag->setPosition(0, height / 2);
        name->addChild(flag);
    }
    if (engine::Node* holder = getBody()) {
        engine::Sprite* shadow = engine::Sprite::create("role/shadow.png");
        const float holderWidth = holder->getBoundingBox().size.width;
        shadow->setPosition(holderWidth / 2, shadow->getBoundingBox().size.height / 2 - 10);
        // The depth of -5 puts the shadow under the body picture, which sits at -1 in the same
        // holder.
        holder->addChild(shadow, -5);
    }
}

// --- Per frame -------------------------------------------------------------------------------------------

void FightMember::update(float dt)
{
    // The bits start at -1, where every bit is set, so a clone whose status has not been taken yet
    // passes as valid. It is removed only once a real status lacks the clone bit, and the return
    // keeps the rest of the frame off a deleted member.
    if (isClone && !(statusBits & FightMemberMath::STATUS_CLONE)) {
        // The map's root keeps this clone alive to the end of the frame.
        if (FightMap* map = FightMap::getInstance()) map->DeleteMember(this);
        return;
    }
    calMemberMove(dt);
    clearLeftoverMoveEffects();
    placeBuffs();
    // Asked for again every frame, which costs little because setTranslucent returns at once when
    // the level is unchanged.
    if (spriteId == 1014 && inMoveSkill) setTranslucent(TRANSLUCENT_HIDDEN);
    tickTimers(dt);
}

void FightMember::tickTimers(float dt)
{
    // A negative value means idle, so the countdown runs only after runDieEffect has set it. With
    // 5 s on the clock and frames of 0.5 s, the tenth frame ends it.
    if (dieTimeLeft >= 0) {
        dieTimeLeft -= dt;
        if (dieTimeLeft <= 0) {
            // Set to idle before the call, so the end is handled once and a countdown started from
            // inside the call would not be overwritten. The clone timer below does the same.
            dieTimeLeft = -1;
            onDieEffectEnd();
        }
    }
    if (cloneTimeLeft >= 0) {
        cloneTimeLeft -= dt;
        if (cloneTimeLeft <= 0) {
            cloneTimeLeft = -1;
            onCreateFenshen();
        }
    }
}

void FightMember::calMemberMove(float dt)
{
    if (isStop || isImmobile || inMoveSkill) return;
    const QuorGameObjFightUser* record = getRecord();
    const QuorGameObjFightSprite* sprite = record ? record->getFightSprite() : nullptr;
    if (!sprite) return;
    // A clone goes on from where it is drawn, so a point given through setRealPt does not move it.
    if (isClone) realPt = getPosition();
    FightMap* map = FightMap::getInstance();
    const float t = FightMemberMath::stepSeconds(dt, map && map->pingNode);
    const float speed = static_cast<float>(sprite->speed);
    // Reused every frame: the walk of every fighter allocates nothing once warm.
    static std::vector<engine::Node*> near;
    static std::vector<engine::Rect> rects;
    near.clear();
    rects.clear();
    // The list is still empty here, so this is the free step with no wall applied; it is needed to
    // know where to look for buildings.
    const engine::Vec2 raw = FightMemberMath::slideStep(realPt, direction, speed, t, rects);
    const engine::Vec2 next = realPt + raw;
    if (map && !(next.x == 0 && next.y == 0)) {
        // Buildings are looked up at the stepped point, not the present one, so a wall is noticed
        // before the body enters it.
        map->checkWithBuild(next, bodyRadius, near);
        for (const engine::Node* building : near)
            rects.emplace_back(building->getPosition(), building->getContentSize());
    }
    engine::Vec2 step = raw;
    // Each building can only zero an axis of the step, never add to it. What is left on the other
    // axis is the slide along the wall, and two walls in a corner can stop both axes.
    for (const engine::Rect& rect : rects) FightMemberMath::cancelIntoBuilding(realPt, rect, step);
    realPt = realPt + step;
    setPosition(realPt);
}

// --- Visibility ------------------------------------------------------------------------------------------

void FightMember::setTranslucent(Translucent_Type requested)
{
    // The sprite's own rule is applied before the comparison, so no caller can make a 1014 fighter
    // visible during its move skill.
    const auto type =
        static_cast<Translucent_Type>(FightMemberMath::effectiveTranslucent(requested, spriteId, inMoveSkill));
    // Since an unchanged level does nothing, a child created later must set its own opacity, as
    // refreshName and refreshBlood do.
    if (type == translucent) return;
    translucent = type;
    const uint8_t o = FightMemberMath::opacityOf(type);
    for (int tag : {TAG_BODY, TAG_NAME, TAG_BADGE, TAG_BUFF_HOLDER})
        if (engine::Node* child = getChildByTag(tag)) child->setOpacity(o);
    if (FightBlood* bar = ownBar()) bar->setOpacity(o);
}

void FightMember::setBallVisible(bool visible)
{
    // The sign test is needed because the initial -1 has every bit set and would read as dead
    // before any status arrived.
    const bool dead = statusBits >= 0 && (statusBits & FightMemberMath::STATUS_DEAD);
    const bool shown = dead ? false : visible;
    for (int tag : {TAG_BODY, TAG_NAME, TAG_BADGE, TAG_BUFF_HOLDER})
        if (engine::Node* child = getChildByTag(tag)) child->setVisible(shown);
    if (FightBlood* bar = ownBar()) bar->setVisible(shown);
    // A hidden (or dead) local fighter aims nothing: its range circle and indicator go.
    if (!shown && isLocal())
        if (FightMap* map = FightMap::getInstance()) map->hideSKillArea(0);
}

// --- Death and clone -------------------------------------------------------------------------------------

engine::Node* FightMember::particle(const std::string& name, bool relative) const
{
    ParticleEffect* prototype = GameParticlesManager::getInstance()->getParticle(name.c_str(), isEffectQuality());
    // The manager's particle serves as a pattern; each caller gets its own copy to start and
    // attach. Either lookup or copy may give null, so callers test the result.
    ParticleEffect* effect = prototype ? prototype->copy() : nullptr;
    if (!effect) return nullptr;
    if (relative) effect->setPositionType(EmitterPositionType::RELATIVE);
    effect->start();
    return effect;
}

void FightMember::runDieEffect()
{
    // Hides the tagged parts but not the fighter's node itself, so the death effect added below as
    // a direct child stays visible.
    setBallVisible(false);
    removeChildByTag(FightMemberMath::TAG_DIE_EFFECT);
    const engine::Size own = getContentSize();
    if (engine::Node* effect = particle("siwang")) {
        effect->setPosition(own.width / 2, own.height / 2);
        addChild(effect, 0, FightMemberMath::TAG_DIE_EFFECT);
    }
    // The heading is cleared as well as the hold set, so the fighter does not walk off in its old
    // direction once it is released; a new direction has to come through setDirection.
    direction = 0;
    isImmobile = true;
    // Timed by the fighter's own update, not by an action: stopping its actions must not cancel a revive.
    dieTimeLeft = DIE_SECONDS;
    if (isLocal())
        if (SceneFight* scene = SceneFight::getLive()) scene->runRevive();
}

void FightMember::onDieEffectEnd()
{
    // Showing is only a request: setBallVisible keeps the parts hidden while the status bits still
    // say dead.
    setBallVisible(true);
    isImmobile = false;
    removeChildByTag(FightMemberMath::TAG_DIE_EFFECT);
    const QuorGameObjFightUser* record = getRecord();
    const bool stillDead =
        record && record->getFightSprite() && record->getFightSprite()->status == FightMemberMath::STATUS_DEAD;
    // The teleport status uses the same tag and particle, so this test avoids stacking a second
    // copy on one that is already running.
    if (stillDead && !getChildByTag(FightMemberMath::TAG_TELEPORT_EFFECT)) {
        const engine::Size own = getContentSize();
        if (engine::Node* effect = particle("role_1006_move1")) {
            effect->setPosition(own.width / 2, own.height / 2);
            addChild(effect, 0, FightMemberMath::TAG_TELEPORT_EFFECT);
        }
    }
    if (isLocal())
        if (SceneFight* scene = SceneFight::getLive()) scene->clearRevive();
}

void FightMember::showFenshenEffect()
{
    engine::Node* holder = getChildByTag(FightMemberMath::TAG_CLONE_NODE);
    if (ParticleEffect* effect = ParticleEffect::create("particles/role_1020_move.p")) {
        effect->setPositionType(EmitterPositionType::RELATIVE);
        effect->start();
        if (holder) holder->addChild(effect, 0, 1);
    }
    // Timed by the fighter's own update, like the death.
    cloneTimeLeft = CLONE_SECONDS;
}

void FightMember::onCreateFenshen()
{
    QuorGameObjFightUser* record = getRecord();
    FightMap* map = FightMap::getInstance();
    if (!record || !record->getFightSprite() || !map) return;
    // The new member's init takes its start from the record, so the offset is written there first.
    // The cast drops the fraction: a real x of 340.6 gives 440.
    record->getFightSprite()->ptx = static_cast<int>(realPt.x + 100);
    record->getFightSprite()->pty = static_cast<int>(realPt.y);
    FightMember* clone = map->AddMember(record, true);
    if (!clone) return;
    if (ParticleEffect* effect = ParticleEffect::create("particles/role_1020_move1.p")) {
        effect->setPositionType(EmitterPositionType::RELATIVE);
        effect->start();
        const engine::Size size = clone->getContentSize();
        effect->setPosition(size.width / 2, size.height / 2);
        clone->addChild(effect, 0, 2);
    }
}

// --- Pushes ----------------------------------------------------------------------------------------------

void FightMember::setDirection(float value)
{
    // A refused value leaves the last good heading in place, so movement continues as before;
    // setRealPt treats points the same way.
    if (FightPushRules::isUsableDirection(value)) direction = value;
}

void FightMember::setRealPt(const engine::Vec2& point)
{
    if (FightPushRules::isUsablePoint(point)) realPt = point;
}
