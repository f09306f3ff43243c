// The player's roads through the mailbox and the profile over the loopback peer: read a mail and take
// its attachments, take all, delete one and all, change the head, change the nickname with a rename
// card taken from a mail (and be refused a taken name), change account back to the login scene, and
// the name choice the lobby opens at start for a player who never chose a name.
#include "tests/Classes/app/LobbyRoadFixture.h"

#include "Widget/DialogCommon.h"
#include "Widget/MenuSimple.h"
#include "core/GameComm.h"
#include "data/GameArticleManager.h"
#include "data/GameUser.h"
#include "data/PlayerMailManager.h"
#include "data/PlayerSeasonManager.h"
#include "data/QuorGameObjHead.h"
#include "data/QuorGameObjMail.h"
#include "data/QuorGameObjMyArticle.h"
#include "data/QuorGameObjUser.h"
#include "dialog/LobbyIds.h"
#include "dialog/MaskedEditField.h"
#include "dialog/mail/DialogMailInfo.h"
#include "dialog/mail/SceneDialogMail.h"
#include "dialog/profile/DialogChoseHead.h"
#include "dialog/profile/DialogChoseName.h"
#include "dialog/profile/SceneDialogRole.h"
#include "engine/input/EventDispatcher.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Label.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "scene/HeadItem.h"
#include "scene/SceneLogin.h"
#include "support/OffscreenView.h"
#include "tests/peer/PeerProfileHandlers.h"

#include "msg_head.pb.h"
#include "msg_mail.pb.h"
#include "msg_quorhall.pb.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Plays a returning player through the mailbox and the profile with touches on the real widgets,
// then checks three sides of the result: the requests the peer recorded, the client's own managers
// and user data, and the dialogs and labels on screen. A test first calls enterLobby, which
// launches the application, so a reply it wants to script has to be set before that. Dialogs are
// found through the last child of the lobby's dialog layer, so the order of opening and closing
// decides what a helper returns. Replies arrive while frames run, so a test runs the application
// before it checks their effects.
constexpr int kRenameCard = 840002, kGold = 800001, kStone = 840001;

// Leaves enterLobby to the tests instead of calling it in SetUp, because one of them has to
// replace the hall reply before the launch.
class MailProfileRoadTest : public LobbyRoadTest {
protected:
    void SetUp() override
    {
        LobbyRoadTest::SetUp();
        // A fatal failure in the base SetUp returns from that function alone; without this check
        // the setup would go on with no peer running.
        if (HasFatalFailure()) return;
        ASSERT_TRUE(useSampleResources());
        // The result is not kept: without an offscreen context the tests still run, with nothing
        // drawn, since they read nodes and not pixels.
        useOffscreenView("mail-profile-test");
    }

    // Taps the centre of `node` (world space), as a finger would.
    static void tap(const engine::Node* node)
    {
        const engine::Size s = node->getContentSize();
        const engine::Vec2 at = node->convertToWorldSpace(engine::Vec2(s.width / 2, s.height / 2));
        engine::EventDispatcher* dispatcher = director()->getEventDispatcher();
        dispatcher->handleTouch(engine::EventTouch::EventCode::Began, 0, at);
        dispatcher->handleTouch(engine::EventTouch::EventCode::Ended, 0, at);
    }
    // Null when the layer is empty and also when its last dialog is of another type, so one null
    // check covers both "did not open" and "something else is on top". It reads `lobby`, which
    // must still be alive.
    template <class T> T* top() const
    {
        const auto& children = lobby->getDialogLayer()->getChildren();
        return children.empty() ? nullptr : dynamic_cast<T*>(children.back());
    }
    // The mail-operation requests the peer received, as (opt, index or -1).
    std::vector<std::pair<int, int>> mailOps() const
    {
        std::vector<std::pair<int, int>> out;
        for (const qvpeer::FrameRecord& frame : peer.requests("qv.req_opt_mail")) {
            // A missing index becomes -1, which keeps it apart from a real index 0. In these tests
            // opt 3 takes one mail, 2 deletes one, 4 takes all and 1 deletes all; the last two
            // carry no index.
            qv::req_opt_mail request;
            if (request.ParseFromString(frame.payload))
                out.emplace_back(request.opt(), request.has_index() ? request.index() : -1);
        }
        return out;
    }
    // Zero stands both for an article the player has no entry for and for an entry with a count of
    // zero.
    static int held(int article)
    {
        const QuorGameObjMyArticle* mine = GameArticleManager::getInstance()->getMyArticleById(article);
        return mine ? mine->itemcount : 0;
    }
    static QuorGameObjUser* own() { return GameManager::getInstance()->getGameUser()->getGameUserdata(); }
    // Looks for the mailbox right after the tap with no frame in between, so the button has to
    // open it while the touch is being handled.
    SceneDialogMail* openMailbox()
    {
        tap(lobby->getLobbyMenu()->getChildByTag(BTN_MAIL));
        return top<SceneDialogMail>();
    }
    SceneDialogRole* openProfile()
    {
        tap(lobby->getHeadItem());
        runFor(0.05);
        return top<SceneDialogRole>();
    }
    // `count` is the total of mail replies since the peer started, not the number of new ones: a
    // test's second operation waits for 2. Passing 1 again would succeed at once on the first
    // reply.
    bool waitForMailReplies(size_t count)
    {
        return runUntil(
            [&] {
                int replies = 0;
                for (const qvpeer::FrameRecord& f : peer.frames())
                    if (!f.fromClient && f.typeName == "qv.rsp_opt_mail") ++replies;
                // The reply alone is not enough: the waiting overlay must be gone too, or it would
                // swallow the next tap.
                return static_cast<size_t>(replies) >= count && !GameComm::isExistWaitDialog();
            },
            5);
    }
    // Takes mail 14's attachments (300 gold and a rename card) through the mailbox and its reader.
    void takeTheSeasonRewards()
    {
        // Has to be the first mail operation of a test, because it waits for a reply total of 1.
        SceneDialogMail* box = openMailbox();
        // A failed assertion here leaves this helper but not the test that called it, so a caller
        // that depends on the rewards checks them itself.
        ASSERT_NE(box, nullptr);
        tap(box->getRow(0));
        DialogMailInfo* reader = top<DialogMailInfo>();
        ASSERT_NE(reader, nullptr);
        ASSERT_EQ(reader->getMailIndex(), 14);
        tap(reader->getTakeButton());
        ASSERT_TRUE(waitForMailReplies(1));
        // The reader has closed itself after the take, so the mailbox is the one dialog left to
        // close before the lobby can be tapped again.
        box->onClickClose(nullptr);
        runFor(0.05);
    }
};

