// The road from a found match to the battle through the sprite choice, over the loopback peer, as a
// player takes it: the choice opens when the room is entered, the first sprite is sent as a
// provisional pick, taps on the list and the enter (or lock) button send the later picks, and the
// server's start pushes one battle scene over the lobby. Also the room's time running out with no
// final pick, the team room with its mates' picks, lock, unlock and start countdown, and the
// tutorial's road into the offline battle.
#include "tests/Classes/app/LobbyRoadFixture.h"

#include "Widget/DialogWaiting.h"
#include "Widget/WidgetTimeDown.h"
#include "core/GameDelegate.h"
#include "data/GameFightManager.h"
#include "data/GamePresenceManager.h"
#include "dialog/LobbyIds.h"
#include "dialog/select/SceneDialogSelectRoleSingle.h"
#include "dialog/select/SceneDialogSelectRoleTeam.h"
#include "dialog/select/SelectRoleCard.h"
#include "dialog/select/SelectRoleOpen.h"
#include "engine/input/EventDispatcher.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/ui/MenuItemSprite.h"
#include "fight/SceneFight.h"
#include "support/OffscreenView.h"
#include "support/ScreenCheck.h"
#include "tests/peer/PeerChoiceRoad.h"
#include "tests/peer/PeerMatchHandlers.h"

#include "msg_presentgame.pb.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

using qvpeer::Role;

// Five open sprites with their skills; 1002 and 1003 owned, 1001 free this week.
const char* const kSprites = R"(updatetime: 1700000000
spirites { spiriteid: 1001 name: "Ember" isopen: 1 view: 400 speed: 240 activeskill1: 100101 activeskill2: 100102 }
spirites { spiriteid: 1002 name: "Frost" isopen: 1 view: 400 speed: 240 activeskill1: 200101 activeskill2: 200102 }
spirites { spiriteid: 1003 name: "Gale" isopen: 1 view: 400 speed: 240 activeskill1: 300101 activeskill2: 300102 }
spirites { spiriteid: 1004 name: "Stone" isopen: 1 view: 400 speed: 200 activeskill1: 400101 activeskill2: 400102 }
spirites { spiriteid: 1005 name: "Shade" isopen: 1 view: 400 speed: 260 activeskill1: 500101 activeskill2: 500102 }
)";
const char* const kOwned = R"(userid: 10001
spirites { spiriteid: 1002 star: 2 mastery: 30 }
spirites { spiriteid: 1003 star: 1 mastery: 5 }
)";
const char* const kFree = "userid: 10001\nspirites: 1001\n";

// A room of `seats` members (the player first), `remain` seconds to choose.
std::string roomScript(int remain, int seats)
{
    std::string text = "userid: 10001\nmodelid: 41\nroomid: 51\nremaintime: " + std::to_string(remain) + "\n";
    const char* names[] = {"Guest", "Calm Owl", "Bold Hare", "Quick Cat", "Tall Elk"};
    for (int i = 0; i < seats; ++i)
        text += "info { seatid: " + std::to_string(i) + " userid: " + std::to_string(i == 0 ? 10001 : 20001 + i) +
                " name: \"" + names[i] + "\" }\n";
    return text;
}

// Stands in for the matchmaking overlay: enters the found game and opens the choice of its room.
struct Matchmaking {
    bool onFound(const qv::rsp_notiry_match_success&)
    {
        GamePresenceManager::getInstance()->onReqPresenceGame(qv::req_presence_game_ACTION_ACT_GAME_IN);
        return true;
    }
    bool onRoom(const qv::rsp_chose_room&)
    {
        SelectRoleOpen::openForCurrentRoom();
        return true;
    }
};

struct Pick {
    int sprite;
    bool sure;
    bool operator==(const Pick& o) const { return sprite == o.sprite && sure == o.sure; }
};
std::ostream& operator<<(std::ostream& out, const Pick& p)
{
    return out << p.sprite << (p.sure ? " final" : " provisional");
}

