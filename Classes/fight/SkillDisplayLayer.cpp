// The skill preview layer: the choice of the script, the fighter sheets it holds, the finish callback.
#include "fight/SkillDisplayLayer.h"

#include "core/GameDelegateBase.h"
#include "core/GameParticlesManager.h"
#include "data/GameRoleManager.h"
#include "engine/Log.h"
#include "engine/actions/Repeat.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Animation.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "particle/ParticleEffect.h"

#include <algorithm>
#include <string>

namespace {

// Shows a fighter's skill preview by picking a script for a sprite and skill and letting m_player
// run it on this layer's children. showSkill empties the stage, loads the frame sheets the script
// names and passes the script to runScript; from then on update moves the player's clock. The
// player calls back into the layer for sprites and effects and, at the end of the script, for
// repeatScript or finishCallback. Sheets stay loaded across repeats and are released by the next
// showSkill or the destructor.
constexpr int kFirstFighter = 1001;
constexpr int kLastFighter = 1020;
constexpr float kFrameSeconds = 0.1f;
constexpr int kFullQuality = 2;

// For 1003 this is role/role1003_fps.plist. loadSheet adds the sheet under this name and
// releaseSheets removes it by the same name, so both must build it here.
std::string sheetPlist(int spriteId)
{
    return "role/role" + std::to_string(spriteId) + "_fps.plist";
}

std::string sheetPicture(int spriteId)
{
    return "role/role" + std::to_string(spriteId) + "_fps.png";
}

std::string frameName(int spriteId, int index)
{
    return "role" + std::to_string(spriteId) + "_fps" + std::to_string(index) + ".png";
}

}  // namespace

SkillDisplayLayer* SkillDisplayLayer::create(const engine::Size& size)
{
    SkillDisplayLayer* layer = engine::createAutoreleased<SkillDisplayLayer>();
    if (layer) layer->setContentSize(size);
    return layer;
}

bool SkillDisplayLayer::init()
{
    if (!Layer::init()) return false;
    // Without this the engine does not call update, and a show would stop after the steps
    // runScript runs at time 0.
    scheduleUpdate();
    return true;
}

SkillDisplayLayer::~SkillDisplayLayer()
{
    m_player.clear();
    releaseSheets();
}

void SkillDisplayLayer::showSkill(int skillId, int spriteId, float scale)
{
    releaseSheets();
    m_scale = scale;
    m_skillId = skillId;
    m_spriteId = spriteId;
    // Done before the checks below, so a request that cannot be shown does not leave the earlier
    // show on the stage.
    clearStage();

    // Both ends are included: 1001 and 1020 pass, 1000 and 1021 are turned away before the sprite
    // table is asked.
    if (spriteId < kFirstFighter || spriteId > kLastFighter) {
        engine::log("SkillDisplayLayer: no skill preview for sprite %d", spriteId);
        return;
    }
    const QuorGameObjSprite* record = GameRoleManager::getInstance()->getSpriteById(spriteId);
    if (!record) {
        engine::log("SkillDisplayLayer: sprite %d is not in the sprite table, no skill preview", spriteId);
        return;
    }
    const SkillDisplayScript* script = findSkillDisplayScript(spriteId, skillId == record->activeskill1);
    if (!script) return;
    // A sheet that cannot be had leaves its figures without frames; the show keeps its timeline and
    // its ending, so a finish callback (the older sprite choice alternating skills) still comes.
    for (int fighter : script->sheetFighters()) loadSheet(fighter);
    runScript(*script);
}

void SkillDisplayLayer::setCallback(GameDelegateBase* callback)
{
    m_finishCallback.set(callback);
}

void SkillDisplayLayer::finishCallback()
{
    if (!m_finishCallback) return;
    // The callback may drop the last reference to this layer (its dialog closing): the pool's
    // reference keeps it to the end of the frame.
    retain();
    autorelease();
    m_finishCallback.invoke(this);
}

