// The roads back after a lost game connection and into a battle the hall still holds, over the
// loopback peer: a drop in the lobby reconnects behind one overlay and the lobby works again; a drop
// during a battle rejoins and continues the running battle, or returns to the lobby when the hall
// holds no battle; a refused hall entry ends at the quit box; a battle held at login is rejoined
// through the rejoin overlay, or refused with a toast; the overlay's second road logs in again first.
#include "tests/Classes/app/LobbyRoadFixture.h"

#include "Widget/DialogCommon.h"
#include "app/GameApplication.h"
#include "core/GameDelegate.h"
#include "core/GameHeartBeat.h"
#include "data/GameFightManager.h"
#include "data/GamePresenceManager.h"
#include "data/GameUser.h"
#include "data/PlayerCommManager.h"
#include "data/QuorGameObjTeamChoseInfo.h"
#include "dialog/AboveDialogs.h"
#include "dialog/LobbyIds.h"
#include "dialog/rejoin/DialogReconnect.h"
#include "dialog/rejoin/DialogRestart.h"
#include "dialog/reward/DialogShowAwards.h"
#include "dialog/select/SceneDialogSelectRoleTeam.h"
#include "dialog/select/SelectRoleCard.h"
#include "engine/input/EventDispatcher.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/ui/MenuItem.h"
#include "fight/FightMap.h"
#include "fight/FightPlayer.h"
#include "fight/SceneFight.h"
#include "scene/SceneMain.h"
#include "scene/SceneUtil.h"
#include "support/OffscreenView.h"
#include "support/ScreenCheck.h"
#include "tests/peer/Peer.h"
#include "tests/peer/PeerFields.h"
#include "tests/peer/PeerHandlers.h"
#include "tests/peer/PeerRejoin.h"

#include "msg_presentgame.pb.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

using qvpeer::Role;

const qvpeer::HeldGame kHeld{9412, 41, 51, 0};

// Stands in for the sprite choice: picks once the room is open.
struct Chooser {
    void pick()
    {
        GamePresenceManager::getInstance()->onReqChoseSprite(1002, false);
        GamePresenceManager::getInstance()->onReqChoseSprite(1001, true);
    }
};

class ReconnectTest : public LobbyRoadTest {
protected:
    void SetUp() override
    {
        LobbyRoadTest::SetUp();
        if (HasFatalFailure()) return;
        GamePresenceManager::removeSelf();
        GameFightManager::removeSelf();
        ASSERT_TRUE(useSampleResources());
        view = testsupport::sharedOffscreenView("reconnect-test", 1334, 750);
        if (view) {
            director()->setView(view);
            engine::Renderer::install();
        }
        peer.setBattleAutoPlay(false);
    }
    void TearDown() override
    {
        LobbyRoadTest::TearDown();
        GamePresenceManager::removeSelf();
        GameFightManager::removeSelf();
    }

    void launchToLobby() { ASSERT_TRUE(enterLobby(kNewPlayerLoginWithoutNotice)); }

    // Drops the game connection with hall entries left unanswered, and waits until the reconnect
    // overlay has connected again and asked to enter the hall: its own road then waits for good.
    DialogRestart* dropAndHoldTheHallEntry()
    {
        const size_t hallEntries = peer.requests("qv.req_presence_hall").size();
        peer.setHandler("qv.req_presence_hall", {});
        peer.dropConnections(Role::Game);
        EXPECT_TRUE(runUntil(
            [&] { return reconnectOverlay() && peer.requests("qv.req_presence_hall").size() > hallEntries; }, 10));
        return reconnectOverlay();
    }

    engine::Node* dialogs() const { return lobby->getDialogLayer(); }
    // The overlay in the lobby's dialog layer or, while a battle runs, on the battle.
    DialogRestart* reconnectOverlay() const
    {
        if (auto* overlay = dynamic_cast<DialogRestart*>(dialogs()->getChildByTag(TAG_DIALOG_RECONNECT)))
            return overlay;
        SceneFight* battle = SceneFight::getLive();
        return battle ? dynamic_cast<DialogRestart*>(battle->getChildByTag(TAG_DIALOG_RECONNECT)) : nullptr;
    }
    template <class T> int countDialogs() const
    {
        int n = 0;
        for (engine::Node* child : dialogs()->getChildren())
            if (dynamic_cast<T*>(child)) ++n;
        return n;
    }

