// The lobby's reactions while it is shown, over the sample resources: the pushes it hears and what
// each opens or closes, the red dots, the back key, and the reconnect overlay it opens when the game
// connection closes (its time limit on a stepped clock, and a selected server the login never named).
#include "tests/Classes/app/AppTestFixture.h"

#include "Widget/DialogCommon.h"
#include "core/GameComm.h"
#include "data/GameArticleManager.h"
#include "data/GamePresenceManager.h"
#include "data/GameUser.h"
#include "data/PlayerCheckInManager.h"
#include "data/PlayerCommManager.h"
#include "data/PlayerFriendManager.h"
#include "data/PlayerInviteManager.h"
#include "data/PlayerMailManager.h"
#include "data/PlayerSevenDayManager.h"
#include "data/PlayerTaskManager.h"
#include "data/QuorGameObjEnterServer.h"
#include "dialog/LobbyIds.h"
#include "dialog/SheetRefs.h"
#include "dialog/rejoin/DialogRestart.h"
#include "dialog/reward/DialogShowAwards.h"
#include "engine/input/Event.h"
#include "engine/ui/Menu.h"
#include "msg_friend.pb.h"
#include "msg_gainitem.pb.h"
#include "msg_invite.pb.h"
#include "msg_mail.pb.h"
#include "msg_presentgame.pb.h"
#include "msg_serverrestart.pb.h"
#include "msg_seven.pb.h"
#include "msg_task.pb.h"
#include "obj_user.pb.h"
#include "scene/HeadItem.h"
#include "scene/SceneMain.h"
#include "scene/SceneUtil.h"
#include "support/ScreenCheck.h"
#include "tests/Classes/dialog/upstar/UpstarSeed.h"
#include "tests/peer/Peer.h"

#include <functional>
#include <string>
#include <vector>

namespace {

using testsupport::ScreenCheck;

// The records and pushes below name the player by this id, the one SetUp gives GameUser. The
// nickname "10001" in the badge case repeats its digits as text, so the two must change together.
constexpr int kUserId = 10001;

// The seven-day calendar on day 2, whose record has `status`.
void sevenDayToday(int status)
{
    // The week's day index and its one item's are both 2, so that item is the current day and
    // `status` decides the result. The red dot test passes 0 to raise the dot and 1 to lower it.
    qv::rsp_myseven week;
    week.set_userid(kUserId);
    week.set_isfinish(0);
    week.set_dayindex(2);
    qv::obj_seven_item* day = week.add_item();
    day->set_dayindex(2);
    day->set_status(status);
    PlayerSevenDayManager::getInstance()->onRspMySeven(week);
}

// Sprite 1001 owned at star 1; its second star costs 10 stones.
void spriteWithANextStar()
{
    upstarseed::sprites({{1001, 1, 1}});
    // The red dot test probes both sides of this price: 10 stones raise the dot and 9 take it
    // away. A changed cost needs new numbers there too.
    upstarseed::levels({{1001, 2, 1, 10, 0, 10}});
}

// Runs the real lobby scene for a logged-in player. Tests call the managers' reply handlers or
// GameFlowLinks directly, then look at the children of the lobby's dialog layer. `lobby` and
// `dialogs` are borrowed from the running scene and must not be used once it is gone.
class LobbyEventsTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        // These two are process-wide, so they are cleared before the scene is built as well as in
        // TearDown; otherwise an earlier test in the same process could leak into this one.
        SheetRefs::reset();
        GamePresenceManager::removeSelf();
        // A fatal failure here ends SetUp and skips the test body, but TearDown still runs, so it
        // has to cope with a lobby that was never created.
        ASSERT_TRUE(screen.attach()) << "no offscreen GL context";
        SceneUtil::loadStartSheets();
        GameManager::getInstance()->init();
        GameUser* user = GameManager::getInstance()->getGameUser();
        user->userId = kUserId;
        // The user's record goes in before the scene is created, so the lobby starts with a known
        // player. The nickname differs from the id's digits, which keeps the badge's red dot off
        // until its own case raises it.
        qv::obj_user own;
        own.set_userid(kUserId);
        own.set_nickname("Swift Fox");
        own.set_level(3);
        user->setGameUserdata(own);
        director()->runWithScene(SceneMain::createScene());
        // A zero-length step lets the director take up the new scene without advancing the clock;
        // the root layer can be fetched only after that.
        director()->step(0);
        lobby = static_cast<SceneMain*>(SceneUtil::runningRootLayer());
        ASSERT_NE(lobby, nullptr);
        dialogs = lobby->getDialogLayer();
    }
    void TearDown() override
    {
        SheetRefs::reset();
        AppTest::TearDown();
        GamePresenceManager::removeSelf();
        // This runs after every test, including those that never started the peer.
        peer.stop();
    }