class SpriteChoiceRoadTest : public LobbyRoadTest {
protected:
    void SetUp() override
    {
        GamePresenceManager::removeSelf();
        GameFightManager::removeSelf();
        LobbyRoadTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(useSampleResources());
        useOffscreenView("choice-road");
        peer.setReply("qv.rsp_spirit", kSprites);
        peer.setReply("qv.rsp_my_spirite", kOwned);
        peer.setReply("qv.rsp_free_spirite", kFree);
        peer.setBattleAutoPlay(false);
        ASSERT_TRUE(enterLobby(kReturningLoginWithoutNotice));
        GamePresenceManager* presence = GamePresenceManager::getInstance();
        presence->setNotiryMatchSuccDelegate(MakeDelegate(&matchmaking, &Matchmaking::onFound));
        presence->setChoseRoomDelegate(MakeDelegate(&matchmaking, &Matchmaking::onRoom));
    }
    void TearDown() override
    {
        for (engine::Node* screen : held) screen->release();
        held.clear();
        if (GamePresenceManager::hasInstance()) {
            GamePresenceManager::getInstance()->setNotiryMatchSuccDelegate(nullptr);
            GamePresenceManager::getInstance()->setChoseRoomDelegate(nullptr);
        }
        LobbyRoadTest::TearDown();
        GamePresenceManager::removeSelf();
        GameFightManager::removeSelf();
    }

    void match(int mode, int team)
    {
        GamePresenceManager* presence = GamePresenceManager::getInstance();
        presence->modelId = presence->roomId = presence->teamId = 0;
        ASSERT_EQ(presence->onReqMatchGame(mode, team), 1);
    }
    template <class Screen> Screen* waitForChoice(int tag)
    {
        Screen* found = nullptr;
        runUntil(
            [&] {
                found = dynamic_cast<Screen*>(lobby->getDialogLayer()->getChildByTag(tag));
                return found != nullptr;
            },
            20);
        // The screen closes itself when the battle starts: the test keeps it to read it afterwards.
        if (found) {
            found->retain();
            held.push_back(found);
        }
        return found;
    }
    // The sprite picks the peer received, in order.
    std::vector<Pick> picks() const
    {
        std::vector<Pick> out;
        for (const qvpeer::FrameRecord& record : peer.requests("qv.req_chose_spirite")) {
            qv::req_chose_spirite msg;
            if (msg.ParseFromString(record.payload)) out.push_back({msg.spiriteid(), msg.sure()});
        }
        return out;
    }
    bool waitForPicks(size_t count)
    {
        return runUntil([&] { return picks().size() >= count; }, 10);
    }
    // The last battle start the peer sent.
    qv::rsp_goto_battle lastBattleStart() const
    {
        qv::rsp_goto_battle start;
        for (const qvpeer::FrameRecord& record : peer.frames())
            if (!record.fromClient && record.typeName == "qv.rsp_goto_battle") start.ParseFromString(record.payload);
        return start;
    }
    // A tap where `node` is drawn, handled at once (no frame runs).
    void tap(const engine::Node* node)
    {
        const engine::Rect r = testsupport::ScreenCheck::windowRect(node);
        engine::EventDispatcher* events = director()->getEventDispatcher();
        events->handleTouch(engine::EventTouch::EventCode::Began, 1, engine::Vec2(r.getMidX(), r.getMidY()));
        events->handleTouch(engine::EventTouch::EventCode::Ended, 1, engine::Vec2(r.getMidX(), r.getMidY()));
    }
    bool battleReached()
    {
        return runUntil([&] { return sceneTag() == SceneFight::TAG_SCENE_FIGHT; }, 20);
    }
    static bool headShows(engine::Node* card, int spriteId)
    {
        engine::SpriteFrame* frame =
            engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("role" + std::to_string(spriteId) + ".png");
        engine::Sprite* head = SelectRoleCard::head(card);
        return frame && head && head->isFrameDisplayed(frame);
    }

    Matchmaking matchmaking;
    std::vector<engine::Node*> held;
};

TEST_F(SpriteChoiceRoadTest, SingleMatchPickConfirmAndTheBattleBegins)
{
    match(41, 0);
    auto* choice = waitForChoice<SceneDialogSelectRoleSingle>(TAG_DIALOG_SELECT_ROLE_SINGLE);
    ASSERT_NE(choice, nullptr) << "no sprite choice after the room notice";
    ASSERT_TRUE(waitForPicks(1));
    EXPECT_EQ(picks(), (std::vector<Pick>{{1002, false}})) << "the first owned sprite, picked for the player";

    tap(choice->getListItem(1));
    ASSERT_TRUE(waitForPicks(2));
    EXPECT_EQ(choice->getSelectedSpriteId(), 1003);
    tap(choice->getListItem(4));  // greyed: neither owned nor free
    tap(choice->getEnterButton());
    EXPECT_TRUE(DialogWaiting::getInstance(nullptr, false)->getParent() != nullptr) << "waiting for the start";
    ASSERT_TRUE(battleReached()) << "no battle pushed";
    EXPECT_EQ(picks(), (std::vector<Pick>{{1002, false}, {1003, false}, {1003, true}}));
    EXPECT_EQ(director()->getSceneStackSize(), 2u) << "one battle over the lobby";
    EXPECT_EQ(lobby->getDialogLayer()->getChildByTag(TAG_DIALOG_SELECT_ROLE_SINGLE), nullptr);
    EXPECT_EQ(DialogWaiting::getInstance(nullptr, false)->getParent(), nullptr);
    EXPECT_EQ(lastBattleStart().members(0).objspirite().spiriteid(), 1003);
    EXPECT_TRUE(peer.problems().empty());
}