    // From the lobby to a battle whose loading screen has handed over to the map.
    SceneFight* matchPickAndLoad()
    {
        GamePresenceManager* presence = GamePresenceManager::getInstance();
        presence->modelId = presence->roomId = presence->teamId = 0;
        EXPECT_EQ(presence->onReqMatchGame(41, 0), 1);
        // The matchmaking overlay enters the found game; once the room is open the test picks, as
        // the sprite choice would.
        EXPECT_TRUE(runUntil([&] { return presence->getTeamChoseInfoCount() > 0; }, 20)) << "no room opened";
        chooser.pick();
        EXPECT_TRUE(runUntil([&] { return sceneTag() == SceneFight::TAG_SCENE_FIGHT; }, 20)) << "no battle pushed";
        SceneFight* battle = SceneFight::getLive();
        EXPECT_TRUE(runUntil([&] { return battle && !battle->getLoadingScreen() && FightMap::getInstance(); }, 20));
        return battle;
    }

    // Steps until `done`, failing when two reconnect overlays are ever open at once.
    template <class Pred> bool runWithOneOverlayAtMost(Pred done, double seconds)
    {
        return runUntil(
            [&] {
                EXPECT_LE(countDialogs<DialogRestart>(), 1);
                return done();
            },
            seconds);
    }

    engine::GLViewOffscreen* view = nullptr;
    Chooser chooser;
};

TEST_F(ReconnectTest, ADropInTheLobbyReconnectsBehindOneOverlayAndTheLobbyWorksAgain)
{
    launchToLobby();
    const size_t hallEntries = peer.requests("qv.req_presence_hall").size();
    peer.dropConnections(Role::Game);
    ASSERT_TRUE(runWithOneOverlayAtMost([&] { return reconnectOverlay() != nullptr; }, 10)) << "no overlay";
    ASSERT_TRUE(runWithOneOverlayAtMost([&] { return reconnectOverlay() == nullptr; }, 10)) << "overlay stayed";
    EXPECT_EQ(peer.connectionCount(Role::Game), 2);
    EXPECT_EQ(peer.requests("qv.req_presence_hall").size(), hallEntries + 1);
    EXPECT_TRUE(peer.requests("qv.req_re_connect").empty()) << "the hall holds no battle";
    EXPECT_EQ(sceneTag(), SceneMain::TAG_SCENE);

    // The new connection carries the lobby's pushes.
    ASSERT_TRUE(peer.push(Role::Game, "qv.rsp_gain_item"));
    EXPECT_TRUE(runUntil([&] { return countDialogs<DialogShowAwards>() == 1; }, 10)) << "no rewards list";
    // A server restart now ends the run behind its quit box; a later close opens no overlay.
    ASSERT_TRUE(peer.push(Role::Game, "qv.rsp_server_restart"));
    EXPECT_TRUE(runUntil([&] { return PlayerCommManager::getInstance()->isServerRestarting(); }, 10));
    peer.dropConnections(Role::Game);
    runFor(0.5);
    EXPECT_EQ(reconnectOverlay(), nullptr);
    EXPECT_EQ(peer.problems(), std::vector<std::string>{});
}

