// The world chat and the friends panel under load over the sample resources, drawn offscreen (the
// driver rasterises on its own threads: CPU time is the client's work and its draw submission).
// World chat: 10,000 lines pushed with the panel open, 100 a frame (the panel keeps the service's
// lines and adds one cell per line), against the frame alone and against a whole-table reload per
// line. Friends: the panel opened over 2,400 and 5,000 friends and one scrolled frame of it, against
// building one row per friend, the cost of a list without reuse. Counters give node counts.
#include <benchmark/benchmark.h>

#include "bench/BenchSampleWorld.h"

#include "core/GameManager.h"
#include "data/GameUser.h"
#include "data/PlayerChatManager.h"
#include "data/PlayerFriendManager.h"
#include "data/QuorGameObjFriend.h"
#include "dialog/friends/DialogWorldMsg.h"
#include "dialog/friends/FriendRow.h"
#include "dialog/friends/SceneDialogFriend.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/render/GLViewOffscreen.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/ui/TableView.h"
#include "support/OffscreenView.h"

#include "msg_chat.pb.h"
#include "msg_friend.pb.h"

#include <algorithm>
#include <string>

namespace {

constexpr float kDt = 1.0f / 60;
constexpr int kMe = 10001;

// The sample resources and their lobby sheets, a player, a running scene of the sample window drawn
// offscreen.
engine::Scene* prepare()
{
    benchworld::useSampleResources();
    engine::Director::destroyInstance();
    engine::Director* director = engine::Director::getInstance();
    director->setFrameSize(engine::Size(1334, 750));
    // Frames are drawn into an offscreen view, so the sheets load and every frame submits its drawing.
    if (engine::GLViewOffscreen* view = testsupport::sharedOffscreenView("social-bench", 1334, 750)) {
        view->makeCurrent();
        director->setView(view);
        engine::Renderer::install();
    }
    for (const char* sheet : {"res/comm_res", "res/comm1_res", "res/main_res", "res/icon_res"})
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(std::string(sheet) + ".plist",
                                                                         std::string(sheet) + ".png");
    GameManager::getInstance()->getGameUser()->setUserId(kMe);
    engine::Scene* scene = engine::Scene::create();
    director->runWithScene(scene);
    director->step(0);
    return scene;
}

void finish()
{
    PlayerChatManager::removeSelf();
    PlayerFriendManager::removeSelf();
    engine::Director::destroyInstance();
}

size_t nodeCount(const engine::Node* node)
{
    size_t n = 1;
    for (const engine::Node* child : node->getChildren()) n += nodeCount(child);
    return n;
}

void pushLine(int i)
{
    qv::rsp_world_chat rsp;
    qv::obj_world_msg* line = rsp.mutable_msg();
    line->set_fromuid(100000 + i % 50);
    line->set_msg("line " + std::to_string(i) + (i % 3 == 0 ? " with a longer text that wraps onto a second row" : ""));
    line->set_nick("P" + std::to_string(i % 50));
    line->set_iconid(1001);
    line->set_grade(1);
    line->set_type(0);
    line->set_time(1700000000);
    PlayerChatManager::getInstance()->onRspWorldChat(rsp);
}

enum class Push { None, Lines, LinesAndReload };
constexpr int kLinesPerFrame = 100;

// Each iteration: one frame with the panel open, after 100 pushed lines (10,000 over the run, a
// flood of lines in under two seconds), each followed by a whole-table reload in the variant that
// shows what a list without single-cell inserts pays; the reference is the frame alone.
void worldChat(benchmark::State& state, Push push)
{
    engine::Scene* scene = prepare();
    DialogWorldMsg* panel = DialogWorldMsg::create();
    scene->addChild(panel);
    engine::Director* director = engine::Director::getInstance();
    // A full panel to begin with, so that the reference draws the same screen.
    for (size_t k = 0; k < DialogWorldMsg::MAX_LINES; ++k) pushLine(static_cast<int>(k));
    director->step(kDt);
    int pushed = 0;
    size_t mostNodes = 0;
    for (auto _ : state) {
        for (int k = 0; push != Push::None && k < kLinesPerFrame; ++k) {
            pushLine(pushed++);
            if (push == Push::LinesAndReload) panel->getTable()->reloadData();
        }
        director->step(kDt);
        state.PauseTiming();
        mostNodes = std::max(mostNodes, nodeCount(panel));
        state.ResumeTiming();
    }
    state.counters["pushed"] = pushed;
    state.counters["lines"] = static_cast<double>(panel->getItems().size());
    state.counters["most_nodes"] = static_cast<double>(mostNodes);
    finish();
}

void BM_WorldChatFrameOnly(benchmark::State& state)
{
    worldChat(state, Push::None);
}
BENCHMARK(BM_WorldChatFrameOnly)->Iterations(100)->Unit(benchmark::kMicrosecond);

void BM_WorldChatLinesAndFrame(benchmark::State& state)
{
    worldChat(state, Push::Lines);
}
BENCHMARK(BM_WorldChatLinesAndFrame)->Iterations(100)->Unit(benchmark::kMicrosecond);

void BM_WorldChatLinesAndFrameWithReloads(benchmark::State& state)
{
    worldChat(state, Push::LinesAndReload);
}
BENCHMARK(BM_WorldChatLinesAndFrameWithReloads)->Iterations(100)->Unit(benchmark::kMicrosecond);

// `count` friends, every other one online, as one list reply.
void seedFriends(int count)
{
    qv::rsp_my_friend list;
    list.set_userid(kMe);
    for (int i = 0; i < count; ++i) {
        qv::obj_friend* f = list.add_friends();
        f->set_userid(200000 + i);
        f->set_relation(i % 10 == 0 ? 1 : 2);
        f->set_nick("Friend " + std::to_string(i));
        f->set_iconid(1001);
        f->set_grade(1);
        f->set_sendgold(0);
        f->set_online(i % 2);
    }
    PlayerFriendManager::getInstance()->onRspMyFriend(list);
}

// Each iteration: the panel made and its first frame stepped.
void BM_FriendsPanelOpen(benchmark::State& state)
{
    engine::Scene* scene = prepare();
    seedFriends(static_cast<int>(state.range(0)));
    engine::Director* director = engine::Director::getInstance();
    size_t nodes = 0;
    for (auto _ : state) {
        SceneDialogFriend* panel = SceneDialogFriend::create();
        scene->addChild(panel);
        director->step(kDt);
        state.PauseTiming();
        nodes = nodeCount(panel);
        panel->removeFromParent();
        director->step(0);
        state.ResumeTiming();
    }
    state.counters["nodes"] = static_cast<double>(nodes);
    finish();
}
BENCHMARK(BM_FriendsPanelOpen)->Arg(2400)->Arg(5000)->Unit(benchmark::kMillisecond);

// Each iteration: the list scrolled 10 points, as a finger drags it, and one frame (with the unread
// dots' per-frame check).
void BM_FriendsPanelScrollFrame(benchmark::State& state)
{
    engine::Scene* scene = prepare();
    seedFriends(static_cast<int>(state.range(0)));
    SceneDialogFriend* panel = SceneDialogFriend::create();
    scene->addChild(panel);
    engine::Director* director = engine::Director::getInstance();
    director->step(kDt);
    engine::TableView* list = panel->getListView();
    const float top = list->minContainerOffset().y;
    float y = top;
    for (auto _ : state) {
        y += 10;
        if (y > 0) y = top;
        list->setContentOffset(engine::Vec2(0, y));
        director->step(kDt);
    }
    state.counters["nodes"] = static_cast<double>(nodeCount(panel));
    state.counters["rows"] = static_cast<double>(panel->getRowNodeCount());
    finish();
}
BENCHMARK(BM_FriendsPanelScrollFrame)->Arg(5000)->Unit(benchmark::kMicrosecond);

// The reference: one row built per friend into a plain node, as a list without reuse opens.
void BM_EveryFriendsRowBuilt(benchmark::State& state)
{
    prepare();
    const int count = static_cast<int>(state.range(0));
    seedFriends(count);
    size_t nodes = 0;
    for (auto _ : state) {
        engine::Node* list = engine::Node::create();
        list->retain();
        PlayerFriendManager* friends = PlayerFriendManager::getInstance();
        for (int i = 0; i < count; ++i)
            if (FriendRow* row =
                    FriendRow::create(*friends->getFriendByIndex(i), engine::Size(555, 106), nullptr, false, nullptr))
                list->addChild(row);
        state.PauseTiming();
        nodes = nodeCount(list);
        list->release();
        engine::AutoreleasePool::getInstance().drain();
        state.ResumeTiming();
    }
    state.counters["nodes"] = static_cast<double>(nodes);
    finish();
}
BENCHMARK(BM_EveryFriendsRowBuilt)->Arg(2400)->Unit(benchmark::kMillisecond);

}  // namespace
