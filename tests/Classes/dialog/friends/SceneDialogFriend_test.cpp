// The friends panel: rows kept in step with the friend service field by field, online friends first,
// the delete mode and its confirmation, the unread dots, the nearby players and the slide.
#include "dialog/friends/SceneDialogFriend.h"

#include "tests/Classes/dialog/friends/SocialTestFixture.h"

#include "support/ScreenCheck.h"

#include "Widget/DialogCommon.h"
#include "dialog/friends/DialogAddFriend.h"
#include "dialog/friends/DialogChat.h"
#include "dialog/friends/FriendRow.h"
#include "engine/render/Label.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/TableView.h"
#include "engine/ui/TableViewCell.h"

#include <algorithm>

namespace {

constexpr int kAnn = 100011, kBen = 100012, kCat = 100013, kDan = 100014;

// These tests run the friends panel against the friend service without a peer. Records are seeded
// first, the panel is opened and its slide finished, then replies are pushed straight in and the
// rows are read back at once. The helpers here reduce the panel to two plain values, the user ids
// from top to bottom and a string of visible buttons, so one comparison covers both layout and
// state. Replies and button calls build on each other within a test, so their order matters.
class SceneDialogFriendTest : public SocialTest {
protected:
    // The slide is run to its end because the panel ignores its buttons and tabs while moving. A
    // test about the slide itself has to call SceneDialogFriend::open directly.
    SceneDialogFriend* open()
    {
        SceneDialogFriend* panel = SceneDialogFriend::open();
        EXPECT_NE(panel, nullptr);
        slideDone();
        return panel;
    }
    // The shown rows' user ids from the top of the list down.
    static std::vector<int> order(SceneDialogFriend* panel)
    {
        std::vector<FriendRow*> rows = panel->getRows();
        // World height is compared, so the result reflects where the rows are drawn and not the
        // order in which the panel stores them.
        auto y = [](FriendRow* row) { return row->convertToWorldSpace(engine::Vec2(0, 0)).y; };
        // A greater y is higher on the screen, so the sort is descending.
        std::stable_sort(rows.begin(), rows.end(), [&](FriendRow* a, FriendRow* b) { return y(a) > y(b); });
        std::vector<int> ids;
        for (FriendRow* row : rows) ids.push_back(row->getUserId());
        return ids;
    }
    // Which of the row's buttons show: chat, gold, delete, accept, refuse.
    static std::string buttons(FriendRow* row)
    {
        std::string shown;
        const std::pair<int, char> tags[] = {{FriendRow::TAG_CHAT, 'c'},
                                             {FriendRow::TAG_GOLD, 'g'},
                                             {FriendRow::TAG_DELETE, 'd'},
                                             {FriendRow::TAG_ACCEPT, 'a'},
                                             {FriendRow::TAG_REFUSE, 'r'}};
        for (const auto& tag : tags) {
            engine::MenuItem* button = row ? row->getButton(tag.first) : nullptr;
            if (button && button->isVisible()) shown += tag.second;
        }
        return shown;
    }
};

TEST_F(SceneDialogFriendTest, OpensOnTheFriendsTabWithOneSoundAndOnlineFriendsFirst)
{
    // Each entry is user id, relation, nick, online and gold sent. Relation 2 is a friend, 1 a
    // pending request and 0 no relation.
    seedFriends({{kAnn, 2, "Ann", false, false},
                 {kBen, 1, "Ben", false, true},
                 {kCat, 2, "Cat", true, true},
                 {kDan, 0, "Dan", true, false}});
    SceneDialogFriend* panel = open();
    EXPECT_EQ(takeSounds(), std::vector<int>{SOUND_BUY});
    EXPECT_EQ(panel->getTag(), TAG_DIALOG_FRIEND);
    EXPECT_EQ(panel->getCurrentTab(), SceneDialogFriend::TAB_FRIENDS);
    // Cat alone is both online and listed, so she leads. Ann and Ben are offline and keep their
    // seeded order.
    EXPECT_EQ(order(panel), (std::vector<int>{kCat, kAnn, kBen})) << "no row for relation 0";
    EXPECT_EQ(buttons(panel->findRow(kAnn)), "cg");
    EXPECT_EQ(buttons(panel->findRow(kCat)), "c") << "gold already sent";
    EXPECT_EQ(buttons(panel->findRow(kBen)), "ar");
    EXPECT_EQ(SceneDialogFriend::open(), panel) << "the open panel is reused";
    slideDone();

    // The other tab and back rebuild the list from the records.
    panel->onClickTab(SceneDialogFriend::TAB_NEARBY);
    EXPECT_TRUE(panel->getRows().empty());
    // The nick changes while no friend rows exist, so the new one can reach the screen only
    // through the stored record.
    qv::obj_friend renamed = only(kAnn);
    renamed.set_nick("Annie");
    pushFriend(1, renamed);
    panel->onClickTab(SceneDialogFriend::TAB_FRIENDS);
    ASSERT_NE(panel->findRow(kAnn), nullptr);
    EXPECT_EQ(panel->findRow(kAnn)->getNick()->getString(), "Annie") << "rebuilt from the records";
}

TEST_F(SceneDialogFriendTest, RepliesChangeOnlyTheirRow)
{
    seedFriends({{kAnn, 2, "Ann", false, false}, {kBen, 1, "Ben", false, true}, {kCat, 2, "Cat", true, true}});
    SceneDialogFriend* panel = open();
    // Kept to compare at the end: the same pointer after several replies shows that the row was
    // updated and not replaced.
    FriendRow* ann = panel->findRow(kAnn);

    // One reply and the order expected after it. The steps are cumulative, each starting from the
    // list the previous one left.
    struct Step {
        const char* what;
        int opt;
        qv::obj_friend entry;
        std::vector<int> order;
    };
    // These replies carry the user id and the one changed field. Fields left unset must keep their
    // recorded values: Ann's later rename says nothing about being online, yet she has to stay
    // among the online rows.
    qv::obj_friend benAccepted = only(kBen);
    benAccepted.set_relation(2);
    qv::obj_friend annOnline = only(kAnn);
    annOnline.set_online(1);
    qv::obj_friend annRenamed = only(kAnn);
    annRenamed.set_nick("Annie");
    qv::obj_friend danAsks = entry({kDan, 1, "Dan", true, true});
    qv::obj_friend danNone = entry({kDan, 0, "Dan", true, true});
    // Ann going online turns Cat, Ann, Ben into Ann, Cat, Ben, since among online rows the list
    // order counts and Ann was listed before Cat. Dan is new and so last in the list, but being
    // online he still comes ahead of Ben.
    const Step steps[] = {
        {"accepting turns the request into a friend", 3, benAccepted, {kCat, kAnn, kBen}},
        {"a friend coming online moves up, online rows in list order", 1, annOnline, {kAnn, kCat, kBen}},
        {"a new request from someone online", 1, danAsks, {kAnn, kCat, kDan, kBen}},
        {"the nick alone", 1, annRenamed, {kAnn, kCat, kDan, kBen}},
        {"refused: the row goes", 4, only(kBen), {kAnn, kCat, kDan}},
        {"relation 0 in an add reply takes the row away", 0, danNone, {kAnn, kCat}},
        {"deleted", 2, only(kCat), {kAnn}},
    };
    for (const Step& step : steps) {
        pushFriend(step.opt, step.entry);
        EXPECT_EQ(order(panel), step.order) << step.what;
    }
    EXPECT_EQ(panel->findRow(kAnn), ann) << "refreshed in place, never rebuilt";
    EXPECT_EQ(ann->getNick()->getString(), "Annie");
    EXPECT_EQ(buttons(ann), "cg");
    // Removing the row is not enough; the record has to go too, or a rebuild would bring Cat back.
    EXPECT_EQ(PlayerFriendManager::getInstance()->getFriendByUid(kCat), nullptr);

    // A successful reply that names no friend has no row to act on. The handler reports false and
    // leaves the list as it was.
    qv::rsp_opt_friend noFriend;
    noFriend.mutable_result()->set_result(0);
    noFriend.set_opt(3);
    EXPECT_FALSE(panel->onRspOptFriend(noFriend));
    EXPECT_EQ(order(panel), std::vector<int>{kAnn});
}

TEST_F(SceneDialogFriendTest, RequestTurnedIntoAFriendGetsGoldAndChatAndDeleteModeSurvivesReplies)
{
    seedFriends({{kAnn, 2, "Ann", false, false}, {kBen, 1, "Ben", false, true}});
    SceneDialogFriend* panel = open();
    // The button toggles the mode. Panel buttons pass 0 as the second argument, where a row's
    // buttons pass the user id of their friend.
    panel->onMenuCallback(SceneDialogFriend::TAG_DELETE_MODE, 0);
    EXPECT_TRUE(panel->isDeleteMode());
    // In delete mode a friend's row and a request's row look alike, with everything but delete
    // hidden.
    EXPECT_EQ(buttons(panel->findRow(kAnn)), "d");
    EXPECT_EQ(buttons(panel->findRow(kBen)), "d");

    qv::obj_friend benAccepted = entry({kBen, 2, "Ben", true, false});
    // Ben's relation changes while his ordinary buttons are hidden. The row has to take in the
    // change without showing them yet.
    pushFriend(3, benAccepted);
    pushFriend(1, entry({kCat, 1, "Cat", false, true}));
    EXPECT_EQ(buttons(panel->findRow(kBen)), "d");
    EXPECT_EQ(buttons(panel->findRow(kCat)), "d") << "built while the mode is on";

    panel->onMenuCallback(SceneDialogFriend::TAG_DELETE_MODE, 0);
    // Leaving the mode shows what the rows learned during it: Ben as a friend with gold unsent,
    // Cat as a request.
    EXPECT_EQ(buttons(panel->findRow(kBen)), "cg") << "accept and refuse became gold and chat";
    EXPECT_EQ(buttons(panel->findRow(kCat)), "ar");
    qv::obj_friend goldSent = only(kBen);
    goldSent.set_sendgold(1);
    pushFriend(5, goldSent);
    EXPECT_EQ(buttons(panel->findRow(kBen)), "c");
    // On and off again: restoring the buttons must follow the gold-sent state and not simply show
    // each one.
    panel->onMenuCallback(SceneDialogFriend::TAG_DELETE_MODE, 0);
    panel->onMenuCallback(SceneDialogFriend::TAG_DELETE_MODE, 0);
    EXPECT_EQ(buttons(panel->findRow(kBen)), "c") << "gold stays hidden out of delete mode";

    // The add button leaves delete mode and opens the add-friend pop-up.
    panel->onMenuCallback(SceneDialogFriend::TAG_DELETE_MODE, 0);
    // Taking the sounds also empties the list, so the next check sees just the sound of the add
    // button.
    takeSounds();
    panel->onMenuCallback(SceneDialogFriend::TAG_ADD_FRIEND, 0);
    EXPECT_EQ(takeSounds(), std::vector<int>{SOUND_ADD_FRIEND});
    EXPECT_FALSE(panel->isDeleteMode());
    EXPECT_NE(topDialog<DialogAddFriend>(), nullptr);
}

TEST_F(SceneDialogFriendTest, DeleteAsksFirstWithTheNickShownAsTyped)
{
    // The nick holds what looks like colour markup, to show that a name is not interpreted inside
    // the question.
    seedFriends({{kAnn, 2, "{c #ff0000}Ann", false, false}});
    SceneDialogFriend* panel = open();
    panel->onMenuCallback(SceneDialogFriend::TAG_DELETE_MODE, 0);
    takeSounds();
    panel->onMenuCallback(FriendRow::TAG_DELETE, kAnn);
    EXPECT_EQ(takeSounds(), std::vector<int>{SOUND_DELETE});
    DialogCommon* box = topDialog<DialogCommon>();
    ASSERT_NE(box, nullptr);
    // Both values carry the friend's id, which is how the answer knows whom to delete once the box
    // is on its own.
    EXPECT_EQ(box->userValue1, kAnn);
    EXPECT_EQ(box->userValue2, kAnn);
    std::string shown;
    // The question is laid out as several labels, so their strings are joined before comparing.
    // The braces must come out as plain characters.
    for (engine::Node* child : box->getTextBlock()->getChildren())
        if (auto* label = dynamic_cast<engine::Label*>(child)) shown += label->getString();
    EXPECT_EQ(shown, "text 63 < {c #ff0000}Ann > ?");
    EXPECT_NE(panel->findRow(kAnn), nullptr) << "nothing goes before the reply";
    // The box outliving the panel still answers.
    panel->removeFromParent();
    // Lets the removal finish, so that the panel is really gone when the answer comes.
    settle();
    DialogCommonResult cancel;
    cancel.button = 2;
    // The handler is static and must not need a living panel. Button 2 is the refusal, and it is
    // still reported as handled.
    EXPECT_TRUE(SceneDialogFriend::onClickSureToDeleteFriend(&cancel));
}

TEST_F(SceneDialogFriendTest, UnreadMessagesPutADotOnTheChatButtonUntilTheChatShowsThem)
{
    seedFriends({{kAnn, 2, "Ann", true, false}, {kBen, 2, "Ben", true, false}});
    SceneDialogFriend* panel = open();
    auto dot = [&](int userId) {
        engine::MenuItem* chat = panel->findRow(userId)->getButton(FriendRow::TAG_CHAT);
        return chat->getChildByTag(GameComm::TAG_NOTICE_RED) != nullptr;
    };
    pushChat(kAnn, kOwn, "hello");
    // The dot follows the message in the next frame, not within the push itself.
    stepFrames(1, 1.0f / 60);
    EXPECT_TRUE(dot(kAnn));
    EXPECT_FALSE(dot(kBen));

    panel->onMenuCallback(FriendRow::TAG_CHAT, kAnn);
    auto* chat = topDialog<DialogChat>();
    ASSERT_NE(chat, nullptr);
    // The message came before the chat opened, and showing it is what marks it as read.
    EXPECT_EQ(chat->getItems().size(), 1u);
    stepFrames(1, 1.0f / 60);
    EXPECT_FALSE(dot(kAnn));
}

TEST_F(SceneDialogFriendTest, NearbyPlayersWhoAreFriendsHaveNoAddButton)
{
    seedFriends({{kAnn, 2, "Ann", true, false}});
    SceneDialogFriend* panel = open();
    panel->onClickTab(SceneDialogFriend::TAB_NEARBY);
    EXPECT_EQ(panel->getNearbyTable()->getCellCount(), 0) << "empty until the reply";
    qv::rsp_near_player near;
    near.set_userid(kOwn);
    // Cells follow the order of the reply: the friend Ann at index 0, the stranger Ben at index 1.
    for (int id : {kAnn, kBen}) {
        qv::obj_near_player* p = near.add_players();
        p->set_userid(id);
        p->set_nick(id == kAnn ? "Ann" : "Ben");
    }
    // The reply is handed to the service directly, so the table is filled on return and no frames
    // have to pass.
    PlayerFriendManager::getInstance()->onRspNearPlayer(near);
    ASSERT_EQ(panel->getNearbyTable()->getCellCount(), 2);
    EXPECT_EQ(panel->getNearPlayers()[1].nick, "Ben");
    engine::TableViewCell* first = panel->getNearbyTable()->cellAtIndex(0);
    engine::TableViewCell* second = panel->getNearbyTable()->cellAtIndex(1);
    // Both cells must exist before the search for buttons, or a missing first cell could be taken
    // for a missing button.
    ASSERT_TRUE(first && second);
    // An add button bears the user id of its player as its tag, so finding nothing under Ann's id
    // means she has none.
    EXPECT_EQ(testsupport::ScreenCheck::byTag(kAnn, first), nullptr);
    auto* add = dynamic_cast<engine::MenuItem*>(testsupport::ScreenCheck::byTag(kBen, second));
    ASSERT_NE(add, nullptr);
    panel->onClickAddFriend(add);
    // The button hides at the press, before any reply, which prevents a second request in the
    // meantime.
    EXPECT_FALSE(add->isVisible());

    // Friend replies while the nearby tab shows change nothing there.
    qv::rsp_opt_friend added;
    added.mutable_result()->set_result(0);
    added.set_opt(0);
    added.mutable_friend_()->set_userid(kBen);
    // True means the reply was taken in, unlike one that names no friend, even though the nearby
    // list doesn't change.
    EXPECT_TRUE(panel->onRspOptFriend(added));
    EXPECT_EQ(panel->getNearbyTable()->getCellCount(), 2);
}

TEST_F(SceneDialogFriendTest, ButtonsAndTabsWaitForTheSlide)
{
    seedFriends({{kAnn, 2, "Ann", true, false}});
    // Opened without the fixture's open(), which would finish the slide; here the panel is still
    // moving.
    SceneDialogFriend* panel = SceneDialogFriend::open();
    // Drops the opening sound, so that the empty list below speaks for the two ignored presses.
    takeSounds();
    panel->onMenuCallback(SceneDialogFriend::TAG_DELETE_MODE, 0);
    panel->onClickTab(SceneDialogFriend::TAB_NEARBY);
    EXPECT_FALSE(panel->isDeleteMode());
    EXPECT_EQ(panel->getCurrentTab(), SceneDialogFriend::TAB_FRIENDS);
    EXPECT_TRUE(takeSounds().empty());
    slideDone();
    const float W = director()->getWinSize().width;
    // At rest the panel's right edge meets the window's: in a window 1280 wide, a panel of 500
    // stands at 780.
    EXPECT_FLOAT_EQ(panel->getPositionX(), W - SceneDialogFriend::PANEL_WIDTH);

    // A tap outside slides it out and removes it; the back key only stops.
    backKey();
    EXPECT_EQ(panel->getParent(), dialogLayer());
    // The point lies near the left edge, outside a panel resting on the right.
    tap(100, 100);
    // Sliding out comes first and removal follows at its end, so both waits are needed before the
    // layer is searched.
    slideDone();
    settle();
    EXPECT_EQ(dialogLayer()->getChildByTag(TAG_DIALOG_FRIEND), nullptr);
}

TEST_F(SceneDialogFriendTest, AListOfThousandsOpensWithAScreenfulOfRowsAndScrollsToItsEnd)
{
    constexpr int kCount = 5000;
    std::vector<Friend> many;
    // Owns the characters behind the c_str() pointers given to the entries. It is filled in a loop
    // of its own, so no growth of the vector moves a string after its pointer was taken.
    std::vector<std::string> nicks;
    nicks.reserve(kCount);
    for (int i = 0; i < kCount; ++i) nicks.push_back("F" + std::to_string(i));
    // Even numbers are online and odd ones offline. The list therefore starts with 200000 and ends
    // with 204999, the last odd one.
    for (int i = 0; i < kCount; ++i)
        many.push_back({200000 + i, 2, nicks[static_cast<size_t>(i)].c_str(), i % 2 == 0, false});
    seedFriends(many);
    SceneDialogFriend* panel = open();
    // The listed count covers the whole list, whereas getRows gives just the rows that currently
    // have a node.
    ASSERT_EQ(panel->getListedCount(), static_cast<size_t>(kCount));
    engine::TableView* list = panel->getListView();
    const size_t onScreen = panel->getRows().size();
    EXPECT_GE(onScreen, 4u);
    EXPECT_LE(panel->getRowNodeCount(), onScreen + 1) << "rows for what shows, not for every friend";
    EXPECT_EQ(order(panel).front(), 200000) << "online friends first";

    // Scrolled through to the last row, a screenful at a time, as a finger would.
    const float view = list->getViewSize().height;
    // The offset is negative at the top of the list and rises to 0 at the bottom. A step is a
    // third of the view, so neighbouring positions overlap and rows are handed on bit by bit: a
    // view of 600 moves by 200.
    for (float y = list->getContentOffset().y; y < 0; y += view / 3) list->setContentOffset(engine::Vec2(0, y));
    // The loop stops before setting an offset of 0 or more, so the exact end is set here.
    list->setContentOffset(engine::Vec2(0, 0));
    EXPECT_EQ(order(panel).back(), 200000 + kCount - 1) << "the last offline friend at the bottom";
    // After passing thousands of friends the number of row nodes has hardly grown, which holds
    // only if rows leaving the view are used again.
    EXPECT_LE(panel->getRowNodeCount(), onScreen + 2);
    // The container is counted as well, so that rows taken out of use don't stay attached to it.
    EXPECT_LE(list->getContainer()->getChildrenCount(), onScreen + 2);
    FriendRow* last = panel->findRow(200000 + kCount - 1);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->getNick()->getString(), "F4999") << "a reused row shows its new friend";

    // A reply about a friend scrolled away: the list goes back to the top, as after every reply, and
    // the row that friend gets shows the new nick.
    qv::obj_friend renamed = only(200000);
    renamed.set_nick("First");
    pushFriend(1, renamed);
    // The minimum offset is the top of the list, where friend 200000 is shown. Without a row in
    // view, findRow would have no node to return.
    list->setContentOffset(list->minContainerOffset());
    ASSERT_NE(panel->findRow(200000), nullptr);
    EXPECT_EQ(panel->findRow(200000)->getNick()->getString(), "First");
}

}  // namespace
