// The world chat panel: the scroll position as lines arrive, head and invitation taps, posting, and
// items that outlive the chat service's lines.
#include "dialog/friends/DialogWorldMsg.h"

#include "tests/Classes/dialog/friends/SocialTestFixture.h"

#include "Widget/WidgetRichText.h"
#include "data/QuorGameObjWorldMsg.h"
#include "dialog/friends/DialogNewAddFriend.h"
#include "engine/render/Label.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/TableView.h"

namespace {

// Follows the world chat panel as lines are pushed into the chat service before and after it
// opens. The panel turns each line into an item, keeps at most MAX_LINES of them and shows them
// through a table that makes cells only for the visible part. Taps are made on the buttons inside
// the items, so they depend on what an item remembers of its line. Most scroll checks use the
// table's offset, where 0 shows the newest line and view height minus total height shows the
// oldest.
constexpr int kAnn = 100011, kBen = 100012;

class DialogWorldMsgTest : public SocialTest {
protected:
    DialogWorldMsg* open()
    {
        DialogWorldMsg* panel = DialogWorldMsg::open();
        EXPECT_NE(panel, nullptr);
        // Lines are not added while the panel slides out, and positions are checked at rest, so
        // each test starts once the slide is over.
        slideDone();
        return panel;
    }
    // A line with several rows of text, so that a few fill the view.
    static std::string tallText() { return std::string(200, 'x'); }
};

TEST_F(DialogWorldMsgTest, NewLinesKeepTheNewestOrTheLinesBeingRead)
{
    DialogWorldMsg* panel = open();
    EXPECT_EQ(panel->getTag(), TAG_DIALOG_WORLD_MSG);
    EXPECT_FLOAT_EQ(panel->getPositionX(), 0);
    engine::TableView* table = panel->getTable();
    const float view = table->getViewSize().height;

    pushWorld(kAnn, "first", "Ann");
    // The total is still smaller than the view, so the offset is positive and pushes the single
    // line up to the top. The loop that follows adds tall lines until the content is higher than
    // the view, where scrolling begins.
    EXPECT_FLOAT_EQ(table->getContentOffset().y, view - panel->getTotalHeight()) << "the first line at the top";
    while (panel->getTotalHeight() <= view) pushWorld(kAnn, tallText(), "Ann");
    EXPECT_FLOAT_EQ(table->getContentOffset().y, 0) << "the newest line in view";
    pushWorld(kBen, tallText(), "Ben");
    EXPECT_FLOAT_EQ(table->getContentOffset().y, 0);

    // Scrolled up to the oldest lines: new ones do not move them.
    const float top = view - panel->getTotalHeight();
    table->setContentOffset(engine::Vec2(0, top));
    pushWorld(kBen, "another", "Ben");
    const float added = panel->getItems().back()->getContentSize().height;
    // New lines are added at the lower end, so the offset must fall by the height of the new line
    // to keep the old ones still. With a view of 400 and a total of 1000 the top is -600; a line
    // of 100 moves it to -700.
    EXPECT_FLOAT_EQ(table->getContentOffset().y, top - added);
}

TEST_F(DialogWorldMsgTest, HeadTaps)
{
    seedFriends({{kAnn, 2, "Ann", true, false}});
    pushWorld(kAnn, "hi", "Ann");
    pushWorld(kBen, "hello", "Ben");
    pushWorld(kOwn, "me", "Me");
    pushWorld(0, "system", "System", 1);
    DialogWorldMsg* panel = open();
    ASSERT_EQ(panel->getItems().size(), 4u);
    // Items follow the order of the pushes: 0 is a friend, 1 a stranger, 2 the player and 3 the
    // system with user id 0.
    auto tapHead = [&](size_t index) {
        engine::Node* item = panel->getItems()[index];
        static_cast<engine::MenuItem*>(DialogWorldMsg::headButtonOf(item))->activate();
    };
    // Counted after opening, so the panel itself is included and any further child would be a
    // dialog opened by a tap.
    const size_t dialogs = dialogLayer()->getChildrenCount();
    tapHead(2);
    tapHead(3);
    EXPECT_EQ(dialogLayer()->getChildrenCount(), dialogs) << "own and system heads do nothing";
    EXPECT_TRUE(toasts().empty());
    tapHead(0);
    EXPECT_EQ(toasts(), std::vector<std::string>{"text 376"}) << "already a friend";
    tapHead(1);
    auto* confirm = topDialog<DialogNewAddFriend>();
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->getUserId(), kBen);
}