public:
    // The game server the reconnect overlay reaches: the peer, answering hall entries as scripted.
    void selectPeerAsGameServer()
    {
        std::string error;
        // The peer starts first because the server record below needs the port it listens on.
        ASSERT_TRUE(peer.start(&error)) << error;
        keepTimeWith(peer);
        GameUser* user = GameManager::getInstance()->getGameUser();
        QuorGameObjEnterServer server;
        server.entersrvid = 12;
        server.enterip = "127.0.0.1";
        server.enterport = peer.port(qvpeer::Role::Game);
        server.servername = "Loopback";
        // The list is emptied so that the peer is its only entry. Its id 12 equals
        // selectedServerId, which is how the overlay finds an address; the server-down test
        // selects 99 to get the opposite.
        user->clearEnterServers();
        user->addEnterServer(server);
        user->selectedServerId = 12;
    }

    // Counts direct children of the dialog layer only, not nodes nested inside a dialog. A count
    // exposes a second copy of a dialog, which a lookup by tag would hide because it returns a
    // single node.
    int count(const std::function<bool(engine::Node*)>& is) const
    {
        int n = 0;
        for (engine::Node* child : dialogs->getChildren())
            if (is(child)) ++n;
        return n;
    }
    int countBoxes() const
    {
        // The cast also matches classes derived from DialogCommon, so any such box on the layer
        // counts.
        return count([](engine::Node* n) { return dynamic_cast<DialogCommon*>(n) != nullptr; });
    }
    // Stands in for an open dialog. A bare node is enough for the closing cases because they
    // identify the dialog by its tag.
    engine::Node* placeholder(int tag)
    {
        engine::Node* node = engine::Node::create();
        dialogs->addChild(node, 0, tag);
        return node;
    }
    // The toast hangs on the lobby itself, not on the dialog layer, so clearing the dialogs does
    // not remove it.
    bool toastShown() const { return lobby->getChildByTag(TAG_TOAST) != nullptr; }

    ScreenCheck screen;
    qvpeer::Peer peer;
    SceneMain* lobby = nullptr;
    engine::Node* dialogs = nullptr;
};

// Builds the reply both team room cases send, with the player as the only member. The cases differ
// just in `memtype`: 1 for the non-captain, kCaptain for the captain.
qv::rsp_teamroom leftRoom(int memtype)
{
    qv::rsp_teamroom room;
    room.set_action(1);
    room.set_roomid(77);
    qv::obj_member_info* me = room.add_members();
    me->set_opt(0);
    me->set_memtype(memtype);
    me->mutable_user()->set_userid(kUserId);
    return room;
}

// One row of the push table: `push` acts, two frames pass, then `check` looks. The lambdas capture
// nothing and reach the fixture through the reference, so the members they use have to be public.
struct PushCase {
    const char* what;
    std::function<void(LobbyEventsTest&)> push;
    std::function<void(LobbyEventsTest&)> check;
};

