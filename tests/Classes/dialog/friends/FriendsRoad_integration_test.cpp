// The friends and chat roads as a person takes them, over the loopback peer and its other players:
// buttons pressed where they are drawn, ids and lines typed into the edit boxes.
#include "tests/Classes/app/LobbyRoadFixture.h"
#include "tests/Classes/app/PeerRequests.h"

#include "Widget/DialogCommon.h"
#include "core/GameComm.h"
#include "data/PlayerChatManager.h"
#include "data/PlayerFriendManager.h"
#include "dialog/LobbyIds.h"
#include "dialog/MaskedEditField.h"
#include "dialog/friends/DialogAddFriend.h"
#include "dialog/friends/DialogChat.h"
#include "dialog/friends/DialogNewAddFriend.h"
#include "dialog/friends/DialogWorldMsg.h"
#include "dialog/friends/FriendRow.h"
#include "dialog/friends/SceneDialogFriend.h"
#include "engine/input/EventDispatcher.h"
#include "engine/render/Label.h"
#include "engine/render/Renderer.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/TableView.h"
#include "engine/ui/TableViewCell.h"
#include "engine/ui/TextInput.h"
#include "support/OffscreenView.h"
#include "tests/peer/PeerFields.h"
#include "tests/peer/PeerSocialHandlers.h"

#include <algorithm>
#include <cstdlib>

namespace {

using qvpeer::Role;

// These tests drive the lobby, its friends panel and its two chat panels through real touches and
// typed keys, while a loopback peer answers requests and pushes unasked messages. A test enters
// the lobby, opens a panel with openPanel and then alternates tap or type with runUntil, because
// answers arrive only as the clock runs. What the player did is checked twice: in the nodes on
// screen, and in the requests the peer recorded, counted by sent. Those counts add up over a whole
// test, so expected totals include earlier steps.
class FriendsRoadTest : public LobbyRoadTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first, and a fatal failure inside it returns only from that
        // function, so it has to be asked for here before going on.
        LobbyRoadTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(useSampleResources());
        useOffscreenView("friends-road");
    }

    // The touch goes through the dispatcher at a world point, so position, clipping and visibility
    // decide who gets it. That also lets a test tap where no button should answer. One frame
    // passes between press and release, and a short run afterwards lets the tap's effects happen.
    void tapAt(const engine::Vec2& at)
    {
        engine::EventDispatcher* dispatcher = director()->getEventDispatcher();
        dispatcher->handleTouch(engine::EventTouch::EventCode::Began, 0, at);
        testClock.step(1.0f / 60);
        dispatcher->handleTouch(engine::EventTouch::EventCode::Ended, 0, at);
        runFor(0.05);
    }
    // A tap at the middle of `node` as drawn.
    void tap(engine::Node* node)
    {
        // A failed ASSERT leaves only this helper. The test is marked failed but its caller
        // carries on, so callers still check what they need next.
        ASSERT_NE(node, nullptr);
        const engine::Size s = node->getContentSize();
        // The middle is taken in the node's own space and then converted: a node of 100 by 40 is
        // tapped at its local point (50, 20), wherever its parents have moved it.
        tapAt(node->convertToWorldSpace(engine::Vec2(s.width / 2, s.height / 2)));
    }
    // A tap on the box, what it holds deleted, the text typed, the return key.
    void type(engine::EditBox* box, const std::string& text)
    {
        tap(box);
        // This has to stop the helper before the loop below, which ends only once the box is empty
        // and would spin forever if the deletions went elsewhere.
        ASSERT_TRUE(box->isEditing()) << "the tap did not reach the edit box";
        while (!box->getText().empty()) engine::TextInput::getInstance()->deleteBackward();
        engine::TextInput::getInstance()->insertText(text);
        engine::TextInput::getInstance()->pressReturn();
        runFor(0.05);
    }
    // Finds the first direct child of the dialog layer that is a T. A negative tag accepts any
    // tag, and null means no such dialog is open. The layer keeps the node, so a pointer from here
    // is good only while the dialog stays open.
    template <class T> T* dialog(int tag = -1)
    {
        for (engine::Node* child : lobby->getDialogLayer()->getChildren())
            if (auto* found = dynamic_cast<T*>(child))
                if (tag < 0 || child->getTag() == tag) return found;
        return nullptr;
    }
    // Taps a lobby button and waits up to five seconds for its panel to exist and stop sliding.
    // Waiting for the slide matters because the panel's buttons move with it. After a timeout the
    // result may be null or a panel still in motion.
    template <class Panel> Panel* openPanel(int button)
    {
        engine::Node* item = lobby->getLobbyMenu()->getChildByTag(button);
        // A button outside the main lobby menu is looked for in the other menus directly under the
        // lobby. If several hold the tag, the last one found is used.
        if (!item) {
            for (engine::Node* child : lobby->getChildren())
                if (auto* menu = dynamic_cast<engine::Menu*>(child))
                    if (engine::Node* found = menu->getChildByTag(button)) item = found;
        }
        tap(item);
        Panel* panel = nullptr;
        // EXPECT is used because ASSERT can't be placed in a function that returns a value.
        // Callers therefore assert on the returned pointer.
        EXPECT_TRUE(runUntil(
            [&] {
                panel = dialog<Panel>();
                return panel && panel->getSlide() == SidePanel::Slide::None;
            },
            5));
        return panel;
    }
    // Requests of `type` whose field `path` reads `value`.
    size_t sent(const std::string& type, const std::string& path, const std::string& value)
    {
        return peerrequests::countWhere(peer, type, path, value);
    }
};