engine::Sprite* SkillDisplayLayer::createFpsSprite(int spriteId)
{
    if (std::find(m_loadedSheets.begin(), m_loadedSheets.end(), spriteId) == m_loadedSheets.end()) loadSheet(spriteId);
    engine::Sprite* sprite = engine::Sprite::create();
    if (!sprite) return nullptr;
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    std::vector<engine::SpriteFrame*> frames;
    // Indices are tried from 0 and the first absent name ends the list: with _fps0, _fps1 and
    // _fps3 in the cache the animation has two frames and loops every 0.2 s.
    while (engine::SpriteFrame* frame =
               cache->getSpriteFrameByName(frameName(spriteId, static_cast<int>(frames.size()))))
        frames.push_back(frame);
    // Still a real sprite, so the player fills its slot and steps that move it or anchor on it
    // keep working.
    if (frames.empty()) return sprite;
    // The first frame at once gives the figure its size before the animation's first step: the
    // scripts place targets by it.
    sprite->setSpriteFrame(frames.front());
    engine::Animation* animation = engine::Animation::createWithSpriteFrames(frames, kFrameSeconds);
    if (engine::Animate* animate = animation ? engine::Animate::create(animation) : nullptr)
        sprite->runAction(engine::RepeatForever::create(animate));
    return sprite;
}

void SkillDisplayLayer::onHideEffect(engine::Node* node)
{
    if (node) node->setVisible(false);
}

ParticleEffect* SkillDisplayLayer::createEffect(const std::string& name)
{
    // Failed names are kept across showSkill too, so a repeating script does not ask the manager
    // again each time round.
    if (m_missingEffects.count(name)) return nullptr;
    ParticleEffect* prototype = GameParticlesManager::getInstance()->getParticle(name.c_str(), kFullQuality);
    ParticleEffect* effect = prototype ? prototype->copy() : nullptr;
    if (!effect) {
        engine::log("SkillDisplayLayer: no particle effect %s", name.c_str());
        m_missingEffects.insert(name);
        return nullptr;
    }
    effect->setPositionType(EmitterPositionType::RELATIVE);
    return effect;
}

void SkillDisplayLayer::repeatScript()
{
    // Taken before clearStage, which sets the player's script pointer to null. The player holds
    // only an address, so the script object must outlive the show.
    const SkillDisplayScript* script = m_player.script();
    if (!script) return;
    clearStage();
    runScript(*script);
}

void SkillDisplayLayer::update(float dt)
{
    m_player.advance(dt);
}

bool SkillDisplayLayer::loadSheet(int spriteId)
{
    if (std::find(m_loadedSheets.begin(), m_loadedSheets.end(), spriteId) != m_loadedSheets.end()) return true;
    // releaseSheets leaves m_missingSheets alone, so a sheet that failed once is not tried again
    // by this layer.
    if (m_missingSheets.count(spriteId)) return false;
    const std::string plist = sheetPlist(spriteId);
    if (!engine::FileUtils::getInstance()->isFileExist(plist)) {
        engine::log("SkillDisplayLayer: no frame sheet %s, the fighter shows without frames", plist.c_str());
        m_missingSheets.insert(spriteId);
        return false;
    }
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    cache->addSpriteFramesWithFile(plist, sheetPicture(spriteId));
    // A damaged sheet has been reported by the cache.
    if (!cache->isSpriteFramesWithFileLoaded(plist)) {
        m_missingSheets.insert(spriteId);
        return false;
    }
    // Recorded only after the check above, so releaseSheets does not ask the cache to remove a
    // sheet that failed to load.
    m_loadedSheets.push_back(spriteId);
    return true;
}

void SkillDisplayLayer::releaseSheets()
{
    if (m_loadedSheets.empty()) return;
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    for (int id : m_loadedSheets) cache->removeSpriteFramesFromFile(sheetPlist(id));
    m_loadedSheets.clear();
}

void SkillDisplayLayer::clearStage()
{
    // The player drops its script and nodes before the children go. The cleanup flag below also
    // stops the children's own actions, such as the endless frame animation.
    m_player.clear();
    stopAllActions();
    removeAllChildrenWithCleanup(true);
}

void SkillDisplayLayer::runScript(const SkillDisplayScript& script)
{
    SkillDisplayStage stage;
    stage.width = getContentSize().width;
    stage.height = getContentSize().height;
    stage.scale = m_scale;
    m_player.start(script, stage);
    // Runs the steps due at time 0 within this call, so the stage does not wait for the next
    // update to get its opening state.
    m_player.advance(0);
}
