// The battle map: building, fighters, effects, bars, numbers, camera.
#include "fight/FightMap.h"

#include "engine/Log.h"
#include "engine/actions/ActionInstants.h"
#include "engine/actions/ActionMove.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Director.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene_file/SceneFileLoader.h"

#include "Widget/WidgetNum.h"
#include "core/GameComm.h"
#include "data/GameFightManager.h"
#include "data/GameSkillManager.h"
#include "data/PlayerLocalDataManager.h"
#include "data/QuorGameObjActiveSkill.h"
#include "data/QuorGameObjSkillEffect.h"
#include "fight/FightBlood.h"
#include "fight/FightGuideHandler.h"
#include "fight/FightHandler.h"
#include "fight/FightMapMath.h"
#include "fight/FightPlayer.h"
#include "fight/FightPushRules.h"
#include "fight/FightSkillEffect.h"
#include "fight/FightUtil.h"
#include "fight/SceneFight.h"

#include "msg_fight.pb.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Not an owning pointer: init sets it, and removeSelf or the destructor clears it, so callers of
// getInstance() must expect null between battles.
FightMap* s_instance = nullptr;

// One row per change, night first and day second; each row pairs the frame list with its picture.
// init loads both rows and the destructor unloads them by the frame list's name.
const char* const kDayNightSheets[2][2] = {{"effect/nightComeEff.plist", "effect/nightComeEff.png"},
                                           {"effect/dayComeEff.plist", "effect/dayComeEff.png"}};

// Compares by address and drops the first match; an item that isn't listed changes nothing. The
// list's reference goes with the entry.
template <class T> void eraseRef(std::vector<engine::RefPtr<T>>& list, const T* item)
{
    auto it = std::find_if(list.begin(), list.end(), [item](const engine::RefPtr<T>& p) { return p.get() == item; });
    if (it != list.end()) list.erase(it);
}

// Both arrows start hidden and share the tag -1, so they can't be told apart by tag. The caller
// has to add the returned layer to a parent to keep it.
engine::Layer* arrowLayer(const char* file, const engine::Size& win)
{
    engine::Layer* layer = engine::Layer::create();
    layer->setContentSize(win);
    layer->setPosition(0, 0);
    for (int i = 0; i < 2; ++i) {
        engine::Sprite* arrow = engine::Sprite::create(file);
        arrow->setVisible(false);
        layer->addChild(arrow, 0, -1);
    }
    return layer;
}

}  // namespace

FightMap* FightMap::create(FightHandler* handler)
{
    return engine::createAutoreleased<FightMap>(handler);
}

FightMap* FightMap::getInstance()
{
    return s_instance;
}

void FightMap::removeSelf()
{
    s_instance = nullptr;
}

FightMap::~FightMap()
{
    // The check matters when a newer map has already registered itself: destroying the older one
    // must not make getInstance() forget the newer.
    if (s_instance == this) s_instance = nullptr;
    // The veil is retained by the map besides being shown, so that reference is given back here.
    if (fogTexture) fogTexture->release();
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    for (const auto& sheet : kDayNightSheets) frames->removeSpriteFramesFromFile(sheet[0]);
}

bool FightMap::init(FightHandler* owner)
{
    if (!engine::Layer::init()) return false;
    GameFightManager* fight = GameFightManager::getInstance();
    mapId = FightMapMath::currentMapId();
    // A tutorial battle starts by day whatever the fog flag says.
    isNight = fight->fog && !fight->tutorialBattle;
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    for (const auto& sheet : kDayNightSheets) frames->addSpriteFramesWithFile(sheet[0], sheet[1]);

    handler = owner;
    // Registered before anything is built, so getInstance() already answers while the fighters and
    // effects below are being created.
    s_instance = this;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    setContentSize(win);

    // The order counts from here on: loadScene provides mapRoot and mapSize, which the fighters,
    // the tiles and the camera all use. The local fighter follows, so that the camera can start on
    // it and the fog can take its radius from it.
    loadScene();
    addLocalFighter();
    if (localFighter) initPosition(localFighter->getPosition(), false);
    initMap();
    addOtherMembers();
    createFog();
    fogRadius = localFighter ? localFighter->getVisibleRadius() : 0.0f;
    enemyArrowLayer = arrowLayer("other/arrow_enemy.png", win);
    addChild(enemyArrowLayer);
    waterArrowLayer = arrowLayer("other/arrow.png", win);
    addChild(waterArrowLayer);
    showFog();
    return true;
}