// Has to stay equal to the userid written out in the pushed friend message below.
constexpr int kElk = 100004;

TEST_F(FriendsRoadTest, AddAFriendByIdAnswerARequestAndDeleteAFriend)
{
    ASSERT_TRUE(enterLobby(kReturningLoginWithoutNotice));
    auto* panel = openPanel<SceneDialogFriend>(BTN_FRIEND);
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->getRows().empty()) << "a new player has no friends";

    // By id: the friendly player accepts at once.
    tap(panel->getButton(SceneDialogFriend::TAG_ADD_FRIEND));
    // The pop-up is looked up straight after the tap, without a wait, since the short run inside
    // tapAt is enough to open it.
    auto* add = dialog<DialogAddFriend>();
    ASSERT_NE(add, nullptr);
    type(add->getField()->getEditBox(), std::to_string(qvpeer::kFriendlyPlayer));
    EXPECT_EQ(add->getField()->getText(), "100002");
    tap(add->getOkButton());
    // The row comes from the peer's acceptance and not from the button, hence the wait.
    ASSERT_TRUE(runUntil([&] { return panel->findRow(qvpeer::kFriendlyPlayer) != nullptr; }, 5));
    EXPECT_EQ(sent("qv.req_opt_friend", "touserid", "100002"), 1u);
    FriendRow* owl = panel->findRow(qvpeer::kFriendlyPlayer);
    EXPECT_TRUE(owl->getButton(FriendRow::TAG_CHAT)->isVisible());
    EXPECT_EQ(owl->getNick()->getString(), qvpeer::kFriendlyNick);

    // The shy player says no: no row.
    type(add->getField()->getEditBox(), std::to_string(qvpeer::kShyPlayer));
    // The same pop-up serves a second request: it stayed open after the first, and type() cleared
    // the earlier id from its box.
    tap(add->getOkButton());
    ASSERT_TRUE(runUntil([&] { return sent("qv.req_opt_friend", "touserid", "100003") == 1; }, 5));
    // A missing row can't be waited for. Once the request is known to be sent, this leaves time
    // for the refusal to arrive, so that the check below doesn't pass merely by being early.
    runFor(0.3);
    EXPECT_EQ(panel->findRow(qvpeer::kShyPlayer), nullptr);
    tap(add->getCloseButton());
    // From here on the pop-up is gone and the pointer `add` must not be used.
    ASSERT_TRUE(runUntil([&] { return dialog<DialogAddFriend>() == nullptr; }, 2));

    // Someone asks this player; the accept button makes a friend of them.
    ASSERT_TRUE(peer.push(Role::Game, "qv.rsp_opt_friend",
                          "result { result: 0 } opt: 1 friend { userid: 100004 relation: 1 nick: \"Quiet Elk\" "
                          "iconid: 1001 grade: 1 online: 1 }"));
    ASSERT_TRUE(runUntil([&] { return panel->findRow(kElk) != nullptr; }, 5));
    // The accepted friend and the pending request each have a row, which makes two.
    EXPECT_EQ(panel->getRows().size(), 2u);
    tap(panel->findRow(kElk)->getButton(FriendRow::TAG_ACCEPT));
    // The row is looked up afresh at each poll, so the check holds whether the reply refreshes the
    // row or replaces it. A request's row has no chat button, and its appearance marks the change
    // into a friend.
    ASSERT_TRUE(runUntil(
        [&] {
            FriendRow* elk = panel->findRow(kElk);
            return elk && elk->getButton(FriendRow::TAG_CHAT) != nullptr;
        },
        5));
    // The accept button sends opt 3, while the deletion further down sends opt 2. Counting by opt
    // keeps them apart from the two requests made by id.
    EXPECT_EQ(sent("qv.req_opt_friend", "opt", "3"), 1u);

    // Delete, with its confirmation.
    tap(panel->getButton(SceneDialogFriend::TAG_DELETE_MODE));
    ASSERT_TRUE(panel->isDeleteMode());
    tap(panel->findRow(qvpeer::kFriendlyPlayer)->getButton(FriendRow::TAG_DELETE));
    auto* box = dialog<DialogCommon>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(panel->getRows().size(), 2u) << "nothing deleted before the answer";
    // The confirmation is answered by calling its handler directly, with no tap on the box.
    box->onMenuOkClick(nullptr);
    ASSERT_TRUE(runUntil([&] { return panel->findRow(qvpeer::kFriendlyPlayer) == nullptr; }, 5));
    EXPECT_EQ(sent("qv.req_opt_friend", "opt", "2"), 1u);
    // The deletion has to reach the friend service's records as well as the row on screen.
    EXPECT_EQ(PlayerFriendManager::getInstance()->getFriendByUid(qvpeer::kFriendlyPlayer), nullptr);
    EXPECT_EQ(peer.problems(), std::vector<std::string>{});
}