TEST_F(ReconnectTest, ADropDuringABattleShowsTheOverlayOnTheBattleThenRejoinsAndContinuesIt)
{
    launchToLobby();
    SceneFight* battle = matchPickAndLoad();
    ASSERT_NE(battle, nullptr);
    FightPlayer* before = FightMap::getInstance()->getMyself();
    ASSERT_NE(before, nullptr);

    qvpeer::holdGame(peer, kHeld);
    // The overlay shows on the battle the player is looking at, over everything the battle shows.
    const size_t hallEntries = peer.requests("qv.req_presence_hall").size();
    peer.setHandler("qv.req_presence_hall", {});
    peer.dropConnections(Role::Game);
    ASSERT_TRUE(runUntil([&] { return reconnectOverlay() != nullptr; }, 10)) << "no overlay";
    DialogRestart* overlay = reconnectOverlay();
    EXPECT_EQ(overlay->getParent(), battle) << "on the running battle, not the hidden lobby";
    EXPECT_EQ(dialogs()->getChildByTag(TAG_DIALOG_RECONNECT), nullptr);
    for (engine::Node* child : battle->getChildren())
        EXPECT_LE(child->getLocalZOrder(), overlay->getLocalZOrder()) << "a battle layer above the overlay";
    ASSERT_NE(overlay->getSpinner(), nullptr);
    EXPECT_EQ(testsupport::ScreenCheck::whyNotDrawn(overlay->getSpinner()), "");
    // A second close while it waits opens no second overlay.
    ASSERT_TRUE(runUntil([&] { return peer.requests("qv.req_presence_hall").size() > hallEntries; }, 10));
    EXPECT_FALSE(lobby->onRspSocketClose(nullptr));

    // The road goes on as from the lobby: hall entry, rejoin, the battle continues.
    peer.setHandler("qv.req_presence_hall", qvpeer::answerWith("qv.rsp_presence_hall"));
    ASSERT_TRUE(peer.push(Role::Game, "qv.rsp_presence_hall")) << "the held hall entry's answer";
    ASSERT_TRUE(runUntil([&] { return !peer.requests("qv.req_re_connect").empty(); }, 10)) << "no rejoin asked";
    ASSERT_TRUE(runUntil([&] { return reconnectOverlay() == nullptr; }, 10)) << "overlay stayed";
    runFor(0.3);

    EXPECT_EQ(sceneTag(), SceneFight::TAG_SCENE_FIGHT);
    EXPECT_EQ(director()->getSceneStackSize(), 2u) << "one battle over the lobby";
    EXPECT_EQ(SceneFight::getLive(), battle) << "the same battle continues";
    ASSERT_NE(FightMap::getInstance(), nullptr);
    EXPECT_NE(FightMap::getInstance()->getMyself(), before) << "the fighters were rebuilt";
    EXPECT_EQ(GameManager::getInstance()->getGameUser()->targetServerId, kHeld.appid);
    EXPECT_EQ(peer.problems(), std::vector<std::string>{});
}

TEST_F(ReconnectTest, ADropWithTheTeamChoiceOpenRejoinsIntoTheSameChoiceWhichFollowsTheNextPick)
{
    launchToLobby();
    GamePresenceManager* presence = GamePresenceManager::getInstance();
    presence->modelId = presence->roomId = presence->teamId = 0;
    ASSERT_EQ(presence->onReqMatchGame(61, 77), 1);
    SceneDialogSelectRoleTeam* choice = nullptr;
    ASSERT_TRUE(runUntil(
        [&] {
            choice = dynamic_cast<SceneDialogSelectRoleTeam*>(dialogs()->getChildByTag(TAG_DIALOG_SELECT_ROLE_TEAM));
            return choice != nullptr;
        },
        20))
        << "no team choice";

    // The hall still holds the room, and the rejoin brings its room notice again: the manager builds
    // its seat records anew while the choice stays open.
    qvpeer::holdGame(peer, qvpeer::HeldGame{9412, 61, 51, 77});
    peer.setHandler("qv.req_re_connect", [](qvpeer::PeerExchange& e) {
        e.reply("qv.rsp_re_connect");
        if (google::protobuf::Message* room = e.reply("qv.rsp_chose_room")) qvpeer::setField(room, "modelid", "61");
    });
    peer.dropConnections(Role::Game);
    ASSERT_TRUE(runUntil([&] { return !peer.requests("qv.req_re_connect").empty(); }, 10)) << "no rejoin asked";
    ASSERT_TRUE(runUntil([&] { return reconnectOverlay() == nullptr; }, 10)) << "overlay stayed";
    runFor(0.2);
    ASSERT_EQ(dialogs()->getChildByTag(TAG_DIALOG_SELECT_ROLE_TEAM), choice) << "the open choice goes on";

    // The card the room's other player sits on, found through the record of now.
    int rival = -1;
    for (int seat = 0; seat < SceneDialogSelectRoleTeam::MAX_SEATS; ++seat)
        if (choice->getSeatRecord(seat) && choice->getSeatRecord(seat)->userid == 20002) rival = seat;
    ASSERT_GE(rival, 0) << "the card of player 20002";
    engine::SpriteFrame* picked = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("role1003.png");
    ASSERT_NE(picked, nullptr);
    // The pick is pushed again each test second until it shows: under a sanitizer on a loaded machine
    // the rejoined connection can still be settling when the first push goes out.
    int frames = 0;
    EXPECT_TRUE(runUntil(
        [&] {
            if (frames++ % 60 == 0)
                peer.push(Role::Game, "qv.rsp_chose_spirite", "result: true choseuserid: 20002 spiriteid: 1003");
            engine::Sprite* head = SelectRoleCard::head(choice->getSeatCard(rival));
            return head && head->isFrameDisplayed(picked);
        },
        10))
        << "the mate's card shows the pick";
    EXPECT_EQ(peer.problems(), std::vector<std::string>{});
}