TEST_F(LobbyEventsTest, EachPushOpensOrClosesWhatItShould)
{
    const PushCase cases[] = {
        {"a non-captain's room is closed: the team room goes and toast 89 shows",
         [](LobbyEventsTest& t) {
             t.placeholder(TAG_DIALOG_TEAM);
             t.placeholder(TAG_DIALOG_INVITE);
             t.placeholder(TAG_DIALOG_MODEL_CHOSE);
             qv::rsp_teamroom room = leftRoom(1);
             PlayerInviteManager::getInstance()->onRspTeamRoom(room);
         },
         [](LobbyEventsTest& t) {
             // An empty layer means all three placeholders were closed, not just the team room.
             EXPECT_EQ(t.dialogs->getChildrenCount(), 0u);
             EXPECT_TRUE(t.toastShown());
         }},
        {"the captain leaves silently",
         [](LobbyEventsTest& t) {
             t.placeholder(TAG_DIALOG_TEAM);
             qv::rsp_teamroom room = leftRoom(PlayerInviteManager::kCaptain);
             PlayerInviteManager::getInstance()->onRspTeamRoom(room);
         },
         [](LobbyEventsTest& t) {
             EXPECT_EQ(t.dialogs->getChildByTag(TAG_DIALOG_TEAM), nullptr);
             EXPECT_FALSE(t.toastShown());
         }},
        {"a refused match points the requests back at the hall",
         [](LobbyEventsTest&) {
             // A value other than the hall's id is put in first, so the check can pass only if the
             // refused match really writes the field.
             GameManager::getInstance()->getGameUser()->targetServerId = 9412;
             qv::rsp_match_game match;
             match.set_result(false);
             GamePresenceManager::getInstance()->onRspMatchGame(match);
         },
         [](LobbyEventsTest&) {
             GameUser* user = GameManager::getInstance()->getGameUser();
             EXPECT_EQ(user->targetServerId, user->hallServerId);
         }},
        {"a found match opens the matchmaking overlay once; a later reply keeps the battle server",
         [](LobbyEventsTest&) {
             qv::rsp_match_game match;
             match.set_result(true);
             GamePresenceManager::getInstance()->onRspMatchGame(match);
             // Set between the two replies: if the second one reset the target, the id check would
             // fail, and if it opened another overlay, the count would be 2.
             GameManager::getInstance()->getGameUser()->targetServerId = 9412;
             GamePresenceManager::getInstance()->onRspMatchGame(match);
         },
         [](LobbyEventsTest& t) {
             EXPECT_EQ(GameManager::getInstance()->getGameUser()->targetServerId, 9412);
             EXPECT_EQ(t.count([](engine::Node* n) { return n->getTag() == TAG_DIALOG_MATCH; }), 1);
         }},
        {"gained items open the rewards list",
         [](LobbyEventsTest&) {
             qv::rsp_gain_item gain;
             gain.set_userid(kUserId);
             qv::obj_itemcnt* item = gain.add_items();
             item->set_itemid(840001);
             item->set_itemcount(3);
             PlayerCommManager::getInstance()->onRspGainItem(gain);
         },
         [](LobbyEventsTest& t) {
             EXPECT_EQ(t.count([](engine::Node* n) { return dynamic_cast<DialogShowAwards*>(n) != nullptr; }), 1);
         }},
        {"two closes in a row open one reconnect overlay",
         [](LobbyEventsTest&) {
             // No frame is stepped between the closes, so the second must already find the overlay
             // that the first opened.
             GameFlowLinks::onGameSocketClose();
             GameFlowLinks::onGameSocketClose();
         },
         [](LobbyEventsTest& t) {
             EXPECT_EQ(t.count([](engine::Node* n) { return dynamic_cast<DialogRestart*>(n) != nullptr; }), 1);
             EXPECT_NE(t.dialogs->getChildByTag(TAG_DIALOG_RECONNECT), nullptr);
         }},
        {"a restart replaces the reconnect overlay by the quit box, and later closes open nothing",
         [](LobbyEventsTest&) {
             // This case stands last because its effect outlives the cleanup: after a restart a
             // close opens nothing, so a reconnect case placed behind it would fail.
             GameFlowLinks::onGameSocketClose();
             qv::rsp_server_restart restart;
             restart.set_userid(kUserId);
             restart.set_serverid(9301);
             PlayerCommManager::getInstance()->onRspServerRestart(restart);
             GameFlowLinks::onGameSocketClose();
         },
         [](LobbyEventsTest& t) {
             EXPECT_EQ(t.dialogs->getChildByTag(TAG_DIALOG_RECONNECT), nullptr);
             EXPECT_EQ(t.countBoxes(), 1);
         }},
    };
    // All rows share one lobby and one set of managers. Only dialogs and the toast are removed
    // between rows, so what a row writes to a manager or GameUser is still there for the next.
    for (const PushCase& c : cases) {
        SCOPED_TRACE(c.what);
        c.push(*this);
        stepFrames(2);
        c.check(*this);
        dialogs->removeAllChildren();
        if (engine::Node* tip = lobby->getChildByTag(TAG_TOAST)) tip->removeFromParent();
    }
}

