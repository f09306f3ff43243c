// The battle loading screen.
#include "fight/FightEnterLayer.h"

#include "engine/Log.h"
#include "engine/actions/ActionInstants.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/ProgressTo.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Director.h"
#include "engine/base/Random.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Label.h"
#include "engine/render/ProgressTimer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"

#include "core/CommStr.h"
#include "core/GameDelegateBase.h"
#include "core/GameParticlesManager.h"
#include "core/GameResourceName.h"
#include "core/GameSetConf.h"
#include "data/GameFightManager.h"
#include "fight/FightMapMath.h"
#include "fight/FightUtil.h"

#include <cmath>
#include <cstdio>

namespace {

constexpr int TEXT_LOADING = 259;

}  // namespace

namespace {

const engine::Color4B kOutline(10, 35, 72, 255);

// A uniform index below `count`; 0 when there is nothing to choose from.
int randomIndex(int count)
{
    if (count <= 0) return 0;
    const int index = static_cast<int>(engine::random01() * count);
    // The clamp covers a random value of exactly 1, which for a count of 7 would give index 7
    // instead of 6.
    return index < count ? index : count - 1;
}

// Builds a one-shot delayed step. The layer runs these on itself, so stopping the layer's actions
// also cancels a step that is still waiting.
engine::Sequence* after(float seconds, std::function<void()> step)
{
    return engine::Sequence::create({engine::DelayTime::create(seconds), engine::CallFunc::create(std::move(step))});
}

}  // namespace

FightEnterLayer* FightEnterLayer::create(GameDelegateBase* callback)
{
    return engine::createAutoreleased<FightEnterLayer>(callback);
}

FightEnterLayer::~FightEnterLayer()
{
    // onReadyInFight clears the pointer when it takes the callback, so what is deleted here is one
    // that was not delivered.
    delete callback;
}

std::string FightEnterLayer::randomTip()
{
    // An empty tip table gives an empty tip rather than a choice among nothing.
    const int count = CommStr::getCommStr()->getStrCount(3);
    if (count <= 0) return std::string();
    return FightUtil::str(randomIndex(count), 3);
}

bool FightEnterLayer::initItem(GameDelegateBase* cb)
{
    // Ownership is taken before anything can fail, so the destructor frees the callback even when
    // the base layer does not initialise.
    callback = cb;
    if (!engine::Layer::init()) return false;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    setContentSize(win);

    char file[64];
    // The tutorial has a fixed background; other battles draw one of 0 to 6.
    const int background = GameFightManager::getInstance()->tutorialBattle ? 0 : randomIndex(7);
    std::snprintf(file, sizeof(file), "other/changebg%d.png", background);
    engine::Sprite* bg = engine::Sprite::create(file);
    bg->setPosition(win.width / 2, win.height / 2);
    addChild(bg);

    engine::Sprite* barBg = engine::Sprite::create("other/change_probg.png");
    barBg->setPosition(win.width / 2, 120);
    addChild(barBg);
    const engine::Vec2 at = barBg->getPosition();
    const engine::Size barSize = barBg->getContentSize();

    progressBar = engine::ProgressTimer::create(engine::Sprite::create("other/change_pro.png"));
    progressBar->setType(engine::ProgressTimer::Type::BAR);
    progressBar->setBarChangeRate(engine::Vec2(1, 0));
    // Together with the change rate (1, 0), this midpoint makes the bar grow horizontally from its
    // left edge.
    progressBar->setMidpoint(engine::Vec2(0, 0));
    progressBar->setPosition(at);
    progressBar->setPercentage(0);
    addChild(progressBar);

    progressLabel = FightUtil::label("", 30);
    progressLabel->setAnchorPoint(engine::Vec2(0.5f, 1.0f));
    progressLabel->setTextColor(engine::Color4B(255, 255, 255, 255));
    progressLabel->enableOutline(kOutline, 2);
    progressLabel->setPosition(at.x, at.y - barSize.height / 2 - 15);
    addChild(progressLabel);
    setProgressText(0);

    tipLabel = FightUtil::label(randomTip(), 30);
    tipLabel->setAnchorPoint(engine::Vec2(0.5f, 0.0f));
    tipLabel->setTextColor(engine::Color4B(121, 214, 255, 255));
    tipLabel->enableOutline(kOutline, 2);
    tipLabel->setPosition(at.x, at.y + barSize.height / 2 + 20);
    addChild(tipLabel);
    runAction(after(2.0f, [this] { onChangeTip(); }));

    const int mapId = FightMapMath::currentMapId();
    // The two lists are put together once here. Their combined size is the total against which
    // update measures progress, and loadEntry treats them as one sequence.
    resources = FightLoadList::resourceList(mapId, FightLoadList::readMapSize(mapId));
    particles = FightLoadList::particleList(GameSetConf::getInstance()->getSetConf("set_effect_quality"));
    scheduleUpdate();
    return true;
}

