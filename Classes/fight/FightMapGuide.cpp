// The tutorial side of the battle map: the markers, props, water drops, shot and hit the tutorial
// places, the touch test it runs on them every frame and the dotted line toward its current target.
#include "fight/FightMap.h"

#include "engine/Log.h"
#include "engine/actions/Actions.h"
#include "engine/render/Sprite.h"

#include "core/GameParticlesManager.h"
#include "fight/FightConsole.h"
#include "fight/FightGuideMath.h"
#include "fight/FightHandler.h"
#include "fight/FightPlayer.h"
#include "fight/FightSkillBtn.h"
#include "fight/FightSkillEffect.h"
#include "fight/FightUtil.h"
#include "fight/SceneFight.h"
#include "particle/ParticleEffect.h"

#include <cmath>
#include <vector>

namespace {

// Places the tutorial's objects on the battle map, tests whether a fighter touches them and draws
// the dotted line to a target. addGuideItem builds a marker, a skill effect or a prop and returns
// the node, which the caller later hands to checkCollisionForGuide and removeGuideItem. Everything
// hangs on mapRoot, so positions are map points and scroll with the map. The line is one lasting
// node, found by tag, whose dots refreshGuideTarget reuses.
constexpr int kGuideSkill = 1100101;
constexpr int kShotEffect = 100111;
constexpr int kHitEffect = 100112;
constexpr int kGuideEffectTime = 10000;
constexpr float kPropSize = 100;
constexpr float kPulseScale = 1.1f;
constexpr float kPulseSeconds = 1;
constexpr int kFullQuality = 2;
constexpr const char* kMarkerFile = "other/guide_item_2.png";
constexpr const char* kDotFile = "other/guide_item_1.png";

struct PropLook {
    Map_Guide_Item_Type kind;
    const char* particle;
    int description;  // the prop card the battle scene shows
};
// Each prop kind needs a row here; addGuideItem returns null for a kind that has neither a row nor
// a branch of its own.
constexpr PropLook kProps[] = {
    {GUIDE_ITEM_SPEED, "dj_jsf", 200003},
    {GUIDE_ITEM_VIEW, "dj_syf", 200004},
    {GUIDE_ITEM_WATER, "dj_zdf", 200000},
};

}  // namespace

// The result can be null: for a shot or hit without a local fighter or whose effect can't be made,
// and for an unlisted kind. The last parameter is unused.
engine::Node* FightMap::addGuideItem(const engine::Vec2& point, Map_Guide_Item_Type kind, void*)
{
    engine::Node* item = nullptr;
    if (kind == GUIDE_ITEM_TARGET) {
        engine::Sprite* marker = engine::Sprite::create(kMarkerFile);
        marker->runAction(engine::RepeatForever::create(engine::Sequence::create(
            {engine::ScaleTo::create(kPulseSeconds, kPulseScale), engine::ScaleTo::create(kPulseSeconds, 1)})));
        marker->setPosition(point);
        item = marker;
    } else if (kind == GUIDE_ITEM_SHOT || kind == GUIDE_ITEM_HIT) {
        if (!localFighter) return nullptr;
        float direction = localFighter->getDirection();
        FightConsole* console = handler ? handler->getConsole() : nullptr;
        // The direction on the skill's button wins over the way the fighter faces, which serves
        // when there is no button.
        if (FightSkillBtn* button = console ? console->getBtnBySkillId(kGuideSkill) : nullptr)
            direction = static_cast<float>(button->getTouchDirection());
        const bool shot = kind == GUIDE_ITEM_SHOT;
        // A shot starts at the local fighter and ignores `point`; a hit appears at `point`.
        item = FightSkillEffect::create(kGuideSkill, localFighter->getUserId(), 0, direction,
                                        shot ? localFighter->getPosition() : point, shot ? kShotEffect : kHitEffect,
                                        kGuideEffectTime, 0, -1, -1);
        if (!item) {
            engine::log("tutorial: effect %d of skill %d can't be made", shot ? kShotEffect : kHitEffect, kGuideSkill);
            return nullptr;
        }
    } else {
        const PropLook* look = nullptr;
        for (const PropLook& prop : kProps)
            if (prop.kind == kind) look = &prop;
        if (!look) return nullptr;
        engine::Sprite* prop = engine::Sprite::create();
        // The sprite has no picture, so its size is set by hand; the touch test reads it and the
        // particle is centred in it at 50, 50.
        prop->setContentSize(engine::Size(kPropSize, kPropSize));
        prop->setPosition(point);
        // A prop whose particle is missing still lies there to be reached.
        if (ParticleEffect* prototype =
                GameParticlesManager::getInstance()->getParticle(look->particle, kFullQuality)) {
            // Each prop gets its own copy, so starting or removing it leaves the prototype alone.
            if (ParticleEffect* copy = prototype->copy()) {
                copy->setPosition(kPropSize / 2, kPropSize / 2);
                copy->setPositionType(EmitterPositionType::RELATIVE);
                prop->addChild(copy);
                copy->start();
            }
        } else {
            engine::log("tutorial: no particle \"%s\"", look->particle);
        }
        if (SceneFight* scene = handler ? handler->getScene() : nullptr) scene->showPropInfo(look->description);
        item = prop;
    }
    // The kind doubles as the tag, so two items of one kind share it; the returned pointer is what
    // tells them apart.
    mapRoot->addChild(item, Z_EFFECT, kind);
    return item;
}