TEST_F(SpriteChoiceRoadTest, RoomTimeRunsOutAndTheServerStartsWithTheLastPick)
{
    peer.setReply("qv.rsp_chose_room", roomScript(3, 2));
    match(41, 0);
    auto* choice = waitForChoice<SceneDialogSelectRoleSingle>(TAG_DIALOG_SELECT_ROLE_SINGLE);
    ASSERT_NE(choice, nullptr);
    // It starts at the room's 3 seconds; on a loaded machine the first second may be gone already.
    EXPECT_LE(choice->getRoomTimeDown()->getValue(), 3);
    EXPECT_GE(choice->getRoomTimeDown()->getValue(), 2);
    tap(choice->getListItem(2));  // the free sprite
    ASSERT_TRUE(waitForPicks(2));
    // The client's countdown ends on its own; the server's room starts the battle.
    ASSERT_TRUE(battleReached()) << "the room's end never started the battle";
    EXPECT_EQ(picks(), (std::vector<Pick>{{1002, false}, {1001, false}})) << "no final pick was sent";
    EXPECT_EQ(lastBattleStart().members(0).objspirite().spiriteid(), 1001);
    EXPECT_EQ(director()->getSceneStackSize(), 2u);
}

TEST_F(SpriteChoiceRoadTest, TeamRoomMatesPicksLockUnlockAndTheStartCountdown)
{
    peer.setReply("qv.rsp_chose_room", roomScript(30, 3));
    peer.setReply("qv.rsp_wait_goto_battle", "info: 0\nwaittime: 2000\n");
    match(61, 77);
    auto* choice = waitForChoice<SceneDialogSelectRoleTeam>(TAG_DIALOG_SELECT_ROLE_TEAM);
    ASSERT_NE(choice, nullptr) << "no team choice for a team mode";
    for (int seat = 0; seat < 5; ++seat) EXPECT_NE(choice->getSeatCard(seat), nullptr) << "mode 61 has five seats";
    EXPECT_EQ(choice->getSeatRecord(2)->name, "Bold Hare");
    EXPECT_EQ(choice->getSeatRecord(3), nullptr);

    // The own provisional pick shows on the own card once the server echoes it; the mates' picks on theirs.
    ASSERT_TRUE(runUntil([&] { return headShows(choice->getSeatCard(0), 1002); }, 10));
    ASSERT_TRUE(runUntil([&] { return headShows(choice->getSeatCard(2), qvpeer::peerMatePick(2)); }, 10));
    EXPECT_TRUE(headShows(choice->getSeatCard(1), qvpeer::peerMatePick(1)));

    // Lock and unlock while the server holds its answer: the pick goes out final, then not final.
    std::map<std::string, qvpeer::PeerHandler> builtIn;
    qvpeer::addMatchHandlers(builtIn);
    peer.setHandler("qv.req_chose_spirite", {});
    tap(choice->getLockButton());
    EXPECT_FALSE(choice->getLockButton()->isVisible());
    tap(choice->getUnlockButton());
    EXPECT_TRUE(choice->getLockButton()->isVisible());
    ASSERT_TRUE(waitForPicks(3));
    EXPECT_EQ(picks(), (std::vector<Pick>{{1002, false}, {1002, true}, {1002, false}}));

    // The lock the server answers: everybody's choices, the start announcement, then the battle.
    peer.setHandler("qv.req_chose_spirite", builtIn["qv.req_chose_spirite"]);
    tap(choice->getLockButton());
    ASSERT_TRUE(runUntil([&] { return choice->isChoiceLocked(); }, 10)) << "no start announcement";
    EXPECT_FALSE(choice->getLockButton()->isVisible());
    EXPECT_FALSE(choice->getUnlockButton()->isVisible());
    ASSERT_NE(choice->getBattleTimeDown(), nullptr);
    EXPECT_EQ(choice->getBattleTimeDown()->getValue(), 2);
    ASSERT_TRUE(battleReached());
    EXPECT_EQ(director()->getSceneStackSize(), 2u);
    EXPECT_EQ(lobby->getDialogLayer()->getChildByTag(TAG_DIALOG_SELECT_ROLE_TEAM), nullptr);
    EXPECT_EQ(lastBattleStart().info(), 61 + 51 * 256 + 77 * 65536);
    EXPECT_TRUE(peer.problems().empty());
}