TEST_F(DialogWorldMsgTest, InvitationLineAppliesUnlessATeamRoomIsOpen)
{
    pushWorld(kBen, "plain", "Ben");
    pushWorld(kAnn, "<reseaon>roomid=77</reseaon>Join my room", "Ann");
    DialogWorldMsg* panel = open();
    engine::Node* item = panel->getItems().back();
    // The room number is taken from the tagged part in front of the text, and only a line that
    // carries it gets a join button.
    ASSERT_EQ(DialogWorldMsg::lineOf(item)->roomid, 77);
    auto* join = static_cast<engine::MenuItem*>(DialogWorldMsg::joinButtonOf(item));
    ASSERT_NE(join, nullptr);
    EXPECT_EQ(DialogWorldMsg::joinButtonOf(panel->getItems().front()), nullptr) << "no join area on other lines";
    join->activate();
    EXPECT_EQ(toasts(), std::vector<std::string>{"text 91"});

    engine::Node* room = engine::Node::create();
    // The tag on the dialog layer is all that marks a team room as open, so an empty node will do.
    // The same button then adds text 367 and no second text 91, which shows that no new
    // application was made.
    dialogLayer()->addChild(room, 0, TAG_DIALOG_TEAM);
    join->activate();
    EXPECT_EQ(toasts(), (std::vector<std::string>{"text 91", "text 367"}));
}

TEST_F(DialogWorldMsgTest, PostingBlankTextShowsTheHint)
{
    DialogWorldMsg* panel = open();
    // Spaces alone count as blank. Both attempts empty the box and show the hint, so the toast
    // appears twice.
    for (const char* text : {"", "   "}) {
        panel->getEditBox()->setText(text);
        panel->onClickSend(nullptr);
        EXPECT_EQ(panel->getEditBox()->getText(), "");
    }
    EXPECT_EQ(toasts(), (std::vector<std::string>{"text 351", "text 351"}));
    panel->getEditBox()->setText(std::string(120, 'z'));
    EXPECT_EQ(panel->getEditBox()->getText().size(), 100u);
}

TEST_F(DialogWorldMsgTest, ThePanelKeepsTheServicesLinesAndTheirItemsAnswerTaps)
{
    DialogWorldMsg* panel = open();
    for (int i = 0; i < 150; ++i) pushWorld(kAnn + i, "line " + std::to_string(i), "P" + std::to_string(i));
    ASSERT_EQ(panel->getItems().size(), DialogWorldMsg::MAX_LINES) << "the oldest lines went as new ones came";
    EXPECT_EQ(static_cast<size_t>(PlayerChatManager::getInstance()->getWorldMsgCount()), DialogWorldMsg::MAX_LINES);
    engine::Node* oldest = panel->getItems()[0];
    const int first = 150 - static_cast<int>(DialogWorldMsg::MAX_LINES);
    EXPECT_EQ(DialogWorldMsg::lineOf(oldest)->fromuid, kAnn + first);
    float total = 0;
    for (engine::Node* item : panel->getItems()) total += item->getContentSize().height;
    // The running total must lose the height of each dropped item as well as gain that of each new
    // one; otherwise scroll offsets would drift as lines are replaced.
    EXPECT_FLOAT_EQ(panel->getTotalHeight(), total);
    EXPECT_EQ(panel->getTable()->getCellCount(), static_cast<int>(DialogWorldMsg::MAX_LINES));
    EXPECT_LE(panel->getTable()->getContainer()->getChildrenCount(), 12u) << "cells for what shows";

    // The oldest item kept, scrolled into view, answers with what it copied.
    panel->getTable()->setContentOffset(
        engine::Vec2(0, panel->getTable()->getViewSize().height - panel->getTotalHeight()));
    static_cast<engine::MenuItem*>(DialogWorldMsg::headButtonOf(oldest))->activate();
    auto* confirm = topDialog<DialogNewAddFriend>();
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->getUserId(), kAnn + first);
}