bool FightMap::loadScene()
{
    const std::string file = FightMapMath::sceneFileName(mapId);
    mapRoot = engine::SceneFileLoader::createNode(file);
    if (!mapRoot) {
        // The battle goes on over an empty map of window size: fighters and effects still show.
        engine::log("battle map %d: scene file \"%s\" not loaded; the battle runs without a map", mapId, file.c_str());
        mapRoot = engine::Node::create();
        mapRoot->setContentSize(getContentSize());
    }
    mapRoot->setPosition(0, 0);
    addChild(mapRoot);
    // Taken from whichever root is in use, loaded or empty, so the camera and the bounds checks
    // have a size in both cases.
    mapSize = FightMapMath::mapSizeOf(mapRoot);
    barLayer = engine::Layer::create();
    barLayer->setContentSize(mapRoot->getContentSize());
    barLayer->setPosition(0, 0);
    // The bars live on the map root, so they scroll with the map and use the same coordinates as
    // the fighters. Z_BARS is the highest of the map root's z-orders, which keeps them above
    // fighters, effects and numbers.
    mapRoot->addChild(barLayer, Z_BARS);
    return true;
}

void FightMap::initMap()
{
    // The scene file's children, before the tiles join them.
    const std::vector<engine::Node*> children = mapRoot->getChildren();
    // The tiles are laid out from the map size alone; the grid's row count is also passed to
    // tileCentre to turn a row number into a height.
    const FightMapMath::TileGrid grid = FightMapMath::tileGrid(mapSize);
    for (int i = 0; i < grid.columns; ++i) {
        for (int j = 0; j < grid.rows; ++j) {
            engine::Sprite* tile = engine::Sprite::create(FightMapMath::tileName(mapId, j, i));
            tile->setPosition(FightMapMath::tileCentre(j, i, grid.rows, tile->getContentSize()));
            mapRoot->addChild(tile);
        }
    }
    for (engine::Node* child : children) {
        // loadScene has already added the bar layer to the root, so it is in the copied list
        // though it is no part of the scene's content.
        if (child == barLayer) continue;
        const FightMapMath::ChildRole role = FightMapMath::classifyTag(child->getTag());
        switch (role) {
        // Position and size are cut down to whole points, so a building at x 100.7 is moved to
        // 100. checkWithBuild reads these same values from the node, which keeps the picture and
        // the blocking rectangle together.
        case FightMapMath::ChildRole::Building: {
            const engine::Vec2 at = child->getPosition();
            const engine::Size size = child->getContentSize();
            child->setPosition(std::floor(at.x), std::floor(at.y));
            child->setContentSize(engine::Size(std::floor(size.width), std::floor(size.height)));
            buildings.emplace_back(child);
            break;
        }
        // Bushes keep their place and size; being listed is what lets checkWithTrigger find them.
        case FightMapMath::ChildRole::Bush:
            bushes.emplace_back(child);
            break;
        case FightMapMath::ChildRole::Above:
        case FightMapMath::ChildRole::Below:
            child->setLocalZOrder(FightMapMath::zOrderOf(role, child->getLocalZOrder()));
            break;
        default:
            break;
        }
    }
}

// On failure localFighter is null and the battle still runs, so code that uses it has to test it
// first. The pointer itself owns nothing; the entry in `players` holds the map's reference.
void FightMap::addLocalFighter()
{
    QuorGameObjFightUser* me = GameFightManager::getInstance()->getMySelf();
    localFighter = me ? FightPlayer::create(me) : nullptr;
    if (!localFighter) {
        engine::log("battle map: no fighter of the own player; the map runs without one");
        return;
    }
    mapRoot->addChild(localFighter, Z_PLAYER);
    players.emplace_back(localFighter);
}