TEST_F(ReconnectTest, AServerRestartDuringABattleShowsItsQuitBoxOnTheBattle)
{
    launchToLobby();
    SceneFight* battle = matchPickAndLoad();
    ASSERT_NE(battle, nullptr);
    auto quitBox = [&]() -> DialogCommon* {
        for (engine::Node* child : battle->getChildren())
            if (auto* box = dynamic_cast<DialogCommon*>(child)) return box;
        return nullptr;
    };
    ASSERT_TRUE(peer.push(Role::Game, "qv.rsp_server_restart"));
    ASSERT_TRUE(runUntil([&] { return quitBox() != nullptr; }, 10)) << "no quit box on the battle";
    EXPECT_EQ(quitBox()->getLocalZOrder(), AboveDialogs::Z);
    EXPECT_EQ(testsupport::ScreenCheck::whyNotDrawn(quitBox()), "");
    // The close that follows a restart opens no overlay.
    peer.dropConnections(Role::Game);
    runFor(0.5);
    EXPECT_EQ(reconnectOverlay(), nullptr);
}

TEST_F(ReconnectTest, ADropDuringABattleTheHallNoLongerHoldsReturnsToTheLobby)
{
    launchToLobby();
    ASSERT_NE(matchPickAndLoad(), nullptr);
    peer.dropConnections(Role::Game);
    ASSERT_TRUE(runUntil([&] { return sceneTag() == SceneMain::TAG_SCENE && !SceneFight::getLive(); }, 15));
    EXPECT_EQ(reconnectOverlay(), nullptr);
    EXPECT_EQ(director()->getSceneStackSize(), 1u);
    EXPECT_TRUE(peer.requests("qv.req_re_connect").empty());
}

TEST_F(ReconnectTest, ARefusedHallEntryEndsAtTheQuitBox)
{
    launchToLobby();
    qvpeer::refuseHallEntry(peer, "The hall is closed");
    peer.dropConnections(Role::Game);
    ASSERT_TRUE(runUntil([&] { return reconnectOverlay() && reconnectOverlay()->getServerDownBox(); }, 10))
        << "no quit box";
    EXPECT_EQ(countDialogs<DialogRestart>(), 1);
    EXPECT_EQ(reconnectOverlay()->getSpinner(), nullptr);

    // The back key closes the box; the overlay, which takes every touch, shows it again.
    for (int press = 0; press < 2; ++press) {
        SCOPED_TRACE(press);
        DialogCommon* before = reconnectOverlay()->getServerDownBox();
        director()->getEventDispatcher()->handleKey(engine::KeyCode::Back, true);
        director()->getEventDispatcher()->handleKey(engine::KeyCode::Back, false);
        runFor(0.1);
        ASSERT_NE(reconnectOverlay(), nullptr);
        DialogCommon* again = reconnectOverlay()->getServerDownBox();
        ASSERT_NE(again, nullptr) << "nothing left to press";
        EXPECT_NE(again, before);
        EXPECT_EQ(again->getParent(), reconnectOverlay());
    }
}

TEST_F(ReconnectTest, ABattleHeldAtLoginIsRejoinedThroughTheRejoinOverlay)
{
    qvpeer::holdGame(peer, kHeld);
    launchToLobby();
    ASSERT_EQ(countDialogs<DialogReconnect>(), 1) << "the rejoin overlay opens with the lobby";
    ASSERT_TRUE(runUntil([&] { return sceneTag() == SceneFight::TAG_SCENE_FIGHT; }, 15)) << "no battle";
    runFor(0.5);
    EXPECT_EQ(director()->getSceneStackSize(), 2u) << "exactly one battle pushed";
    EXPECT_EQ(peer.requests("qv.req_re_connect").size(), 1u);
    EXPECT_EQ(countDialogs<DialogReconnect>(), 0);
    EXPECT_EQ(peer.problems(), std::vector<std::string>{});
}