void FightMap::removeGuideItem(engine::Node* item)
{
    if (item) item->removeFromParent();
}

// A null fighter means the local one; with no item or no fighter at all the answer is false.
bool FightMap::checkCollisionForGuide(engine::Node* item, FightMember* fighter) const
{
    const FightMember* who = fighter ? fighter : localFighter;
    if (!item || !who) return false;
    return FightGuideMath::itemTouches(item->getPosition(), item->getContentSize(), who->getPosition(),
                                       who->bodyRadius);
}

void FightMap::refreshGuideTarget(const engine::Vec2& target)
{
    engine::Node* line = mapRoot->getChildByTag(TAG_GUIDE_LINE);
    if (!line) {
        line = engine::Node::create();
        mapRoot->addChild(line, 0, TAG_GUIDE_LINE);
    }
    std::vector<float> centres;
    const engine::Vec2 from = localFighter ? localFighter->getPosition() : engine::Vec2();
    // A target of (-1, -1) stands for no target.
    const bool none = !localFighter || (target.x == -1 && target.y == -1);
    const float distance = none ? 0 : from.distance(target);
    if (!none && distance >= FightGuideMath::MIN_LINE) {
        // The dots' width is that of the picture; without it the line has no dots.
        if (dotWidth < 0) dotWidth = engine::Sprite::create(kDotFile)->getContentSize().width;
        centres = FightGuideMath::lineDots(distance, dotWidth);
    }
    // The line is redrawn every frame: the dots of the last frame are reused, not made again.
    const std::vector<engine::Node*> dots(line->getChildren().begin(), line->getChildren().end());
    // With five dots from the last frame and three needed now, the last two go; with no target
    // they all go. The loop runs over a copy of the list because each removal shrinks the real
    // one.
    for (size_t i = centres.size(); i < dots.size(); ++i) dots[i]->removeFromParent();
    if (centres.empty()) return;
    line->setContentSize(engine::Size(distance, 10));
    line->setPosition(from);
    for (size_t i = 0; i < centres.size(); ++i) {
        engine::Node* dot = i < dots.size() ? dots[i] : nullptr;
        if (!dot) {
            dot = engine::Sprite::create(kDotFile);
            line->addChild(dot);
        }
        // Dots are laid along x at half the line's height of 10; turning the whole line then aims
        // them all.
        dot->setPosition(centres[i], 5);
    }
    // The factor turns radians into degrees. A target 100 right and 100 up gives 45, set as -45
    // because rotation runs clockwise.
    const float degrees = std::atan2(target.y - from.y, target.x - from.x) * 57.29578f;
    line->setRotation(-degrees);
}