// All steps share one session, so the peer's record grows through the test: one operation after
// the take, still one after the repeated take, two after the delete.
TEST_F(MailProfileRoadTest, ReadAMailTakeItsAttachmentsThenDeleteAPlayersMail)
{
    ASSERT_TRUE(enterLobby(kReturningLoginWithoutNotice));
    SceneDialogMail* box = openMailbox();
    ASSERT_NE(box, nullptr) << "the mail button opens the mailbox";
    ASSERT_EQ(box->getListMenu()->getChildrenCount(), 4u);

    tap(box->getRow(0));
    DialogMailInfo* reader = top<DialogMailInfo>();
    ASSERT_NE(reader, nullptr) << "a row opens its mail";
    EXPECT_EQ(reader->getMailIndex(), 14);
    EXPECT_NE(reader->getAttachment(1), nullptr) << "gold and the rename card";
    tap(reader->getTakeButton());
    ASSERT_TRUE(waitForMailReplies(1));
    EXPECT_EQ(mailOps(), (std::vector<std::pair<int, int>>{{3, 14}}));
    EXPECT_EQ(top<SceneDialogMail>(), box) << "the reader closed";
    EXPECT_EQ(held(kRenameCard), 1);
    EXPECT_EQ(held(kGold), 0) << "gold is a balance, not an item held";
    // The mail brings 300 gold, so 1300 means a starting balance of 1000.
    EXPECT_EQ(own()->gold, 1300) << "the pushed balance";
    const QuorGameObjMail* taken = PlayerMailManager::getInstance()->getMailByMailIndex(14);
    ASSERT_NE(taken, nullptr) << "a taken mail stays";
    EXPECT_EQ(taken->items.size(), 0);
    // Compares addresses: the row must carry the very object the manager holds now, not one from
    // before the reply.
    EXPECT_EQ(box->getRow(0)->getUserData(), taken) << "the rows were rebuilt";

    // Taking again from the emptied mail only toasts; nothing more reaches the peer.
    tap(box->getRow(0));
    reader = top<DialogMailInfo>();
    ASSERT_NE(reader, nullptr);
    tap(reader->getTakeButton());
    // A request that must not come cannot be waited for, so the application runs for a fixed time
    // before the count is checked.
    runFor(0.3);
    EXPECT_EQ(mailOps().size(), 1u);
    // Nothing was taken this time, so the reader is still open and has to be closed before the
    // second row is tapped.
    reader->onClickClose(nullptr);
    runFor(0.05);

    // The player's mail (second row) is deleted from its reader.
    tap(box->getRow(1));
    reader = top<DialogMailInfo>();
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->getMailIndex(), 13);
    tap(reader->getDeleteButton());
    ASSERT_TRUE(waitForMailReplies(2));
    EXPECT_EQ(mailOps().back(), std::make_pair(2, 13));
    EXPECT_EQ(PlayerMailManager::getInstance()->getMailByMailIndex(13), nullptr);
    // Four mails less the deleted one; the taken mail still has its row.
    EXPECT_EQ(box->getListMenu()->getChildrenCount(), 3u);
    EXPECT_TRUE(peer.problems().empty());
}

