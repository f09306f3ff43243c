// The fog and bush side of the battle map: the veil over the window by night with a clear circle around
// the own fighter and each teammate, the day/night change animations and sounds, and the bushes'
// translucency.
#include "fight/FightMap.h"

#include "engine/actions/Actions.h"
#include "engine/base/Director.h"
#include "engine/base/Random.h"
#include "engine/render/BlendFunc.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"

#include "core/GameAudioManager.h"
#include "data/GameFightManager.h"
#include "data/QuorGameObjFightSprite.h"
#include "data/QuorGameObjFightUser.h"
#include "fight/FightFogMath.h"
#include "fight/FightMember.h"
#include "fight/FightPlayer.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Keeps the night veil, the change between day and night, and the fighters' translucency in step
// with the battle. changeFog compares GameFightManager's fog with isNight and starts an animation;
// partway through, that animation calls startChangeFogAcitonEnd, which flips isNight and sets
// fogStep. updateFog then moves fogRadius by that step and has showFog redraw the veil. The sound
// must be started before isNight flips, because it is chosen from the old state. updateBushes
// works apart from this, from positions and hiding status.
constexpr int TAG_MASKS = 777778;
constexpr int TAG_OWN_MASK = 1;
constexpr int TAG_MATE_MASKS = 2;
const char* const kOwnMaskFile = "other/fight_render1.png";
const char* const kMateMaskFile = "other/fight_render2.png";
constexpr SoundId SOUND_DAYBREAK = 100;
constexpr SoundId SOUND_NIGHTFALL = 101;
// A single bit of the sprite's status, so it is tested with a mask and other bits may be set
// beside it.
constexpr int HIDING_STATUS = 0x100;
constexpr float CLOUD_SPEED = 500;
constexpr float SUN_SPEED = 1000;
// The veil's colour and alpha are multiplied by the mask's: white keeps the veil, clear removes it.
const engine::BlendFunc kMaskBlend = {GL_DST_COLOR, GL_ZERO};

// A fighter whose record or sprite is missing counts as not hiding.
bool hiding(const FightMember* fighter)
{
    const QuorGameObjFightUser* record = fighter->getRecord();
    const QuorGameObjFightSprite* sprite = record ? record->getFightSprite() : nullptr;
    return sprite && (sprite->status & HIDING_STATUS) != 0;
}

bool teammate(const FightMember* fighter)
{
    const QuorGameObjFightUser* record = fighter->getRecord();
    return record && record->teammate == 1;
}

// Turns a speed in points per second into a duration: 1000 points at 500 take 2 seconds. The node
// must already stand at `from`, since MoveTo starts from wherever the node is.
engine::MoveTo* moveAt(float speed, const engine::Vec2& from, const engine::Vec2& to)
{
    return engine::MoveTo::create(from.distance(to) / speed, to);
}

std::string frameName(const char* format, int index)
{
    char name[40];
    std::snprintf(name, sizeof name, format, index);
    return name;
}

}  // namespace

void FightMap::createFog()
{
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    fogTexture = engine::RenderTexture::create(static_cast<int>(win.width), static_cast<int>(win.height),
                                               engine::Texture2D::PixelFormat::RGBA4444, true);
    if (!fogTexture) return;
    // This reference comes on top of the one addChild takes, so it needs a release of its own.
    fogTexture->retain();
    fogTexture->setPosition(win.width / 2, win.height / 2);
    addChild(fogTexture);
    // The masks are drawn into the texture every night frame; their holder is never shown itself. The
    // own mask is made here, the teammates' as teammates come (one each: a sprite drawn twice in a
    // frame would show only its last place).
    engine::Node* masks = engine::Node::create();
    masks->setVisible(false);
    fogTexture->addChild(masks, 0, TAG_MASKS);
    if (engine::Sprite* own = engine::Sprite::create(kOwnMaskFile)) {
        own->setBlendFunc(kMaskBlend);
        masks->addChild(own, 0, TAG_OWN_MASK);
    }
    masks->addChild(engine::Node::create(), 0, TAG_MATE_MASKS);
}

