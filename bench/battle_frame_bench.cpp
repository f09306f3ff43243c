// One frame of a running battle, drawn offscreen: the battle manager's clock, the controller, the map
// (camera, bars), the fighters' own updates and skill effects with particles, with the fighters on
// sample map 100 receiving a move push each frame. The goal's scenario is 10 fighters and 30 skill
// effects holding 5,000 particles in all, at most 2 ms of main-thread CPU a frame; 30 and 100 fighters
// and 1,000 and 20,000 particles are measured beside it. Each run first times the empty drawn scene of
// the same window in the same program, and reports the battle frame against it ("ratio") and what the
// battle adds ("over_empty_ms"). Thread CPU time per frame, so a loaded machine's other work does not count.
#include <benchmark/benchmark.h>

#include "BenchClock.h"
#include "bench/BenchSampleWorld.h"

#include "core/GameComm.h"
#include "core/GameManager.h"
#include "core/GameParticlesManager.h"
#include "data/GameFightManager.h"
#include "data/GameHallManager.h"
#include "data/GamePresenceManager.h"
#include "data/GameRoleManager.h"
#include "data/GameSkillManager.h"
#include "data/GameUser.h"
#include "engine/Log.h"
#include "engine/base/Director.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/GLViewOffscreen.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "fight/FightMap.h"
#include "fight/SceneFight.h"
#include "support/OffscreenView.h"
#include "support/TempDir.h"
#include "support/VersionedWritablePath.h"

#include "Classes/particle/ParticleFileWriter.h"

#include "msg_fight.pb.h"
#include "msg_presentgame.pb.h"
#include "msg_skilleffect.pb.h"
#include "msg_spirite.pb.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

using benchclock::threadSeconds;
using benchclock::wallSeconds;

constexpr float kDt = 1.0f / 60;
constexpr int kMe = 10001;
constexpr int kEffectId = 7001;
constexpr int kEmptyFrames = 120;

// With `drawn`, frames are also drawn into the program's offscreen view (the GL work of the software
// rasteriser counts as CPU time too); false when there is no offscreen context.
bool attachView(bool drawn)
{
    if (!drawn) return true;
    engine::GLViewOffscreen* view = testsupport::sharedOffscreenView("battle-bench", 1334, 750);
    if (!view) return false;
    view->makeCurrent();
    engine::Director::getInstance()->setView(view);
    engine::Renderer::install();
    return true;
}