TEST_F(ReconnectTest, ARefusedRejoinAtLoginLeavesThePlayerInTheLobbyWithAToast)
{
    qvpeer::holdGame(peer, kHeld);
    qvpeer::refuseRejoin(peer, "That battle is over");
    launchToLobby();
    ASSERT_TRUE(runUntil([&] { return !peer.requests("qv.req_re_connect").empty(); }, 10));
    ASSERT_TRUE(runUntil([&] { return countDialogs<DialogReconnect>() == 0; }, 10));
    EXPECT_NE(lobby->getChildByTag(TAG_TOAST), nullptr) << "the refusal's message";
    EXPECT_EQ(sceneTag(), SceneMain::TAG_SCENE);
    EXPECT_EQ(dialogs()->getChildrenCount(), 0u) << "no further dialogs";
    GameUser* user = GameManager::getInstance()->getGameUser();
    EXPECT_EQ(user->targetServerId, user->hallServerId);
}

TEST_F(ReconnectTest, TheLoginRoadLogsInAgainThenReconnectsAndEntersTheHall)
{
    launchToLobby();
    DialogRestart* overlay = dropAndHoldTheHallEntry();
    ASSERT_NE(overlay, nullptr);
    EXPECT_FALSE(overlay->isLoginConnected());
    const size_t logins = peer.requests("qv.req_login").size();
    const size_t hallEntries = peer.requests("qv.req_presence_hall").size();
    const int loginConnections = peer.connectionCount(Role::Login);
    peer.setHandler("qv.req_presence_hall", qvpeer::answerWith("qv.rsp_presence_hall"));

    overlay->onLogin();
    ASSERT_TRUE(runWithOneOverlayAtMost([&] { return reconnectOverlay() == nullptr; }, 10)) << "overlay stayed";
    const std::vector<qvpeer::FrameRecord> sent = peer.requests("qv.req_login");
    ASSERT_EQ(sent.size(), logins + 1) << "logged in again with the stored pair";
    EXPECT_EQ(sent.back().role, Role::Login);
    EXPECT_EQ(peer.connectionCount(Role::Login), loginConnections + 1);
    EXPECT_EQ(peer.connectionCount(Role::Game), 3) << "then a new game connection";
    EXPECT_EQ(peer.requests("qv.req_presence_hall").size(), hallEntries + 1);
    EXPECT_TRUE(GameManager::getInstance()->heartBeat->isActive());
    EXPECT_EQ(sceneTag(), SceneMain::TAG_SCENE);
    EXPECT_EQ(peer.problems(), std::vector<std::string>{});
}

TEST_F(ReconnectTest, TheLoginRoadWaitsOnResultThreeAndEndsAtTheQuitBoxOnARefusal)
{
    launchToLobby();
    DialogRestart* overlay = dropAndHoldTheHallEntry();
    ASSERT_NE(overlay, nullptr);
    const size_t logins = peer.requests("qv.req_login").size();
    const int gameConnections = peer.connectionCount(Role::Game);

    // Result 3 (details to fill in): the overlay waits, with its spinner, on the open login connection.
    peer.setReply("qv.rsp_login", "result: 3\n");
    overlay->onLogin();
    ASSERT_TRUE(runUntil([&] { return peer.requests("qv.req_login").size() == logins + 1; }, 10));
    runFor(0.3);
    ASSERT_EQ(reconnectOverlay(), overlay);
    EXPECT_TRUE(overlay->isLoginConnected());
    EXPECT_EQ(overlay->getServerDownBox(), nullptr);
    EXPECT_NE(overlay->getSpinner(), nullptr);
    EXPECT_EQ(peer.connectionCount(Role::Game), gameConnections) << "no game connection without a login";

    // A refusal: the quit box. The login goes out on the connection that is still open.
    const int loginConnections = peer.connectionCount(Role::Login);
    peer.setReply("qv.rsp_login", "result: 2\ntip: \"Wrong password\"\n");
    overlay->onLogin();
    ASSERT_TRUE(runUntil([&] { return overlay->getServerDownBox() != nullptr; }, 10)) << "no quit box";
    EXPECT_EQ(peer.requests("qv.req_login").size(), logins + 2);
    EXPECT_EQ(peer.connectionCount(Role::Login), loginConnections);
    EXPECT_EQ(countDialogs<DialogRestart>(), 1);
}

}  // namespace
