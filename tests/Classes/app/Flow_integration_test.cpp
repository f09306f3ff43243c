// The whole road from launch to the lobby against the loopback peer, headless and offscreen: a new
// player registers and logs in, enters the hall, runs the 19 loads in order and reaches the lobby; a
// stored account logs in without registering and sees the announcements; the lobby survives its game
// connection dropping.
#include "tests/Classes/app/LobbyRoadFixture.h"

#include "Widget/DialogCommon.h"
#include "app/GameApplication.h"
#include "app/WidgetLoading.h"
#include "core/GameComm.h"
#include "core/GameHeartBeat.h"
#include "dialog/DialogNotice.h"
#include "engine/render/GLViewOffscreen.h"
#include "engine/render/Image.h"
#include "engine/render/Label.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "scene/HeadItem.h"
#include "scene/SceneLogin.h"
#include "scene/SceneMain.h"
#include "scene/SceneUtil.h"
#include "support/OffscreenView.h"
#include "tests/peer/Peer.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using qvpeer::Role;

// The requests of hall entry, in the order the loading widget must send them, each started only
// after the previous load's replies (the skill table is five requests, some loads two).
const std::vector<std::vector<std::string>> kHallEntryLoads = {
    {"qv.req_articles", "qv.req_my_articles"},
    {"qv.req_npc"},
    {"qv.req_active_skill", "qv.req_passive_skill", "qv.req_gift_skill", "qv.req_skill_effect",
     "qv.req_moveskill_info"},
    {"qv.req_upstar_conf"},
    {"qv.req_spirite", "qv.req_free_spirite"},
    {"qv.req_grade"},
    {"qv.req_my_spirite"},
    {"qv.req_my_friend"},
    {"qv.req_mail"},
    {"qv.req_head", "qv.req_myhead"},
    {"qv.req_shop"},
    {"qv.req_rank", "qv.req_flog_rank"},
    {"qv.req_login_prize"},
    {"qv.req_charge_list", "qv.req_mycharge"},
    {"qv.req_mycheckin"},
    {"qv.req_myguidelist"},
    {"qv.req_chat_content"},
    {"qv.req_myseven"},
    {"qv.req_my_task"},
};

// One offscreen context for the whole program: GL objects belong to the context that made them.
engine::GLViewOffscreen* sharedView()
{
    return testsupport::sharedOffscreenView("flow-test", 1334, 750);
}

class FlowTest : public LobbyRoadTest {
protected:
    void SetUp() override
    {
        LobbyRoadTest::SetUp();
        if (HasFatalFailure()) return;
        // The placeholder resources of the run command, so that every screen has something to show.
        ASSERT_TRUE(useSampleResources());
        view = sharedView();
        if (view) {
            director()->setView(view);
            engine::Renderer::install();
        }
    }

    // Draws one frame, writes it as PNG and checks that the picture shows more than one flat colour.
    void expectNonEmptyScreenshot(const std::string& name)
    {
        if (!view) return;
        testClock.step(1.0f / 60);
        std::string path = dir.file(name);
        ASSERT_TRUE(view->saveFrameToPNG(path));
        engine::Image image;
        ASSERT_TRUE(image.initWithImageFile(path)) << name;
        const std::vector<unsigned char>& data = image.getData();
        size_t pixel = data.size() / (static_cast<size_t>(image.getWidth()) * image.getHeight());
        ASSERT_GE(pixel, 3u);
        size_t differing = 0;
        for (size_t i = 0; i + pixel <= data.size(); i += pixel)
            if (data[i] != data[0] || data[i + 1] != data[1] || data[i + 2] != data[2]) ++differing;
        EXPECT_GT(differing, data.size() / pixel / 100) << name << " is (nearly) one colour";
    }

    // Index of the first frame matching, from `from`; -1 when none.
    static int find(const std::vector<qvpeer::FrameRecord>& frames, const std::string& type, bool fromClient,
                    size_t from = 0)
    {
        for (size_t i = from; i < frames.size(); ++i)
            if (frames[i].typeName == type && frames[i].fromClient == fromClient) return static_cast<int>(i);
        return -1;
    }

    static std::string replyOf(const std::string& request)
    {
        if (request == "qv.req_spirite") return "qv.rsp_spirit";
        return "qv.rsp_" + request.substr(7);
    }