TEST_F(FriendsRoadTest, PrivateMessagesBothWaysWithTheUnreadDot)
{
    // The reply is set before the lobby is entered, so that the friend list already holds this
    // player when it is first asked for. Relation 2 is a friend, which gives the row its chat
    // button.
    peer.setReply("qv.rsp_my_friend", "userid: 10001 friends { userid: 100002 relation: 2 nick: \"Calm Owl\" "
                                      "iconid: 1006 grade: 2 sendgold: 0 online: 1 }");
    ASSERT_TRUE(enterLobby(kReturningLoginWithoutNotice));
    auto* panel = openPanel<SceneDialogFriend>(BTN_FRIEND);
    ASSERT_NE(panel, nullptr);
    FriendRow* owl = panel->findRow(qvpeer::kFriendlyPlayer);
    ASSERT_NE(owl, nullptr);
    engine::MenuItem* chatButton = owl->getButton(FriendRow::TAG_CHAT);
    // Looks for the dot anew at each call, as it is added to and removed from the button. The
    // button pointer itself is kept through the test, so the row must not be rebuilt meanwhile.
    auto dot = [&] { return chatButton->getChildByTag(GameComm::TAG_NOTICE_RED) != nullptr; };
    EXPECT_FALSE(dot());

    ASSERT_TRUE(peer.push(Role::Game, "qv.rsp_chat",
                          "uid: 100002 obj { fromuid: 100002 touid: 10001 msg: \"Are you there?\" }"));
    ASSERT_TRUE(runUntil(dot, 5)) << "the unread dot";

    tap(chatButton);
    DialogChat* chat = nullptr;
    ASSERT_TRUE(runUntil(
        [&] {
            chat = dialog<DialogChat>();
            return chat && chat->getSlide() == SidePanel::Slide::None;
        },
        5));
    // The message arrived before this panel existed, so its item shows that the panel builds from
    // messages already held.
    ASSERT_EQ(chat->getItems().size(), 1u);
    // The dot goes in a later frame than the one that shows the message.
    runFor(0.05);
    EXPECT_FALSE(dot()) << "read once shown";

    type(chat->getEditBox(), "Yes, here");
    tap(chat->getSendButton());
    // Three items: the message that was waiting, the player's own line and the peer's answer to
    // it.
    ASSERT_TRUE(runUntil([&] { return chat->getItems().size() == 3; }, 5)) << "the line and the answer";
    EXPECT_EQ(sent("qv.req_chat", "obj.msg", "Yes, here"), 1u);
    EXPECT_EQ(chat->getEditBox()->getText(), "");
    EXPECT_FALSE(dot()) << "the answer was shown at once";
    EXPECT_EQ(peer.problems(), std::vector<std::string>{});
}