void FightMap::addOtherMembers()
{
    GameFightManager* fight = GameFightManager::getInstance();
    const int me = FightUtil::myUserId();
    for (int i = 0; i < fight->getMemberCount(); ++i) {
        QuorGameObjFightUser* record = fight->getMemberByIndex(i);
        // The own record is skipped because addLocalFighter builds that fighter as a FightPlayer;
        // adding it here would show it twice.
        if (record && record->userid != me) AddMember(record, false);
    }
}

// The team signs are not cleared, so teams keep their colours after a rejoin. The map root and its
// size stay too, which lets the camera be placed as soon as the local fighter exists again.
void FightMap::reinit()
{
    removeFighters();
    for (const auto& effect : effects) effect->removeFromParent();
    effects.clear();
    addLocalFighter();
    if (localFighter) initPosition(localFighter->getPosition(), false);
    addOtherMembers();
}

void FightMap::removeFighters()
{
    // Each node is detached while the list still holds it, and the list is emptied afterwards, so
    // no pointer in the loop goes stale.
    for (const auto& member : members) member->removeFromParent();
    members.clear();
    for (const auto& player : players) player->removeFromParent();
    players.clear();
    // Cleared together with `players`, because the raw pointer would otherwise outlast the
    // reference behind it.
    localFighter = nullptr;
    for (const auto& bar : bars) bar->removeFromParent();
    bars.clear();
}

void FightMap::update(float dt)
{
    if (localFighter) initPosition(localFighter->getPosition(), true);
    updateFog(dt);
    updateBushes();
    // With -1 the point is ignored and each bar takes its place from its own fighter.
    refrshBloodPosition(-1, engine::Vec2());
    updateAim();
}

// The own id with `clone` false gives the local fighter directly, possibly null, and doesn't
// search `members`. A clone of the own player is an ordinary entry there and is found with `clone`
// true.
FightMember* FightMap::getMemberByUid(int uid, bool clone) const
{
    if (!clone && uid == FightUtil::myUserId()) return localFighter;
    for (const auto& member : members)
        if (member->getUserId() == uid && member->isClone == clone) return member.get();
    return nullptr;
}

// There is no check for an existing fighter of the same user: a second one would be shown, but
// lookups by id would keep returning the first.
FightMember* FightMap::AddMember(QuorGameObjFightUser* record, bool clone)
{
    FightMember* member = FightMember::create(record, clone);
    if (!member) {
        engine::log("battle map: no fighter for user %d (no sprite row)", record ? record->userid : 0);
        return nullptr;
    }
    mapRoot->addChild(member, Z_MEMBER);
    members.emplace_back(member);
    return member;
}

void FightMap::DeleteMember(int uid)
{
    if (uid == FightUtil::myUserId()) {
        if (!localFighter) return;
        FightPlayer* me = localFighter;
        // Cleared before the node is detached, so that a lookup made during the removal no longer
        // finds the leaving fighter.
        localFighter = nullptr;
        me->removeFromParent();
        removeBloodOf(uid);
        eraseRef<FightPlayer>(players, me);
        return;
    }
    DeleteMember(getMemberByUid(uid, false));
}

void FightMap::DeleteMember(FightMember* member)
{
    if (!member) return;
    auto it = std::find_if(members.begin(), members.end(),
                           [member](const engine::RefPtr<FightMember>& p) { return p.get() == member; });
    // The local fighter is listed in `players`, not in `members`, so passing it here does nothing;
    // it has to be removed by its user id.
    if (it == members.end()) return;
    member->removeFromParent();
    // A clone shares its user id with the real fighter, so removing the bar for a clone would take
    // it from the fighter still in play.
    if (!member->isClone) removeBloodOf(member->getUserId());
    // The map root keeps its reference to the end of the frame, so `member` outlives this erase.
    members.erase(it);
}

void FightMap::removeBloodOf(int uid)
{
    for (auto it = bars.begin(); it != bars.end(); ++it) {
        if ((*it)->getUserId() == uid) {
            (*it)->removeFromParent();
            // Erasing invalidates the iterator, so the loop ends at once. One match is enough,
            // since AddBlood keeps a single bar per user.
            bars.erase(it);
            return;
        }
    }
}

void FightMap::stopAllMembers()
{
    if (localFighter) localFighter->setIsStop(true);
    for (const auto& member : members) member->setIsStop(true);
}