    // Checks the hall-entry order: each load's requests come after every reply of the previous load.
    void expectHallEntryOrder(const std::vector<qvpeer::FrameRecord>& frames)
    {
        int previousRepliesEnd = find(frames, "qv.rsp_presence_hall", false);
        ASSERT_GE(previousRepliesEnd, 0);
        for (size_t load = 0; load < kHallEntryLoads.size(); ++load) {
            int lastReply = -1;
            for (const std::string& request : kHallEntryLoads[load]) {
                int at = find(frames, request, true);
                ASSERT_GE(at, 0) << request << " never sent";
                EXPECT_GT(at, previousRepliesEnd) << request << " sent before load " << load << " could start";
                EXPECT_EQ(frames[at].header.cipherMode, 2) << request;
                int reply = find(frames, replyOf(request), false, at);
                ASSERT_GE(reply, 0) << replyOf(request) << " never answered";
                lastReply = std::max(lastReply, reply);
            }
            previousRepliesEnd = lastReply;
        }
        int hall = find(frames, "qv.req_hall", true);
        EXPECT_GT(hall, previousRepliesEnd) << "req_hall before the last load finished";
    }

    engine::GLViewOffscreen* view = nullptr;
};

TEST_F(FlowTest, NewPlayerRegistersLogsInEntersTheHallAndReachesTheLobby)
{
    ASSERT_TRUE(launch(kNewPlayerLoginWithoutNotice));
    ASSERT_TRUE(runUntil([&] { return sceneTag() == 9100019; }, 5));
    expectNonEmptyScreenshot("welcome.png");
    // Two seconds of welcome page.
    ASSERT_TRUE(runUntil([&] { return sceneTag() == SceneLogin::TAG_SCENE; }, 10));
    expectNonEmptyScreenshot("login.png");
    ASSERT_TRUE(runUntil([&] { return sceneTag() == SceneMain::TAG_SCENE; }, 60)) << "lobby not reached";
    expectNonEmptyScreenshot("lobby.png");
    ASSERT_TRUE(runUntil([&] { return !peer.requests("qv.req_level_award").empty(); }, 10));

    // Level locks from the hall's modes and the profile (level 3): 41 needs 1, 51 needs 3, 61 needs 5.
    lobby = static_cast<SceneMain*>(SceneUtil::runningRootLayer());
    ASSERT_NE(lobby, nullptr);
    EXPECT_EQ(app->getMainLayer(), lobby);
    EXPECT_EQ(GameComm::getMainLayer(), static_cast<GameLobbyLink*>(lobby));
    engine::Node* dialog = engine::Node::create();
    GameComm::addDialogSceneToMainLayer(dialog);
    EXPECT_EQ(dialog->getParent(), lobby->getDialogLayer());
    dialog->removeFromParent();
    EXPECT_NE(lobby->getChildByTag(SceneMain::TAG_GOLD_LABEL), nullptr) << "currency strip";
    auto button = [&](int tag) { return static_cast<engine::MenuItem*>(lobby->getLobbyMenu()->getChildByTag(tag)); };
    EXPECT_TRUE(button(101000)->isEnabled());
    EXPECT_TRUE(button(101005)->isEnabled());
    EXPECT_FALSE(button(101004)->isEnabled());
    auto* lock = static_cast<engine::Label*>(button(101004)->getChildByName("LV"));
    ASSERT_NE(lock, nullptr);
    EXPECT_EQ(lock->getString().substr(0, 1), "5");
    EXPECT_EQ(lobby->getChildByTag(SceneMain::TAG_HEAD_ITEM), lobby->getHeadItem());
    EXPECT_EQ(lobby->getHeadItem()->getNameLabel()->getString(), "Guest");

    EXPECT_TRUE(peer.problems().empty()) << peer.problems().front();
    std::vector<qvpeer::FrameRecord> frames = peer.frames();
    int update = find(frames, "qv.req_update", true);
    int reg = find(frames, "qv.req_register", true);
    int login = find(frames, "qv.req_login", true);
    int presence = find(frames, "qv.req_presence_hall", true);
    ASSERT_GE(update, 0);
    ASSERT_GT(reg, update);
    ASSERT_GT(login, reg);
    ASSERT_GT(presence, login);
    EXPECT_EQ(frames[update].header.cipherMode, 1);
    EXPECT_EQ(frames[login].header.cipherMode, 1);
    EXPECT_EQ(frames[presence].header.cipherMode, 2);
    EXPECT_EQ(frames[presence].role, Role::Game);
    expectHallEntryOrder(frames);
    EXPECT_GT(find(frames, "qv.req_level_award", true), find(frames, "qv.req_hall", true));
}