TEST_F(MailProfileRoadTest, TakeAllThenDeleteAll)
{
    ASSERT_TRUE(enterLobby(kReturningLoginWithoutNotice));
    SceneDialogMail* box = openMailbox();
    ASSERT_NE(box, nullptr);
    tap(box->getTakeAllButton());
    ASSERT_TRUE(waitForMailReplies(1));
    // The same balance as after taking mail 14 alone, so the other mails add no gold.
    EXPECT_EQ(own()->gold, 1300) << "the pushed balance";
    EXPECT_EQ(held(kStone), 6 + 5) << "the peer's player holds six";
    EXPECT_EQ(held(kRenameCard), 1);
    PlayerMailManager* mails = PlayerMailManager::getInstance();
    // Taking leaves the mails in the list, and the loop below relies on all four being there,
    // since it dereferences each one.
    ASSERT_EQ(mails->getMailCount(), 4);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(mails->getMailByListIndex(i)->items.size(), 0) << i;

    tap(box->getDeleteAllButton());
    ASSERT_TRUE(waitForMailReplies(2));
    EXPECT_EQ(mailOps(), (std::vector<std::pair<int, int>>{{4, -1}, {1, -1}}));
    EXPECT_EQ(mails->getMailCount(), 0);
    EXPECT_EQ(box->getListMenu()->getChildrenCount(), 0u);
    EXPECT_TRUE(peer.problems().empty());
}

TEST_F(MailProfileRoadTest, ChangeTheHeadThenOkWithTheCurrentHeadSendsNothing)
{
    ASSERT_TRUE(enterLobby(kReturningLoginWithoutNotice));
    SceneDialogRole* role = openProfile();
    ASSERT_NE(role, nullptr) << "the badge opens the profile";
    tap(role->getButton(SceneDialogRole::TAG_CHANGE_HEAD));
    DialogChoseHead* heads = top<DialogChoseHead>();
    ASSERT_NE(heads, nullptr);
    ASSERT_EQ(heads->getCellCount(), 9);
    ASSERT_EQ(heads->getSelectedHead()->headid, 1001);
    tap(heads->getCell(1));
    EXPECT_EQ(heads->getSelectedHead()->headid, 1002);
    tap(heads->getOkButton());
    // Waits for the changed user data and for the overlay to go, because the change button is
    // tapped again below.
    ASSERT_TRUE(runUntil([&] { return own()->icon == 1002 && !GameComm::isExistWaitDialog(); }, 5));
    EXPECT_EQ(peer.requests("qv.req_change_head").size(), 1u);
    engine::SpriteFrame* shown = role->getHeadSprite()->getSpriteFrame();
    engine::SpriteFrame* wanted = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("head1002.png");
    ASSERT_TRUE(shown && wanted);
    // Compares the rectangles within the sheet, which tell the head pictures apart.
    EXPECT_EQ(shown->getRect(), wanted->getRect()) << "the profile shows the new head";

    // Opened a second time, the choice must start from the new head, so that OK without another
    // pick means no change.
    tap(role->getButton(SceneDialogRole::TAG_CHANGE_HEAD));
    heads = top<DialogChoseHead>();
    ASSERT_NE(heads, nullptr);
    EXPECT_EQ(heads->getSelectedHead()->headid, 1002);
    tap(heads->getOkButton());
    runFor(0.3);
    EXPECT_EQ(peer.requests("qv.req_change_head").size(), 1u) << "the current head is not asked for again";
    // OK closes the choice even when it has nothing to send.
    EXPECT_EQ(top<SceneDialogRole>(), role);
    EXPECT_TRUE(peer.problems().empty());
}