// A stop direction halts the fighter and its clone and ignores the point. Otherwise both turn the
// same way, but the reported point goes to the real fighter alone, because it is that fighter's
// position and not the clone's.
void FightMap::onMemberMove(int uid, int direction, int pt, int)
{
    FightMember* member = getMemberByUid(uid, false);
    if (!member) return;
    FightMember* clone = getMemberByUid(uid, true);
    if (FightPushRules::isStopDirection(direction)) {
        member->setIsStop(true);
        if (clone) clone->setIsStop(true);
        return;
    }
    member->setIsStop(false);
    member->setDirection(static_cast<float>(direction));
    member->setRealPt(GameComm::parseFightPt(pt));
    if (clone) {
        clone->setIsStop(false);
        clone->setDirection(static_cast<float>(direction));
    }
}

void FightMap::onReviseTime(const qv::rsp_revise_time& msg)
{
    for (const qv::obj_fightmember_pt& entry : msg.members()) {
        const engine::Vec2 point = GameComm::parseFightPt(entry.pt());
        // One outside point ends the whole push, while earlier entries stay applied: if the second
        // of three is outside, the first fighter is corrected and the third is not. An unknown
        // user is merely passed over.
        if (!FightPushRules::isInsideMap(point, mapSize)) return;
        if (FightMember* member = getMemberByUid(entry.userid(), false)) member->setRealPt(point);
    }
}

void FightMap::runMoveSkill(int skillId, int uid, float direction, const engine::Vec2& point, int)
{
    if (FightMember* member = getMemberByUid(uid, false))
        member->runMoveSkill(skillId, static_cast<int>(direction), point);
}

void FightMap::onReviseMoveEnd(FightMember* member)
{
    if (member) member->setIsStop(false);
}

void FightMap::onPlayerMove(float, float x, float y)
{
    // This test comes before the one for (0, 0), so a stop from the stick is dropped as well while
    // the fighter is held in place.
    if (localFighter && localFighter->isImmobile) return;
    if (x == 0 && y == 0) {
        onPlayerStop();
        return;
    }
    // The input is only handed on as a request; the fighter's position isn't changed here.
    GameFightManager::getInstance()->onReqMove(x, y, false);
}

void FightMap::onPlayerStop()
{
    GameFightManager::getInstance()->onReqMove(0, 0, true);
}

void FightMap::AddEffect(int skillId, int casterId, int action, float direction, const engine::Vec2& point,
                         int effectId, int time, int index, int rotate, int toUserId, int fromEffectIndex)
{
    if (effectId < 1) return;
    // Ids of 0 or less mean that there is no caster or target to check. A positive id must belong
    // to a fighter on the map, or the effect is dropped, as one whose fighter has already left
    // would be.
    if (casterId > 0 && !getMemberByUid(casterId, false)) return;
    if (toUserId > 0 && !getMemberByUid(toUserId, false)) return;
    const QuorGameObjSkillEffect* record = GameSkillManager::getInstance()->getSkillEffectById(effectId);
    if (!record) return;
    // Effects marked -1 go to z-order 2, under the fighters at 3 and 4; the others go to 5, above
    // them.
    const int z = PlayerLocalDataManager::getInstance()->getEffectZorder(record->showfile.c_str()) == -1 ? Z_EFFECT_LOW
                                                                                                         : Z_EFFECT;
    // All copies get the same arguments, including `index`, so a lookup by index finds the first
    // of them. A count of 0 shows nothing.
    for (int i = 0; i < record->count; ++i) {
        FightSkillEffect* effect = FightSkillEffect::create(skillId, casterId, action, direction, point, effectId, time,
                                                            index, toUserId, fromEffectIndex);
        if (!effect) continue;
        if (rotate != 0) effect->changeDirection(rotate);
        effects.emplace_back(effect);
        mapRoot->addChild(effect, z);
    }
}

// The pointer is still used after the erase, for the tutorial's own list. That relies on the map's
// references lasting to the end of the frame.
void FightMap::DeleteEffect(FightSkillEffect* effect)
{
    if (!effect) return;
    effect->clearRefrenceEffect();
    effect->removeFromParent();
    eraseRef<FightSkillEffect>(effects, effect);
    if (GameFightManager::getInstance()->tutorialBattle)
        if (auto* tutorial = dynamic_cast<FightGuideHandler*>(handler)) tutorial->removeTemp(effect);
}