void FightMap::showFog()
{
    // By day the veil is still drawn while fogStep is not 0, so that it can open gradually instead
    // of vanishing.
    if (!fogTexture || (!isNight && fogStep == 0)) return;
    // Without a renderer that draws frames (a headless run) the queued drawing would only pile up.
    if (!engine::Director::getInstance()->getFrameRenderer()) return;
    engine::Node* masks = fogTexture->getChildByTag(TAG_MASKS);
    auto* own = masks ? static_cast<engine::Sprite*>(masks->getChildByTag(TAG_OWN_MASK)) : nullptr;
    engine::Node* mates = masks ? masks->getChildByTag(TAG_MATE_MASKS) : nullptr;
    engine::Renderer* renderer = engine::Renderer::getInstance();
    const engine::Vec2 origin = mapRoot ? mapRoot->getPosition() : engine::Vec2();
    // Starts each frame from an even veil of 0.8 alpha; the masks that follow multiply it, so they
    // must be drawn between this call and end().
    fogTexture->beginWithClear(0, 0, 0, 0.8f);
    if (own && localFighter && own->getContentSize().width > 0) {
        // fogRadius is half the mask's width on screen: radius 300 with a picture 200 wide gives
        // scale 3.
        own->setScale(2 * fogRadius / own->getContentSize().width);
        // The texture covers the window, so map points are shifted by mapRoot's position to become
        // window points.
        own->setPosition(localFighter->getPosition() + origin);
        own->visit(renderer, engine::AffineTransform::IDENTITY, true);
    }
    size_t drawn = 0;
    for (const auto& member : members) {
        if (!mates || !teammate(member.get())) continue;
        // Masks are reused from frame to frame and one is added only when the teammates outnumber
        // them. With fewer teammates the spare masks stay in the list but aren't visited, so they
        // cut no hole.
        if (drawn == mates->getChildren().size()) {
            engine::Sprite* added = engine::Sprite::create(kMateMaskFile);
            added->setBlendFunc(kMaskBlend);
            mates->addChild(added);
        }
        auto* mate = static_cast<engine::Sprite*>(mates->getChildren()[drawn++]);
        if (mate->getContentSize().width <= 0) continue;
        // The clear circle reaches 60 points beyond the body: bodyRadius 40 gives (80 + 120) = 200
        // across, a radius of 100.
        mate->setScale((2 * member->bodyRadius + 120) / mate->getContentSize().width);
        mate->setPosition(member->getPosition() + origin);
        mate->visit(renderer, engine::AffineTransform::IDENTITY, true);
    }
    fogTexture->end();
}

// Does nothing while the shown state already matches the battle's. A call made before the running
// animation has flipped isNight removes that animation and starts it again, sound included.
void FightMap::changeFog()
{
    GameFightManager* fight = GameFightManager::getInstance();
    if (fight->fog == isNight) return;
    removeChangeFogAction();
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    engine::Node* animation = engine::Node::create();
    animation->setContentSize(win);
    animation->setPosition(0, 0);
    addChild(animation, 1000, TAG_CHANGE_ANIMATION);
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();

    if (fight->fog) {
        startChangeFogSound();
        static const float starts[4][2] = {{0, 500}, {70, 520}, {140, 470}, {210, 490}};
        for (int k = 0; k < 4; ++k) {
            // The remainder keeps the index within 0 to 9 even if the product reaches 10.
            const int first = static_cast<int>(engine::random01() * 10) % 10;
            engine::Sprite* cloud = engine::Sprite::createWithSpriteFrameName(frameName("nightComeEff%d.png", first));
            // Without the picture an empty sprite takes its place, so the actions still run and
            // night still falls.
            if (!cloud) cloud = engine::Sprite::create();
            const engine::Vec2 start(win.width + 50 + starts[k][0], starts[k][1]);
            cloud->setPosition(start);
            animation->addChild(cloud);
            cloud->runAction(engine::RepeatForever::create(
                engine::FrameAnimate::create(10, 0.15f, [first](engine::Node* target, size_t i) {
                    // Each cloud runs through the ten pictures from its own first one: first 7
                    // with i 5 gives (7 + 5) % 10 = 2.
                    const std::string name = frameName("nightComeEff%d.png", static_cast<int>((first + i) % 10));
                    if (engine::SpriteFrame* frame =
                            engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name))
                        static_cast<engine::Sprite*>(target)->setSpriteFrame(frame);
                })));
            const engine::Vec2 end(-70, start.y);
            // The first three clouds only cross the window; the fourth also carries the callbacks.
            // It starts farthest right at the same speed, so it arrives last and its final step
            // cuts no other cloud short.
            if (k < 3) {
                cloud->runAction(moveAt(CLOUD_SPEED, start, end));
                continue;
            }
            // The fourth cloud starts at win.width + 260, so this point is 60 points on and night
            // begins after 60 / 500 = 0.12 seconds.
            const engine::Vec2 turn(win.width + 200, 490);
            cloud->runAction(engine::Sequence::create(
                {moveAt(CLOUD_SPEED, start, turn), engine::CallFunc::create([this] { startChangeFogAcitonEnd(); }),
                 moveAt(CLOUD_SPEED, turn, end), engine::CallFunc::create([this] { removeChangeFogAction(); })}));
        }
        return;
    }

    std::vector<engine::SpriteFrame*> sunFrames;
    for (int i = 0; i < 30; ++i) {
        engine::SpriteFrame* frame = frames->getSpriteFrameByName(frameName("dayComeEff%d.png", i));
        // Loading stops at the first missing number, so the pictures must be numbered from 0
        // without a gap.
        if (!frame) break;
        sunFrames.push_back(frame);
    }
    engine::Sprite* sun =
        sunFrames.empty() ? engine::Sprite::create() : engine::Sprite::createWithSpriteFrame(sunFrames[0]);
    sun->setScale(2);
    // Measured after setScale, so b is the height at double size; taken earlier, the three stops
    // below would be wrong.
    const float b = sun->getBoundingBox().size.height;
    // The sun starts just above the window, then its lower edge stops at half height and finally
    // 50 points above the bottom. With a window 640 high and b 200 the centres are 740, 420 and
    // 150.
    const engine::Vec2 top(400, win.height + b / 2), middle(400, win.height / 2 + b / 2), low(400, b / 2 + 50);
    sun->setPosition(top);
    animation->addChild(sun);
    // The sound step precedes the flip, because startChangeFogSound picks daybreak only while
    // isNight is still true.
    std::vector<engine::FiniteTimeAction*> steps{
        moveAt(SUN_SPEED, top, middle), engine::CallFunc::create([this] { startChangeFogSound(); }),
        engine::CallFunc::create([this] { startChangeFogAcitonEnd(); }), moveAt(SUN_SPEED, middle, low)};
    if (!sunFrames.empty()) {
        steps.push_back(
            engine::FrameAnimate::create(sunFrames.size(), 0.1f, [sunFrames](engine::Node* target, size_t i) {
                static_cast<engine::Sprite*>(target)->setSpriteFrame(sunFrames[i]);
            }));
    }
    // Removal comes last, since it takes away the very node this sequence runs on.
    steps.push_back(engine::CallFunc::create([this] { removeChangeFogAction(); }));
    sun->runAction(engine::Sequence::createWithVector(steps));
}