void FightEnterLayer::setProgressText(int percent)
{
    // The label is rebuilt only when the number changes.
    if (percent == shownPercent) return;
    shownPercent = percent;
    char text[256];
    std::snprintf(text, sizeof(text), "%s %d%%", FightUtil::str(TEXT_LOADING), percent);
    progressLabel->setString(text);
}

// Each frame loads at most one entry, so the screen keeps being drawn between loads, and the bar
// is animated toward the share already loaded. The layer finishes only when the bar is full and
// more than 3000 ms have passed; both this method and onProgressCallback test for that.
void FightEnterLayer::update(float dt)
{
    elapsed = static_cast<int>(elapsed + dt * 1000);
    const float p = progressBar->getPercentage();
    setProgressText(static_cast<int>(p));
    // When loading is quick, the bar fills before the minimum time is over and onProgressCallback
    // cannot finish. This check in each frame catches the moment the time has passed.
    if (p >= 100 && elapsed > 3000) {
        finish(0.1f);
        return;
    }
    // One bar animation runs at a time. Entries loaded meanwhile are picked up by the next one,
    // which starts after onProgressCallback clears the flag.
    if (!animating) {
        const float total = static_cast<float>(resources.size() + particles.size());
        const float target = loaded * 100.0f / total;
        if (target != p) {
            animating = true;
            progressBar->stopAllActions();
            progressBar->runAction(
                engine::Sequence::create({engine::ProgressTo::create(std::fabs(target - p) / 50, target),
                                          engine::CallFunc::create([this] { onProgressCallback(); })}));
        }
    }
    const int total = static_cast<int>(resources.size() + particles.size());
    if (loaded < total) {
        loadEntry(loaded);
        // Counted even when loadEntry skipped the entry; otherwise one missing file would keep the
        // bar from reaching 100 and the battle from starting.
        ++loaded;
    }
}

// Indexes run through the resources first and then the particles: with 10 resources, index 12 is
// particle 2. Absent files are logged and skipped rather than ending the loading.
void FightEnterLayer::loadEntry(int index)
{
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const int resourceCount = static_cast<int>(resources.size());
    if (index < resourceCount) {
        const enterFightData& entry = resources[static_cast<size_t>(index)];
        if (entry.kind == FightLoadList::KIND_SHEET) {
            const std::string plist = entry.name + ".plist";
            if (!files->isFileExist(plist)) {
                engine::log("battle loading: sheet \"%s\" missing, skipped", plist.c_str());
                return;
            }
            engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(plist, entry.name + ".png");
        } else if (!files->isFileExist(entry.name)) {
            engine::log("battle loading: picture \"%s\" missing, skipped", entry.name.c_str());
        } else {
            engine::TextureCache::getInstance()->addImage(entry.name);
        }
        return;
    }
    const enterFightData& entry = particles[static_cast<size_t>(index - resourceCount)];
    // Effect names come from the server's tables.
    if (!GameResourceName::check(entry.name, "particle")) return;
    if (!files->isFileExist(FightLoadList::particlePath(entry.name, entry.kind))) {
        engine::log("battle loading: particle \"%s\" (quality %d) missing, skipped", entry.name.c_str(), entry.kind);
        return;
    }
    GameParticlesManager::getInstance()->addParticle(entry.name.c_str(), entry.kind);
}

void FightEnterLayer::onProgressCallback()
{
    // Cleared first, so that update can start the next stretch when the bar is not yet full.
    animating = false;
    if (progressBar->getPercentage() >= 100 && elapsed > 3000) finish(0.2f);
}

void FightEnterLayer::finish(float delay)
{
    // Stopping the updates keeps the finish from being triggered again in a later frame. The old
    // actions, among them the tip change, must be stopped before the delayed step is added, or
    // that step would be stopped with them.
    unscheduleUpdate();
    stopAllActions();
    runAction(after(delay, [this] { onReadyInFight(); }));
}

void FightEnterLayer::onChangeTip()
{
    tipLabel->setString(randomTip());
    // Each change schedules the next, so the tips go on until finish stops the layer's actions.
    runAction(after(2.0f, [this] { onChangeTip(); }));
}

void FightEnterLayer::onReadyInFight()
{
    // The bar's pending action captures this layer, so it is stopped before the layer goes away.
    progressBar->stopAllActions();
    GameDelegateBase* done = callback;
    // The field is cleared before the call, so the destructor cannot delete the callback a second
    // time.
    callback = nullptr;
    // The layer removes itself after the callback; its parent keeps it alive to the end of the frame.
    if (done) {
        done->Invoke(nullptr);
        delete done;
    }
    removeFromParent();
}