TEST_F(LobbyEventsTest, ReconnectWithoutTheSelectedServersRecordShowsTheServerDownBox)
{
    GameManager::getInstance()->getGameUser()->selectedServerId = 99;  // not in the (empty) login list
    GameFlowLinks::onGameSocketClose();
    // The overlay is looked up without stepping a frame: it has to open, miss the server's record
    // and show the box within the close call itself.
    auto* overlay = dynamic_cast<DialogRestart*>(dialogs->getChildByTag(TAG_DIALOG_RECONNECT));
    ASSERT_NE(overlay, nullptr);
    EXPECT_NE(overlay->getServerDownBox(), nullptr);
    EXPECT_EQ(overlay->getSpinner(), nullptr);
}

TEST_F(LobbyEventsTest, TheReconnectOverlayGivesUpAfterTwentySeconds)
{
    selectPeerAsGameServer();
    peer.setHandler("qv.req_presence_hall", {});  // the hall never answers
    GameFlowLinks::onGameSocketClose();
    auto* overlay = dynamic_cast<DialogRestart*>(dialogs->getChildByTag(TAG_DIALOG_RECONNECT));
    ASSERT_NE(overlay, nullptr);
    // Waiting for the hall request proves that the overlay reached the server. What ends the
    // attempt later is therefore the time limit and not a failed connection.
    ASSERT_TRUE(runUntil([&] { return !peer.requests("qv.req_presence_hall").empty(); }, 10));
    EXPECT_EQ(overlay->getServerDownBox(), nullptr);
    // With a limit of 20 this is a single frame of 19 seconds, which must leave the spinner
    // turning. The two one-second frames below bring the total to at least 21, past the limit.
    stepFrames(1, DialogRestart::TIME_LIMIT - 1.0f);
    EXPECT_EQ(overlay->getServerDownBox(), nullptr) << "gave up early";
    EXPECT_NE(overlay->getSpinner(), nullptr);
    stepFrames(2, 1.0f);
    EXPECT_NE(overlay->getServerDownBox(), nullptr);
    // Spinner and box exclude each other: the spinner is there while the overlay still tries and
    // gone once the box is up.
    EXPECT_EQ(overlay->getSpinner(), nullptr);
}

TEST_F(LobbyEventsTest, BackKeyAsksToExitOnlyWithoutAnOpenDialog)
{
    lobby->onKeyReleased(engine::KeyCode::Back, nullptr);
    ASSERT_EQ(countBoxes(), 1) << "the exit box";
    lobby->onKeyReleased(engine::KeyCode::Back, nullptr);
    EXPECT_EQ(countBoxes(), 1) << "an open dialog keeps the key from the lobby";
    // The layer is emptied before the other key is tried. With the exit box still open, the open
    // dialog would hold the key back and the check would prove nothing.
    dialogs->removeAllChildren();
    lobby->onKeyReleased(engine::KeyCode::Menu, nullptr);
    EXPECT_EQ(dialogs->getChildrenCount(), 0u) << "other keys do nothing";
}