// Reads fog afresh, so if the battle has switched back since the animation began, nothing changes.
void FightMap::startChangeFogAcitonEnd()
{
    const bool night = GameFightManager::getInstance()->fog;
    if (night == isNight) return;
    isNight = night;
    fogStep = night ? FightFogMath::CLOSE_STEP : FightFogMath::OPEN_STEP;
}

// Chosen by the state being left: night still set means daybreak.
void FightMap::startChangeFogSound()
{
    GameAudioManager::getInstance()->playEffect(isNight ? SOUND_DAYBREAK : SOUND_NIGHTFALL, false);
}

void FightMap::removeChangeFogAction()
{
    removeChildByTag(TAG_CHANGE_ANIMATION);
}

// Flips the state at once, without animation or sound and without touching GameFightManager's fog.
// The step must be chosen first, as its sign depends on the old isNight: plus when leaving night,
// minus when entering it.
void FightMap::switchClipNode()
{
    fogStep = isNight ? FightFogMath::SWITCH_STEP : -FightFogMath::SWITCH_STEP;
    isNight = !isNight;
}

// The elapsed time is ignored, so the radius changes per call and its speed follows the frame
// rate.
void FightMap::updateFog(float)
{
    const float day = FightFogMath::dayRadius(engine::Director::getInstance()->getWinSize().width);
    const float view = localFighter ? localFighter->getVisibleRadius() : 0.0f;
    bool clear = false;
    const FightFogMath::State next = FightFogMath::advance({fogRadius, fogStep}, isNight, day, view, &clear);
    fogRadius = next.radius;
    fogStep = next.step;
    // showFog returns early by day with no step left, so the last veil would stay in the texture
    // unless it were wiped here.
    if (clear && fogTexture) fogTexture->clear(0, 0, 0, 0);
    showFog();
}

void FightMap::updateBushes()
{
    if (!localFighter) return;
    // Each fighter applies its level to all it shows (body, name, badge, buffs, the bar in the bar
    // layer, the own arrow); one call a frame, so nothing flickers between two levels.
    const bool meInBush = checkWithTrigger(localFighter->getPosition()) != nullptr;
    localFighter->setTranslucent(static_cast<Translucent_Type>(FightFogMath::ownLevel(meInBush, hiding(localFighter))));
    for (const auto& member : members) {
        FightMember* fighter = member.get();
        const bool inBush = checkWithTrigger(fighter->getPosition()) != nullptr;
        fighter->setTranslucent(static_cast<Translucent_Type>(
            FightFogMath::memberLevel(inBush, meInBush, teammate(fighter), hiding(fighter))));
    }
}