TEST_F(MailProfileRoadTest, RenameWithACardFromTheMailboxAfterATakenNameIsRefused)
{
    ASSERT_TRUE(enterLobby(kReturningLoginWithoutNotice));
    takeTheSeasonRewards();
    ASSERT_EQ(held(kRenameCard), 1);
    SceneDialogRole* role = openProfile();
    ASSERT_NE(role, nullptr);

    struct Try {
        std::string name;
        std::string shown;  // the nickname label afterwards
        int cardsLeft;
    };
    // The refused name goes first because a refusal leaves the card: the count stays 1, then the
    // accepted name uses it up and leaves 0. In the other order no card would remain for the
    // second try.
    for (const Try& t : {Try{qvpeer::kTakenNames[0], "Guest", 1}, Try{"Swift", "Swift", 0}}) {
        SCOPED_TRACE(t.name);
        // The peer keeps the requests of earlier rounds, so each round checks for exactly one more
        // than it started with.
        const size_t before = peer.requests("qv.req_change_nick").size();
        tap(role->getButton(SceneDialogRole::TAG_CHANGE_NICK));
        DialogChoseName* names = top<DialogChoseName>();
        ASSERT_NE(names, nullptr);
        names->getField()->setText(t.name);
        tap(names->getOkButton());
        ASSERT_TRUE(runUntil(
            [&] {
                for (const qvpeer::FrameRecord& f : peer.frames())
                    if (!f.fromClient && f.typeName == "qv.rsp_change_nick") return true;
                return false;
            },
            5));
        runFor(0.3);
        ASSERT_EQ(peer.requests("qv.req_change_nick").size(), before + 1);
        EXPECT_EQ(role->getNicknameLabel()->getString(), t.shown);
        EXPECT_EQ(lobby->getHeadItem()->getNameLabel()->getString(), t.shown) << "the badge follows";
        EXPECT_EQ(held(kRenameCard), t.cardsLeft);
        EXPECT_EQ(top<SceneDialogRole>(), role) << "the name choice closed";
    }
    EXPECT_TRUE(peer.problems().empty());
}

TEST_F(MailProfileRoadTest, ChangeAccountGoesBackToTheLoginSceneWithItsDataInPlace)
{
    ASSERT_TRUE(enterLobby(kReturningLoginWithoutNotice));
    SceneDialogRole* role = openProfile();
    ASSERT_NE(role, nullptr);
    tap(role->getButton(SceneDialogRole::TAG_CHANGE_ACCOUNT));
    auto* box = top<DialogCommon>();
    ASSERT_NE(box, nullptr);
    // Calls the OK handler directly instead of tapping the button.
    box->onMenuOkClick(nullptr);
    ASSERT_TRUE(runUntil([&] { return sceneTag() == SceneLogin::TAG_SCENE; }, 5));
    // The lobby goes with its scene, so the fixture's pointer is cleared; top() and the open
    // helpers must not be used from here on.
    lobby = nullptr;
    runFor(0.3);
    auto* login = dynamic_cast<SceneLogin*>(SceneUtil::runningRootLayer());
    ASSERT_NE(login, nullptr);
    EXPECT_TRUE(login->isAccountChoice());
    EXPECT_EQ(app->getMainLayer(), nullptr) << "the lobby is gone";
    // The lobby clears data managers as it goes, and this one has to outlast that.
    EXPECT_TRUE(PlayerSeasonManager::hasInstance()) << "what the login scene made was not cleared behind it";
}

TEST_F(MailProfileRoadTest, ThePlayerWhoNeverChoseANameIsAskedAtStart)
{
    // The nickname equals the user id, which is how a player who never chose a name looks to the
    // client. The reply is set before enterLobby because the hall is entered on the way to the
    // lobby.
    peer.setReply("qv.rsp_presence_hall", R"(result: true
user { userid: 10001 nickname: "10001" gold: 1000 money: 50 gameserverid: 9301 level: 3 }
)");
    ASSERT_TRUE(enterLobby(kReturningLoginWithoutNotice));
    // No tap comes before this: the dialog is already up when enterLobby returns.
    DialogChoseName* names = top<DialogChoseName>();
    ASSERT_NE(names, nullptr) << "the lobby opened the name choice";
    EXPECT_FALSE(names->getName().empty()) << "with a rolled name";

    // Without a rename card OK only explains; the card comes from the mailbox.
    tap(names->getOkButton());
    runFor(0.2);
    EXPECT_TRUE(peer.requests("qv.req_change_nick").empty());
    // OK did not close the choice, so it is closed by hand before the mail button underneath is
    // tapped.
    names->onClickClose(nullptr);
    runFor(0.05);
    takeTheSeasonRewards();

    SceneDialogRole* role = openProfile();
    ASSERT_NE(role, nullptr);
    engine::Node* nick = role->getButton(SceneDialogRole::TAG_CHANGE_NICK);
    EXPECT_NE(nick->getChildByTag(GameComm::TAG_NOTICE_RED), nullptr);
    tap(nick);
    names = top<DialogChoseName>();
    ASSERT_NE(names, nullptr);
    // Read before OK, because the dialog closes once the name is accepted; this newly opened one
    // has its own name, which need not match the first.
    const std::string rolled = names->getName();
    tap(names->getOkButton());
    ASSERT_TRUE(runUntil([&] { return own()->nickname == rolled; }, 5));
    runFor(0.1);
    // The same button node is checked before and after, so the open profile must drop the dot
    // without being opened again.
    EXPECT_EQ(nick->getChildByTag(GameComm::TAG_NOTICE_RED), nullptr) << "a chosen name has no dot";
    EXPECT_TRUE(peer.problems().empty());
}

}  // namespace