TEST_F(FlowTest, StoredAccountLogsInSeesTheNoticesAndSurvivesADroppedGameConnection)
{
    const char* storedAccountLogin = R"(result: 0
userid: 10001
servertime: 1700000000
logininf {
  sessionkey: "Kq7#e2Lz"
  recommandserver: 12
  tztime: 28800
  enterservers { entersrvid: 12 enterip: "${host}" enterport: ${game_port} servername: "Loopback" }
}
message { title: "Maintenance" content: "Tonight from 2 to 3." begintime: 1 endtime: 2000000000 }
)";
    engine::StoredSettings::getInstance()->setStringForKey("UserName", "guest10001");
    engine::StoredSettings::getInstance()->flush();
    host::CredentialStore::shared()->store("PassWord", "p4ss-10001");
    ASSERT_TRUE(launch(storedAccountLogin));

    DialogNotice* notice = nullptr;
    ASSERT_TRUE(runUntil(
        [&] {
            engine::Node* root = SceneUtil::runningRootLayer();
            if (!root || sceneTag() != SceneLogin::TAG_SCENE) return false;
            for (engine::Node* child : root->getChildren())
                if ((notice = dynamic_cast<DialogNotice*>(child))) return true;
            return false;
        },
        20))
        << "no announcement board";
    EXPECT_TRUE(peer.requests("qv.req_register").empty());
    ASSERT_EQ(peer.requests("qv.req_login").size(), 1u);
    EXPECT_EQ(SceneUtil::runningRootLayer()->getChildByName(SceneLogin::LOADING_NAME), nullptr)
        << "hall entry waits for the board's button";
    notice->onClickEnterGame(nullptr);

    ASSERT_TRUE(runUntil([&] { return sceneTag() == SceneMain::TAG_SCENE; }, 60)) << "lobby not reached";
    runFor(0.3);
    const size_t hallEntries = peer.requests("qv.req_presence_hall").size();
    peer.dropConnections(Role::Game);
    // The close stops the heart-beat; the lobby's reconnect overlay starts it again once the hall has
    // been entered on the new connection.
    EXPECT_TRUE(runUntil([] { return !GameManager::getInstance()->heartBeat->isActive(); }, 5.0));
    EXPECT_TRUE(runUntil([&] { return peer.requests("qv.req_presence_hall").size() > hallEntries; }, 10.0));
    EXPECT_TRUE(runUntil([] { return GameManager::getInstance()->heartBeat->isActive(); }, 10.0));
    EXPECT_EQ(sceneTag(), SceneMain::TAG_SCENE);
}

TEST_F(FlowTest, ALoginReplyWithoutTheSelectedServerEndsAtTheQuitBox)
{
    std::string reply = kNewPlayerLoginWithoutNotice;
    reply.replace(reply.find("recommandserver: 12"), 19, "recommandserver: 99");
    ASSERT_TRUE(launch(reply));
    engine::Node* box = nullptr;
    ASSERT_TRUE(runUntil(
        [&] {
            engine::Node* root = SceneUtil::runningRootLayer();
            engine::Node* loading = root ? root->getChildByName(SceneLogin::LOADING_NAME) : nullptr;
            return loading && (box = loading->getChildByTag(WidgetLoading::TAG_SERVER_DOWN)) != nullptr;
        },
        30))
        << "no quit box when the login reply names no server to enter";
    EXPECT_TRUE(peer.requests("qv.req_presence_hall").empty());
    auto* quit = dynamic_cast<DialogCommon*>(box);
    ASSERT_NE(quit, nullptr);
    quit->onMenuOkClick(nullptr);
    director()->step(0);
    EXPECT_TRUE(director()->isEnded()) << "its button quits";
}

}  // namespace