void FightMap::DeleteEffect(int index)
{
    DeleteEffect(getEffectByIndex(index));
}

void FightMap::DeleteEffect(int skillId, int casterId, int effectId, int time)
{
    for (const auto& effect : effects) {
        if (effect->skillId == skillId && effect->casterId == casterId && effect->effectId == effectId &&
            effect->time == time) {
            // The deletion erases from the list being walked, so the method must return right
            // after it. When several copies match, one call removes just the first.
            DeleteEffect(effect.get());
            return;
        }
    }
}

// Effects started by runSkill all carry index 0, so asking for 0 gives the oldest effect still
// listed with that index, whichever skill it came from.
FightSkillEffect* FightMap::getEffectByIndex(int index) const
{
    for (const auto& effect : effects)
        if (effect->index == index) return effect.get();
    return nullptr;
}

// Needs all four values to match, and turns the first such effect only. A skill without a record
// is refused before the search.
void FightMap::changeEffectDirection(int casterId, int skillId, int effectId, int index, int steer)
{
    if (!GameSkillManager::getInstance()->getActiveSkillById(skillId)) return;
    for (const auto& effect : effects) {
        if (effect->casterId == casterId && effect->skillId == skillId && effect->effectId == effectId &&
            effect->index == index) {
            effect->changeDirection(steer);
            return;
        }
    }
}

void FightMap::runSkill(int skillId, int flag, int casterId, float direction, const engine::Vec2& point, int time)
{
    const QuorGameObjActiveSkill* skill = GameSkillManager::getInstance()->getActiveSkillById(skillId);
    // A flag other than 0 shows nothing. The two -1 values stand for no target and no source
    // effect, and the rotation of 0 leaves the direction as given.
    if (skill && flag == 0) AddEffect(skillId, casterId, 0, direction, point, skill->effectid, time, 0, 0, -1, -1);
}

FightBlood* FightMap::AddBlood(QuorGameObjFightUser* record)
{
    if (!record) return nullptr;
    // A second call for the same user returns the existing bar instead of stacking another on it.
    FightBlood* bar = getBloodByUid(record->userid);
    if (!bar) {
        bar = FightBlood::create(record);
        if (!bar) return nullptr;
        bar->setCascadeOpacityEnabled(true);
        // Parked outside the map until its fighter is known. If the fighter joins later, the
        // refresh in update() moves the bar over it.
        bar->setPosition(-500, -500);
        barLayer->addChild(bar);
        bars.emplace_back(bar);
    }
    if (const FightMember* member = getMemberByUid(record->userid, false)) placeBlood(bar, member);
    return bar;
}

FightBlood* FightMap::getBloodByUid(int uid) const
{
    for (const auto& bar : bars)
        if (bar->getUserId() == uid) return bar.get();
    return nullptr;
}

// The height adds half the body, a gap of 2 and half the bar. A fighter at y 300 with body height
// 80 and a bar of height 10 gives 300 + 40 + 2 + 5 = 347.
void FightMap::placeBlood(FightBlood* bar, const FightMember* member) const
{
    const engine::Vec2 at = member->getPosition();
    bar->setPosition(at.x, at.y + member->getBodyHeight() / 2 + 2 + bar->getContentSize().height / 2);
}

void FightMap::refrshBloodPosition(int uid, const engine::Vec2& point)
{
    if (uid == -1) {
        // A bar whose fighter isn't on the map keeps its last position.
        for (const auto& bar : bars)
            if (const FightMember* member = getMemberByUid(bar->getUserId(), false)) placeBlood(bar.get(), member);
        return;
    }
    FightBlood* bar = getBloodByUid(uid);
    const FightMember* member = getMemberByUid(uid, false);
    if (!bar || !member) return;
    // The same height rule as placeBlood, but measured from the given point, which may differ from
    // where the fighter stands.
    bar->setPosition(point.x, point.y + member->getBodyHeight() / 2 + 2 + bar->getContentSize().height / 2);
}