TEST_F(SpriteChoiceRoadTest, TeamChoiceCardsFollowPicksAfterASecondRoomNoticeReplacedTheSeats)
{
    peer.setReply("qv.rsp_chose_room", roomScript(30, 3));
    match(61, 77);
    auto* choice = waitForChoice<SceneDialogSelectRoleTeam>(TAG_DIALOG_SELECT_ROLE_TEAM);
    ASSERT_NE(choice, nullptr);
    ASSERT_TRUE(runUntil([&] { return headShows(choice->getSeatCard(2), qvpeer::peerMatePick(2)); }, 10));

    // The room notice again (as a rejoin brings it): the manager's seat records are built anew, the
    // open choice is reused, and the mates' next picks land on the cards built before.
    std::string again = roomScript(25, 3);
    again.replace(again.find("modelid: 41"), 11, "modelid: 61");
    ASSERT_TRUE(peer.push(Role::Game, "qv.rsp_chose_room", again));
    ASSERT_TRUE(runUntil([&] { return GamePresenceManager::getInstance()->remainTime == 25; }, 5));
    runFor(0.1);
    EXPECT_EQ(lobby->getDialogLayer()->getChildByTag(TAG_DIALOG_SELECT_ROLE_TEAM), choice) << "the same choice";
    ASSERT_TRUE(peer.push(Role::Game, "qv.rsp_chose_spirite", "result: true choseuserid: 20003 spiriteid: 1005"));
    ASSERT_TRUE(runUntil([&] { return headShows(choice->getSeatCard(2), 1005); }, 5)) << "the pick report";
    ASSERT_NE(choice->getSeatRecord(2), nullptr);
    EXPECT_EQ(choice->getSeatRecord(2)->name, "Bold Hare");
    EXPECT_EQ(choice->getSeatRecord(2), GamePresenceManager::getInstance()->getTeamChoseInfoByUserId(20003))
        << "the record of now, not the one the card was built with";
}

TEST_F(SpriteChoiceRoadTest, TeamRoomTimeRunsOutIntoTheAnnouncedStart)
{
    peer.setReply("qv.rsp_chose_room", roomScript(1, 2));
    peer.setReply("qv.rsp_wait_goto_battle", "info: 0\nwaittime: 1000\n");
    match(51, 78);
    auto* choice = waitForChoice<SceneDialogSelectRoleTeam>(TAG_DIALOG_SELECT_ROLE_TEAM);
    ASSERT_NE(choice, nullptr);
    EXPECT_EQ(choice->getSeatCard(3), nullptr) << "mode 51 has three seats";
    ASSERT_TRUE(runUntil([&] { return choice->isChoiceLocked(); }, 10));
    ASSERT_TRUE(battleReached());
    EXPECT_EQ(picks(), (std::vector<Pick>{{1002, false}}));
}

TEST_F(SpriteChoiceRoadTest, TutorialPickAndEnterLeadIntoTheOfflineBattle)
{
    auto* choice = static_cast<SceneDialogSelectRoleSingle*>(SelectRoleOpen::openTutorial());
    ASSERT_NE(choice, nullptr);
    choice->retain();
    held.push_back(choice);
    testClock.step(1.0f / 60);
    ASSERT_NE(choice->getGuideMask(), nullptr);
    tap(choice->getFirstItem());
    ASSERT_NE(choice->getGuideMask(), nullptr) << "the enter button's mask";
    tap(choice->getEnterButton());
    ASSERT_TRUE(battleReached());
    ASSERT_NE(SceneFight::getLive(), nullptr);
    EXPECT_TRUE(SceneFight::getLive()->isGuide()) << "the tutorial battle";
    EXPECT_EQ(GameFightManager::getInstance()->mapId, 100);
    for (const Pick& p : picks()) EXPECT_FALSE(p.sure) << "the tutorial sends no final choice";
}

}  // namespace