TEST_F(FriendsRoadTest, AWorldLineArrivesIsAnsweredAndItsSenderAskedForFriendship)
{
    ASSERT_TRUE(enterLobby(kReturningLoginWithoutNotice));
    auto* world = openPanel<DialogWorldMsg>(BTN_CHAT_STRIP);
    ASSERT_NE(world, nullptr);
    // World lines may be there already, so later counts are relative to this one.
    const size_t before = world->getItems().size();

    ASSERT_TRUE(peer.push(Role::Game, "qv.rsp_world_chat",
                          "msg { fromuid: 100003 msg: \"Anyone for a match?\" nick: \"Bold Hare\" iconid: 1001 "
                          "grade: 1 type: 0 time: 1700000000 }"));
    ASSERT_TRUE(runUntil([&] { return world->getItems().size() == before + 1; }, 5));
    // Kept now, while it is still the last item; the lines that follow are added after it.
    engine::Node* hare = world->getItems().back();

    type(world->getEditBox(), "Me!");
    tap(world->getSendButton());
    ASSERT_TRUE(runUntil([&] { return world->getItems().size() == before + 2; }, 5)) << "the echoed line";
    EXPECT_EQ(sent("qv.req_world_chat", "msg", "Me!"), 1u);
    // The echoed line carries this player's own id, which tells it apart from the lines of others.
    EXPECT_EQ(DialogWorldMsg::lineOf(world->getItems().back())->fromuid, 10001);
    const float view = world->getTable()->getViewSize().height;
    // With the newest line at the bottom, offset 0 shows the end of a list taller than the view. A
    // shorter list is pushed up against the top instead: a view of 600 and lines of 200 give an
    // offset of 400.
    EXPECT_FLOAT_EQ(world->getTable()->getContentOffset().y, std::max(0.0f, view - world->getTotalHeight()))
        << "the newest line stays in view";

    tap(DialogWorldMsg::headButtonOf(hare));
    auto* confirm = dialog<DialogNewAddFriend>();
    ASSERT_NE(confirm, nullptr);
    // The pop-up must carry the id of the line's sender, not that of whoever wrote last.
    EXPECT_EQ(confirm->getUserId(), qvpeer::kShyPlayer);
    tap(confirm->getSureButton());
    ASSERT_TRUE(runUntil([&] { return sent("qv.req_opt_friend", "touserid", "100003") == 1; }, 5));

    // An invitation line: a tap on it applies to the room.
    ASSERT_TRUE(peer.push(Role::Game, "qv.rsp_world_chat",
                          "msg { fromuid: 100002 msg: \"<reseaon>roomid=42</reseaon>Join us\" nick: \"Calm Owl\" "
                          "iconid: 1006 grade: 2 type: 0 time: 1700000000 }"));
    ASSERT_TRUE(runUntil([&] { return world->getItems().size() == before + 3; }, 5));
    // The room number travels inside the message text, between the tags. The join button has to
    // take 42 out of it for the request checked below.
    tap(DialogWorldMsg::joinButtonOf(world->getItems().back()));
    ASSERT_TRUE(runUntil([&] { return sent("qv.req_apply_invite", "roomid", "42") == 1; }, 5));
}

