// The world chat and the friends panel under load, headless over the sample resources: a world line
// pushed and one frame stepped with the panel open (10,000 pushes; the panel keeps the service's
// lines and adds one cell), against the same push followed by a whole-table reload; the friends panel
// opened over 2,400 and 5,000 friends and one scrolled frame of it, against building one row per
// friend, the cost of a list without reuse. Counters give the panel's node count at the end.
#include <benchmark/benchmark.h>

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
#include "engine/platform/FileUtils.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/ui/TableView.h"
#include "support/TempDir.h"
#include "support/VersionedWritablePath.h"

#include "msg_chat.pb.h"
#include "msg_friend.pb.h"

#include <cstdlib>
#include <string>

namespace {

constexpr float kDt = 1.0f / 60;
constexpr int kMe = 10001;

testsupport::TempDir& folder()
{
    static testsupport::TempDir* dir = new testsupport::TempDir();
    return *dir;
}

// The sample resources and their lobby sheets, a player, a running scene of the sample window.
engine::Scene* prepare()
{
    static bool resources = false;
    if (!resources) {
        resources = true;
        const std::string make = std::string("python3 ") + QV_SOURCE_DIR + "/scripts/make_sample_resources " +
                                 folder().file("res") + " > /dev/null";
        if (std::system(make.c_str()) != 0) std::abort();
    }
    testsupport::useVersionedWritablePath(folder().path());
    engine::FileUtils::getInstance()->setResourceRoot(folder().file("res"));
    engine::Director::destroyInstance();
    engine::Director* director = engine::Director::getInstance();
    director->setFrameSize(engine::Size(1334, 750));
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

// Each iteration: one pushed line and one frame; `reload` adds the whole-table reload of old.
void worldChat(benchmark::State& state, bool reload)
{
    engine::Scene* scene = prepare();
    DialogWorldMsg* panel = DialogWorldMsg::create();
    scene->addChild(panel);
    engine::Director* director = engine::Director::getInstance();
    int i = 0;
    for (auto _ : state) {
        pushLine(i++);
        if (reload) panel->getTable()->reloadData();
        director->step(kDt);
    }
    state.counters["lines"] = static_cast<double>(panel->getItems().size());
    state.counters["nodes"] = static_cast<double>(nodeCount(panel));
    finish();
}

void BM_WorldChatLineAndFrame(benchmark::State& state)
{
    worldChat(state, false);
}
BENCHMARK(BM_WorldChatLineAndFrame)->Iterations(10000)->Unit(benchmark::kMicrosecond);

void BM_WorldChatLineAndFrameWithReload(benchmark::State& state)
{
    worldChat(state, true);
}
BENCHMARK(BM_WorldChatLineAndFrameWithReload)->Iterations(10000)->Unit(benchmark::kMicrosecond);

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