// A score gain is shown larger and with its value unchanged, even when it is 0. Other values
// choose the picture by their sign and are shown without it: -35 uses "other/fight_num0.png" with
// the digits 35, and 0 shows nothing.
void FightMap::AddJumpNum(const engine::Vec2& point, int value, bool scoreGain)
{
    const char* file = nullptr;
    float scale = 1;
    if (scoreGain) {
        file = "other/fight_num2.png";
        scale = 1.5f;
    } else if (value > 0) {
        file = "other/fight_num1.png";
    } else if (value < 0) {
        file = "other/fight_num0.png";
    } else {
        return;
    }
    WidgetNum* number = WidgetNum::create(file, scoreGain ? value : std::abs(value), scale, false, true, 0.2f);
    if (!number) return;
    number->setPosition(point);
    mapRoot->addChild(number, Z_NUMBER);
    // The number rises 150 points in one second and then removes itself, so the map keeps no list
    // of numbers to clean up.
    number->runAction(
        engine::Sequence::create({engine::MoveBy::create(1.0f, engine::Vec2(0, 150)), engine::RemoveSelf::create()}));
}

void FightMap::refreshMyScore(int score)
{
    if (handler && handler->getScene()) handler->getScene()->refreshMyScore(score);
}

// The colour is fixed at the first call for a team, and later calls change neither it nor the
// flag. The own team gets 0, the first other team 1 and any further team 2: with own team 5,
// adding 5, 8, 9 and 12 gives 0, 1, 2 and 2. The manager's teamId must therefore be set before the
// first call.
void FightMap::addTeamSign(int teamId, int teamFlag)
{
    for (const TeamSign& sign : teamSigns)
        if (sign.teamId == teamId) return;
    unsigned char colour = 0;
    if (teamId != GameFightManager::getInstance()->teamId) {
        const bool hasOne =
            std::any_of(teamSigns.begin(), teamSigns.end(), [](const TeamSign& sign) { return sign.colourIndex == 1; });
        colour = hasOne ? 2 : 1;
    }
    teamSigns.push_back({teamId, teamFlag, colour});
}

int FightMap::getTeamSign(int teamId) const
{
    for (const TeamSign& sign : teamSigns)
        if (sign.teamId == teamId) return sign.teamFlag;
    return 0;
}

// An unknown team also gives 0, the own team's index, so the result doesn't tell whether the team
// was added.
int FightMap::getTeamBloodIndex(int teamId) const
{
    for (const TeamSign& sign : teamSigns)
        if (sign.teamId == teamId) return sign.colourIndex;
    return 0;
}

// Hits are appended and `out` is not emptied first, so a caller that reuses its vector has to
// clear it. The node's position serves as the rectangle's origin corner, not its centre.
void FightMap::checkWithBuild(const engine::Vec2& centre, float radius, std::vector<engine::Node*>& out) const
{
    for (const auto& building : buildings) {
        const engine::Rect rect(building->getPosition(), building->getContentSize());
        if (GameComm::CircleIntersetsRect(centre, radius, rect)) out.push_back(building.get());
    }
}

// Where bushes overlap, the one that comes first in the scene file's order is returned.
engine::Node* FightMap::checkWithTrigger(const engine::Vec2& point) const
{
    for (const auto& bush : bushes)
        if (engine::Rect(bush->getPosition(), bush->getContentSize()).containsPoint(point)) return bush.get();
    return nullptr;
}

// Appends all buildings without testing whether they are in view, and leaves earlier entries of
// `out` in place.
void FightMap::getInWinBuilds(std::vector<engine::Node*>& out) const
{
    for (const auto& building : buildings) out.push_back(building.get());
}

engine::Vec2 FightMap::parseMapPosition(const engine::Vec2& point) const
{
    return FightMapMath::cameraOffset(point, getContentSize(), mapSize);
}

engine::Vec2 FightMap::initPosition(const engine::Vec2& point, bool perFrame)
{
    if (!perFrame && localFighter) {
        localFighter->setPosition(point);
        // realPt is set along with the position so that the two agree from the start and no old
        // target point remains.
        localFighter->realPt = point;
    }
    const engine::Vec2 offset = parseMapPosition(point);
    // Moving the root shifts tiles, fighters, effects and bars together, while the direct children
    // of this layer, such as the arrow layers, stay fixed to the window.
    mapRoot->setPosition(offset);
    return offset;
}
