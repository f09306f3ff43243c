// One frame of a running battle headless: the battle manager's clock, the controller, the map (camera,
// bars) and the fighters' own updates, with 10 fighters on sample map 100 receiving a move push each
// frame, against the frame loop alone over an empty scene of the same window. CPU time per frame.
#include <benchmark/benchmark.h>

#include "bench/BenchSampleWorld.h"

#include "core/GameComm.h"
#include "core/GameManager.h"
#include "data/GameFightManager.h"
#include "data/GameHallManager.h"
#include "data/GamePresenceManager.h"
#include "data/GameRoleManager.h"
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

#include "msg_fight.pb.h"
#include "msg_presentgame.pb.h"
#include "msg_spirite.pb.h"

#include <cstdlib>
#include <string>

namespace {

constexpr float kDt = 1.0f / 60;
constexpr int kMe = 10001;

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
    GamePresenceManager::removeSelf();
    GameHallManager::removeSelf();
    GameRoleManager::removeSelf();
    GameManager::destroyInstance();
    engine::SpriteFrameCache::destroyInstance();
    engine::TextureCache::destroyInstance();
    testsupport::dropVersionedWritablePath();
}

// Pushes the battle scene over an empty one and runs it until its loading screen handed over.
SceneFight* enter()
{
    engine::Director* director = engine::Director::getInstance();
    director->runWithScene(engine::Scene::create());
    SceneFight* layer = SceneFight::enterBattle(false);
    if (!layer) std::abort();
    for (int i = 0; i < 600 && layer->getLoadingScreen(); ++i) director->step(kDt);
    if (layer->getLoadingScreen() || !FightMap::getInstance()) std::abort();
    return layer;
}

void BM_BattleFrame(benchmark::State& state)
{
    engine::setLogSink([](const std::string&) {});
    const int fighters = static_cast<int>(state.range(0));
    if (!attachView(state.range(1) != 0)) {
        state.SkipWithError("no offscreen GL context");
        return;
    }
    prepare(fighters);
    enter();
    engine::Director* director = engine::Director::getInstance();
    qv::rsp_notify_move move;
    int frame = 0;
    for (auto _ : state) {
        // One server move a frame, round the fighters.
        const int who = frame % fighters;
        move.set_moveuser(who == 0 ? kMe : 20000 + who);
        move.set_direction(frame % 360);
        move.set_pt(GameComm::makeFightPt(200 + frame % 1000, 300 + frame % 600));
        GameFightManager::getInstance()->onRspNotifyMove(move);
        director->step(kDt);
        ++frame;
    }
    state.counters["fighters"] = static_cast<double>(FightMap::getInstance()->getMembers().size() + 1);
    state.counters["frames"] = static_cast<double>(director->getTotalFrames());
    teardown();
    engine::setLogSink(nullptr);
}
// Arguments: fighters, drawn.
BENCHMARK(BM_BattleFrame)->Args({10, 0})->Args({10, 1})->Unit(benchmark::kMicrosecond);

void BM_EmptySceneFrame(benchmark::State& state)
{
    engine::setLogSink([](const std::string&) {});
    if (!attachView(state.range(0) != 0)) {
        state.SkipWithError("no offscreen GL context");
        return;
    }
    prepare(10);
    engine::Director* director = engine::Director::getInstance();
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(engine::Layer::create(), 0, SceneFight::TAG_SCENE_MAIN_LAYER);
    director->runWithScene(scene);
    for (auto _ : state) director->step(kDt);
    teardown();
    engine::setLogSink(nullptr);
}
// Argument: drawn.
BENCHMARK(BM_EmptySceneFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