// A skill effect's particle file of `particles` particles that live for the whole run and drift,
// under every quality's name, and the effect row that shows it and lasts for the whole run.
void addSkillEffect(int particles)
{
    particletest::EmitterSpec e;
    e.maxCount = e.minCount = particles;
    e.life = particletest::Scaled::constant(1e9f);
    e.continuous = true;
    e.shape = "square";
    e.spawnWidth = e.spawnHeight = particletest::Scaled::constant(120);
    e.scale = particletest::Scaled::constant(24);
    e.velocity = particletest::Scaled::constant(10);
    e.angle = particletest::Scaled::constant(90);
    e.image = "spark.png";
    const std::string text = particletest::effect({e});
    for (const char* suffix : {"", "_middle", "_low"}) {
        const std::string path = benchworld::folder().file("res") + "/particles/bench_fx" + suffix + ".p";
        FILE* f = std::fopen(path.c_str(), "wb");
        if (!f) std::abort();
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
    qv::rsp_skill_effect table;
    table.set_userid(kMe);
    qv::obj_skill_effect* row = table.add_effects();
    row->set_effectid(kEffectId);
    row->set_showfile("bench_fx");
    row->set_lasttime(36000000);
    row->set_count(1);
    row->set_scale(1);
    GameSkillManager::getInstance()->onRspSkillEffect(table);
}

// The sample resources, a player, the sprite rows and a battle start with `fighters` fighters.
void prepare(int fighters)
{
    benchworld::useSampleResources();
    engine::FileUtils::getInstance()->createDirectory(benchworld::folder().path() + "/1203/data/", 0700);
    engine::Director::getInstance()->setFrameSize(engine::Size(1334, 750));
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("res/role_res.plist", "res/role_res.png");
    GameManager::getInstance()->getGameUser()->setUserId(kMe);
    qv::rsp_spirit table;
    for (int id = 1001; id <= 1005; ++id) {
        qv::obj_spirite* row = table.add_spirites();
        row->set_spiriteid(id);
        row->set_isopen(1);
        row->set_maxbulletcnt(3);
    }
    GameRoleManager::getInstance()->onRspSprite(table);
    qv::rsp_goto_battle start;
    start.set_info(GameComm::makeFightInfo(41, 1, 1));
    start.set_endtime(GameManager::getInstance()->getPreciseServerTime() + 300);
    start.set_synchtime(0);
    start.set_flog(0);
    start.set_mapid(100);
    for (int i = 0; i < fighters; ++i) {
        qv::obj_fightuser* member = start.add_members();
        member->set_userid(i == 0 ? kMe : 20000 + i);
        member->set_opt(0);
        member->set_nickname("P" + std::to_string(i));
        qv::obj_fight_spirite* sprite = member->mutable_objspirite();
        sprite->set_spiriteid(1001 + i % 5);
        sprite->set_view(300);
        sprite->set_ptx(200 + 110 * i);
        sprite->set_pty(300 + 40 * i);
    }
    GamePresenceManager::getInstance()->onRspGotoBattle(start);
}

void teardown()
{
    engine::Director::destroyInstance();
    GameFightManager::removeSelf();
    GameSkillManager::removeSelf();
    GameParticlesManager::removeSelf();
    GamePresenceManager::removeSelf();
    GameHallManager::removeSelf();
    GameRoleManager::removeSelf();
    GameManager::destroyInstance();
    engine::SpriteFrameCache::destroyInstance();
    engine::TextureCache::destroyInstance();
    testsupport::dropVersionedWritablePath();
}

// Pushes the battle scene over an empty one and runs it until its loading screen handed over; the
// longest of those frames (the battle start) in `longestFrame`.
SceneFight* enter(double* longestFrame)
{
    engine::Director* director = engine::Director::getInstance();
    director->runWithScene(engine::Scene::create());
    double start = threadSeconds();
    SceneFight* layer = SceneFight::enterBattle(false);
    if (!layer) std::abort();
    for (int i = 0; i < 600 && layer->getLoadingScreen(); ++i) {
        director->step(kDt);
        *longestFrame = std::max(*longestFrame, threadSeconds() - start);
        start = threadSeconds();
    }
    // The frames that build the map and its fighters once the loading screen is gone.
    for (int i = 0; i < 3; ++i) {
        director->step(kDt);
        *longestFrame = std::max(*longestFrame, threadSeconds() - start);
        start = threadSeconds();
    }
    if (layer->getLoadingScreen() || !FightMap::getInstance()) std::abort();
    return layer;
}

// The empty drawn scene's frame, timed over kEmptyFrames frames before the battle is entered.
double emptySceneSeconds()
{
    engine::Director* director = engine::Director::getInstance();
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(engine::Layer::create(), 0, SceneFight::TAG_SCENE_MAIN_LAYER);
    director->runWithScene(scene);
    director->step(kDt);
    const double start = threadSeconds();
    for (int i = 0; i < kEmptyFrames; ++i) director->step(kDt);
    return (threadSeconds() - start) / kEmptyFrames;
}

// Arguments: fighters, skill effects, particles in all.
void BM_BattleFrame(benchmark::State& state)
{
    engine::setLogSink([](const std::string&) {});
    const int fighters = static_cast<int>(state.range(0));
    const int effects = static_cast<int>(state.range(1));
    const int particles = static_cast<int>(state.range(2));
    if (!attachView(true)) {
        state.SkipWithError("no offscreen GL context");
        return;
    }
    prepare(fighters);
    if (effects > 0) addSkillEffect(particles / effects);
    const double empty = emptySceneSeconds();
    double longestStartFrame = 0;
    enter(&longestStartFrame);
    FightMap* map = FightMap::getInstance();
    for (int i = 0; i < effects; ++i) {
        const engine::Vec2 at(150.0f + 40.0f * static_cast<float>(i % 10),
                              200.0f + 120.0f * static_cast<float>(i / 10));
        map->AddEffect(1, 0, 0, 0.0f, at, kEffectId, 0, i, 0, 0, 0);
    }
    engine::Director* director = engine::Director::getInstance();
    director->step(kDt);
    qv::rsp_notify_move move;
    int frame = 0;
    double battle = 0, worst = 0;
    for (auto _ : state) {
        // One server move a frame, round the fighters.
        const int who = frame % fighters;
        move.set_moveuser(who == 0 ? kMe : 20000 + who);
        move.set_direction(frame % 360);
        move.set_pt(GameComm::makeFightPt(200 + frame % 1000, 300 + frame % 600));
        const double start = threadSeconds();
        GameFightManager::getInstance()->onRspNotifyMove(move);
        director->step(kDt);
        const double spent = threadSeconds() - start;
        battle += spent;
        worst = std::max(worst, spent);
        ++frame;
    }
    const double mean = battle / static_cast<double>(state.iterations());
    state.counters["fighters"] = static_cast<double>(map->getMembers().size() + 1);
    state.counters["effects"] = static_cast<double>(map->getEffects().size());
    state.counters["frame_ms"] = mean * 1e3;
    state.counters["worst_ms"] = worst * 1e3;
    state.counters["empty_ms"] = empty * 1e3;
    state.counters["over_empty_ms"] = (mean - empty) * 1e3;
    state.counters["ratio"] = empty > 0 ? mean / empty : 0;
    state.counters["longest_start_frame_ms"] = longestStartFrame * 1e3;
    state.counters["draw_calls"] = engine::Renderer::getInstance()->getDrawnBatches();
    teardown();
    engine::setLogSink(nullptr);
}
BENCHMARK(BM_BattleFrame)
    ->Args({10, 30, 5000})
    ->Args({10, 0, 0})
    ->Args({30, 30, 5000})
    ->Args({100, 30, 5000})
    ->Args({10, 30, 1000})
    ->Args({10, 30, 20000})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