TEST_F(DialogWorldMsgTest, OpeningOverALongHistoryShowsItsNewestLines)
{
    qv::rsp_chat_content history;
    history.set_userid(kOwn);
    for (int i = 0; i < 150; ++i) {
        qv::obj_world_msg* line = history.add_msgs();
        line->set_fromuid(kAnn + i);
        line->set_msg("old " + std::to_string(i));
        line->set_nick("P");
        line->set_type(0);
        line->set_time(1700000000);
    }
    PlayerChatManager::getInstance()->onRspChatContent(history);
    // A history that arrives in one reply leaves the service with more lines than the panel may
    // hold, so the panel has to make the cut itself while opening.
    ASSERT_GT(static_cast<size_t>(PlayerChatManager::getInstance()->getWorldMsgCount()), DialogWorldMsg::MAX_LINES);
    DialogWorldMsg* panel = open();
    ASSERT_EQ(panel->getItems().size(), DialogWorldMsg::MAX_LINES);
    // The last sender pushed here was kAnn + 149, so user id 0 shows that the service put a line
    // of its own after the history.
    EXPECT_EQ(DialogWorldMsg::lineOf(panel->getItems().back())->fromuid, 0) << "the service's own last line";
    EXPECT_FLOAT_EQ(panel->getTable()->getContentOffset().y, 0) << "the newest line in view";
}

TEST_F(DialogWorldMsgTest, PlayersMarkupShowsAsTypedTheServersIsApplied)
{
    pushWorld(kAnn, "{c #00ff00}green{/c}", "Ann");
    pushWorld(0, "{c #00ff00}green{/c}", "System", 1);
    DialogWorldMsg* panel = open();
    // Collects the text of all label runs in the bubble. The colour is that of the last run, which
    // is enough here because each line has a single colour.
    auto shown = [](engine::Node* item, engine::Color3B* colour) {
        std::string text;
        for (engine::Node* child : DialogWorldMsg::bubbleOf(item)->getChildren())
            if (auto* rich = dynamic_cast<WidgetRichText*>(child))
                for (engine::Node* run : rich->getChildren())
                    if (auto* label = dynamic_cast<engine::Label*>(run)) {
                        text += label->getString();
                        *colour = label->getColor();
                    }
        return text;
    };
    engine::Color3B colour;
    EXPECT_EQ(shown(panel->getItems()[0], &colour), "{c #00ff00}green{/c}");
    EXPECT_EQ(colour, engine::Color3B(0, 0, 0));
    EXPECT_EQ(shown(panel->getItems()[1], &colour), "green");
    // The same text was pushed twice and differs only in its sender: from a player the braces stay
    // visible in black, from the system #00ff00 becomes the colour (0, 255, 0) and the braces
    // disappear.
    EXPECT_EQ(colour, engine::Color3B(0, 255, 0));
}

TEST_F(DialogWorldMsgTest, NothingIsAddedWhileSlidingOut)
{
    DialogWorldMsg* panel = open();
    const size_t before = panel->getItems().size();
    panel->runExitAction();
    // The panel is still on the layer at this moment, so the item count can be read; it must be
    // read before slideDone, after which the panel removes itself.
    pushWorld(kAnn, "late", "Ann");
    EXPECT_EQ(panel->getItems().size(), before);
    slideDone();
    settle();
    EXPECT_EQ(dialogLayer()->getChildByTag(TAG_DIALOG_WORLD_MSG), nullptr);
}

}  // namespace