TEST_F(FriendsRoadTest, AWorldChatHeadScrolledOutOfTheViewAnswersNoTap)
{
    ASSERT_TRUE(enterLobby(kReturningLoginWithoutNotice));
    // Lines the chat service holds before the panel opens, so that their items are built at opening.
    const int held = PlayerChatManager::getInstance()->getWorldMsgCount();
    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE(peer.push(Role::Game, "qv.rsp_world_chat",
                              "msg { fromuid: 100003 msg: \"line " + std::to_string(i) +
                                  "\" nick: \"Bold Hare\" iconid: 1001 grade: 1 type: 0 time: 1700000000 }"));
    // All ten lines must be held before the panel opens, or some items would be built by arrival
    // instead of at opening.
    ASSERT_TRUE(runUntil([&] { return PlayerChatManager::getInstance()->getWorldMsgCount() == held + 10; }, 5));
    auto* world = openPanel<DialogWorldMsg>(BTN_CHAT_STRIP);
    ASSERT_NE(world, nullptr);
    engine::TableView* table = world->getTable();
    const float view = table->getViewSize().height;
    ASSERT_GT(world->getTotalHeight(), view + 200) << "enough lines to scroll";

    // The first player line scrolled up until its head is 10 points above the view, the rest of its
    // item still showing under the title.
    const size_t first = static_cast<size_t>(held);
    engine::Node* item = world->getItems()[first];
    engine::Node* head = DialogWorldMsg::headButtonOf(item);
    ASSERT_NE(head, nullptr);
    float above = 0;
    for (size_t i = 0; i < first; ++i) above += world->getItems()[i]->getContentSize().height;
    // The container's y axis points up, so its total height is the top of the list. With a total
    // of 1000 and 160 of items above, this item's top lies at 840.
    const float itemTop = world->getTotalHeight() - above;
    // Turns the head's height above the item's bottom into a depth below its top: an item of 80
    // with its head at 50 gives 30.
    const float headCentreBelowTop = item->getContentSize().height - head->getPositionY();
    auto scrollTo = [&](float viewTopInContainer) {
        // Places the given container height at the top edge of the view. For a view of 600 and a
        // height of 840 the offset is -240, and -240 + 840 is 600.
        table->setContentOffset(engine::Vec2(0, view - viewTopInContainer));
        runFor(0.05);
    };
    // With the numbers above this is 840 - 30 - 10 = 800, while the head's centre is at 810, ten
    // points past the edge.
    scrollTo(itemTop - headCentreBelowTop - 10);
    // If the item had left the table altogether, the missing answer would prove nothing about
    // clipping.
    ASSERT_NE(item->getParent(), nullptr) << "the item still shows";
    const engine::Vec2 headAt =
        head->convertToWorldSpace(engine::Vec2(head->getContentSize().width / 2, head->getContentSize().height / 2));
    const float viewTop = table->convertToWorldSpace(engine::Vec2(0, view)).y;
    // Confirms the arithmetic in world space before the tap relies on it.
    ASSERT_GT(headAt.y, viewTop) << "the head lies above the view";
    tapAt(headAt);
    EXPECT_EQ(dialog<DialogNewAddFriend>(), nullptr) << "a head out of view answers no tap";

    // Scrolled back into view, the same head answers.
    scrollTo(itemTop);
    // The positive case shows that the earlier silence came from the scroll position and not from
    // a head that can't be tapped.
    tap(head);
    EXPECT_NE(dialog<DialogNewAddFriend>(), nullptr);
}

TEST_F(FriendsRoadTest, ANearbyPlayerAskedOnceHasNoAddButtonAfterTheListIsRedrawn)
{
    ASSERT_TRUE(enterLobby(kReturningLoginWithoutNotice));
    auto* panel = openPanel<SceneDialogFriend>(BTN_FRIEND);
    ASSERT_NE(panel, nullptr);
    // Opens the nearby tab and waits for both players to be listed. After a timeout the table may
    // be null, which addButton accepts.
    auto nearby = [&] {
        tap(panel->getTab(SceneDialogFriend::TAB_NEARBY));
        EXPECT_TRUE(
            runUntil([&] { return panel->getNearbyTable() && panel->getNearbyTable()->getCellCount() == 2; }, 5));
        return panel->getNearbyTable();
    };
    // An add button is tagged with the user id of its player, so the search goes through the cells
    // by that id. Cells that are not built are skipped.
    auto addButton = [&](engine::TableView* table) -> engine::Node* {
        if (!table) return nullptr;
        for (int i = 0; i < table->getCellCount(); ++i)
            if (engine::TableViewCell* cell = table->cellAtIndex(i))
                if (engine::Node* button = testsupport::ScreenCheck::byTag(qvpeer::kShyPlayer, cell)) return button;
        return nullptr;
    };
    engine::Node* add = addButton(nearby());
    ASSERT_NE(add, nullptr);
    // The place is noted before the tap, because the button may be gone once the list is redrawn,
    // and the last tap aims at the same spot.
    const engine::Vec2 at =
        add->convertToWorldSpace(engine::Vec2(add->getContentSize().width / 2, add->getContentSize().height / 2));
    tap(add);
    ASSERT_TRUE(runUntil([&] { return sent("qv.req_opt_friend", "touserid", "100003") == 1; }, 5));

    // The friends tab and back: the nearby list is asked for and drawn again.
    tap(panel->getTab(SceneDialogFriend::TAB_FRIENDS));
    engine::TableView* again = nearby();
    engine::Node* back = addButton(again);
    // Both ways of withholding the button are accepted: not creating it, or hiding it.
    EXPECT_TRUE(back == nullptr || !back->isVisible()) << "no add button for a player already asked";
    tapAt(at);
    // Gives an unwanted second request time to be recorded before the total is checked.
    runFor(0.3);
    EXPECT_EQ(sent("qv.req_opt_friend", "touserid", "100003"), 1u) << "one request only";
}

}  // namespace