TEST_F(LobbyEventsTest, RedDotsFollowTheirManagers)
{
    engine::Menu* menu = lobby->getLobbyMenu();
    // Reads the dot as a tagged child of the button. It does not accept a null button, so the loop
    // asserts the pointer before the first call.
    auto dotOn = [](engine::Node* button) { return button->getChildByTag(GameComm::TAG_NOTICE_RED) != nullptr; };
    // `raise` must make the dot appear and `lower` must take it away again. Some rows lower by
    // dropping the whole manager, which discards the data it was given.
    struct DotCase {
        const char* what;
        std::function<void()> raise;
        std::function<void()> lower;
        engine::Node* button;
        engine::Vec2 at;  // from the button's size
    };
    // Buttons are fetched once, before any row runs, so the lobby must keep the same nodes while
    // dots come and go. The badge comes from the lobby itself, not from the menu.
    engine::Node* checkIn = menu->getChildByTag(BTN_CHECK_IN);
    engine::Node* badge = lobby->getHeadItem();
    // Seeded once, ahead of the loop, so that the stones row has only the stone count to change.
    spriteWithANextStar();
    const DotCase cases[] = {
        {"a mail with items",
         [] {
             qv::rsp_mail mails;
             mails.set_userid(kUserId);
             qv::obj_mail* mail = mails.add_mails();
             mail->set_index(1);
             mail->set_opt(0);
             qv::obj_itemcnt* item = mail->add_items();
             item->set_itemid(800001);
             item->set_itemcount(50);
             PlayerMailManager::getInstance()->onRspMail(mails);
         },
         [] { PlayerMailManager::removeSelf(); },
         menu->getChildByTag(BTN_MAIL),
         {-7, -21}},
        {"a friend request",
         [] {
             qv::rsp_my_friend friends;
             friends.set_userid(kUserId);
             qv::obj_friend* request = friends.add_friends();
             request->set_userid(20002);
             request->set_relation(1);
             PlayerFriendManager::getInstance()->onRspMyFriend(friends);
         },
         [] { PlayerFriendManager::removeSelf(); },
         menu->getChildByTag(BTN_FRIEND),
         {-7, -7}},
        {"today's seven-day award open",
         [] { sevenDayToday(0); },
         [] { sevenDayToday(1); },
         menu->getChildByTag(BTN_SEVEN_DAY),
         {-30, -33}},
        {"stones for the next star",
         [] { upstarseed::stones(10); },
         [] { upstarseed::stones(9); },
         menu->getChildByTag(BTN_UPSTAR),
         {-17, -27}},
        {"a task to take",
         [] {
             // This list has a task and no chest, while the next row has a chest and no task. Both
             // light the same button, so each source is proved by itself.
             qv::rsp_my_task tasks;
             tasks.set_userid(kUserId);
             tasks.set_curactive(0);
             qv::obj_task_item* task = tasks.add_objtask();
             task->set_taskid(1);
             task->set_status(1);
             PlayerTaskManager::getInstance()->onRspMyTask(tasks);
         },
         [] { PlayerTaskManager::removeSelf(); },
         menu->getChildByTag(BTN_TASK),
         {-17, -27}},
        {"an activity chest to take",
         [] {
             qv::rsp_my_task tasks;
             tasks.set_userid(kUserId);
             // The activity points equal the chest's value, 40 and 40, so the row sits exactly on
             // the threshold.
             tasks.set_curactive(40);
             qv::obj_task_active_item* chest = tasks.add_objact();
             chest->set_activeid(2);
             chest->set_actvalue(40);
             chest->set_status(1);
             PlayerTaskManager::getInstance()->onRspMyTask(tasks);
         },
         [] { PlayerTaskManager::removeSelf(); },
         menu->getChildByTag(BTN_TASK),
         {-17, -27}},
        {"check-in open",
         [] { PlayerCheckInManager::getInstance()->todayStatus = 0; },
         [] { PlayerCheckInManager::getInstance()->todayStatus = 1; },
         checkIn,
         {-7, -7}},
        {"a name never chosen",
         [] {
             qv::obj_user own;
             own.set_userid(kUserId);
             // The nickname is the user id in digits, which the lobby treats as a name never
             // chosen.
             own.set_nickname("10001");
             GameManager::getInstance()->getGameUser()->setGameUserdata(own);
         },
         [] {
             qv::obj_user own;
             own.set_userid(kUserId);
             own.set_nickname("Swift Fox");
             GameManager::getInstance()->getGameUser()->setGameUserdata(own);
         },
         badge,
         {-40, -21}},
    };
    for (const DotCase& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NE(c.button, nullptr);
        stepFrames(1);
        // The dot must be off before each row starts. This also shows that the row before cleaned
        // up, which matters where two rows share the task button.
        EXPECT_FALSE(dotOn(c.button));
        c.raise();
        stepFrames(1);
        // This has to be fatal, because the position check below dereferences the dot.
        ASSERT_TRUE(dotOn(c.button));
        // The expected position is the button's size plus the row's offset. For a button of 100 by
        // 80 and an offset of {-7, -21}, the dot belongs at (93, 59).
        engine::Size s = c.button->getContentSize();
        EXPECT_EQ(c.button->getChildByTag(GameComm::TAG_NOTICE_RED)->getPosition(),
                  engine::Vec2(s.width + c.at.x, s.height + c.at.y));
        c.lower();
        stepFrames(1);
        EXPECT_FALSE(dotOn(c.button));
    }
}

}  // namespace
