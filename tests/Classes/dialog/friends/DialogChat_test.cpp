// The private chat panel: the conversation's bubbles, what arrives while it is open, the input limit
// and where its slide starts.
#include "dialog/friends/DialogChat.h"

#include "tests/Classes/dialog/friends/SocialTestFixture.h"

#include "Widget/WidgetRichText.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/ScrollView.h"

namespace {

// Opens the private chat with a seeded friend and pushes messages in both directions, then
// inspects the items that the panel builds. Messages pushed before opening come from the stored
// conversation, and those pushed afterwards arrive live; both must end up as items, oldest first.
// A message belongs to the panel only if it is between the player and this friend. The friends
// must be seeded first, because the panel is created from a friend record.
constexpr int kAnn = 100011, kBen = 100012;

class DialogChatTest : public SocialTest {
protected:
    void SetUp() override
    {
        SocialTest::SetUp();
        seedFriends({{kAnn, 2, "Ann", true, false}, {kBen, 2, "Ben", true, false}});
    }
    DialogChat* open(int friendId)
    {
        DialogChat* chat = DialogChat::create(PlayerFriendManager::getInstance()->getFriendByUid(friendId));
        EXPECT_NE(chat, nullptr);
        const engine::Size win = director()->getWinSize();
        // The opener sets the starting point: the panel's left side on the right edge of the
        // window and its middle at half height. The slide begins when the panel is added, so the
        // position must be set before that.
        chat->setPosition(win.width, win.height / 2 - chat->getContentSize().height / 2);
        GameComm::addDialogSceneToMainLayer(chat);
        return chat;
    }
    // Joins the label runs of the bubble's first rich text, passing over runs that are not labels.
    // An item without a bubble or rich text gives an empty string.
    static std::string textOf(engine::Node* item)
    {
        engine::Node* bubble = DialogChat::bubbleOf(item);
        for (engine::Node* child : bubble ? bubble->getChildren() : std::vector<engine::Node*>{})
            if (auto* rich = dynamic_cast<WidgetRichText*>(child)) {
                std::string shown;
                for (engine::Node* run : rich->getChildren())
                    if (auto* label = dynamic_cast<engine::Label*>(run)) shown += label->getString();
                return shown;
            }
        return "";
    }
};

TEST_F(DialogChatTest, SlideStartsOnTheStageFromWhereTheOpenerPutIt)
{
    DialogChat* chat = open(kAnn);
    EXPECT_EQ(chat->getTag(), TAG_DIALOG_PRIVATE_CHAT);
    const engine::Size win = director()->getWinSize();
    EXPECT_EQ(chat->getSlide(), SidePanel::Slide::In);
    // Three frames are too few to finish, so the panel must lie strictly between its start and its
    // resting place. This catches a panel that jumps straight to the end or never moves.
    stepFrames(3, 1.0f / 60);
    EXPECT_LT(chat->getPositionX(), win.width);
    EXPECT_GT(chat->getPositionX(), win.width - DialogChat::PANEL_WIDTH);
    slideDone();
    EXPECT_FLOAT_EQ(chat->getPositionX(), win.width - DialogChat::PANEL_WIDTH);
    EXPECT_FLOAT_EQ(chat->getPositionY(), win.height / 2 - chat->getContentSize().height / 2);
}

TEST_F(DialogChatTest, ShortConversationSitsAtTheTopLongOneOpensAtTheNewest)
{
    pushChat(kAnn, kOwn, "first");
    DialogChat* chat = open(kAnn);
    const float view = chat->getListView()->getViewSize().height;
    const float content = chat->getListContainer()->getContentSize().height;
    ASSERT_LT(content, view);
    // The offset is that of the content's lower edge. Content shorter than the view is lifted by
    // the difference to touch the top: a view of 500 and content of 120, for example, would give
    // 380.
    EXPECT_FLOAT_EQ(chat->getListView()->getContentOffset().y, view - content);
    chat->removeFromParent();

    // The first panel is gone, so these eight lines only go into the stored conversation. With
    // "first" they make nine, enough to overflow the view, and offset 0 then shows the lower end,
    // where the newest line is.
    for (int i = 0; i < 8; ++i) pushChat(i % 2 ? kOwn : kAnn, i % 2 ? kAnn : kOwn, "line " + std::to_string(i));
    chat = open(kAnn);
    ASSERT_GT(chat->getListContainer()->getContentSize().height, view);
    EXPECT_FLOAT_EQ(chat->getListView()->getContentOffset().y, 0);
}

TEST_F(DialogChatTest, BubblesSideMinimumSizeAndPlainText)
{
    pushChat(kOwn, kAnn, "x");
    pushChat(kAnn, kOwn, "{c #ff0000}red{/c}{i head1001}");
    pushChat(kAnn, kOwn, std::string(300, 'w'));
    DialogChat* chat = open(kAnn);
    ASSERT_EQ(chat->getItems().size(), 3u);
    const float width = chat->getListContainer()->getContentSize().width;
    engine::Node* own = DialogChat::bubbleOf(chat->getItems()[0]);
    engine::Node* markup = DialogChat::bubbleOf(chat->getItems()[1]);
    engine::Node* longLine = DialogChat::bubbleOf(chat->getItems()[2]);
    ASSERT_TRUE(own && markup && longLine);
    // The smallest bubble is 100 high and its item 120, which leaves 20 for spacing.
    EXPECT_EQ(own->getContentSize(), engine::Size(110, 100)) << "one character still gets the smallest bubble";
    EXPECT_GT(own->getPositionX(), width / 2) << "the player's own line on the right";
    EXPECT_LT(markup->getPositionX(), width / 2);
    // Markup typed by a player is shown character by character, so a message can neither colour
    // its text nor insert an image.
    EXPECT_EQ(textOf(chat->getItems()[1]), "{c #ff0000}red{/c}{i head1001}");
    // Position plus half the width is the bubble's right side, which must not pass the list's
    // width however long the line is.
    EXPECT_LE(longLine->getPositionX() + longLine->getContentSize().width / 2, width) << "wraps inside the list";
    EXPECT_GT(longLine->getContentSize().height, 100);
    EXPECT_EQ(chat->getItems()[0]->getContentSize().height, 120);
}

TEST_F(DialogChatTest, OnlyThisConversationArrivesAndMessagesAreRead)
{
    DialogChat* chat = open(kAnn);
    pushChat(kBen, kOwn, "from Ben");
    EXPECT_TRUE(chat->getItems().empty());
    // The message from Ben is not lost: it stays unread in his own conversation, while lines from
    // Ann are marked read as they arrive in the open panel.
    EXPECT_EQ(PlayerChatManager::getInstance()->getUnReadMessageCountByTwoUId(kOwn, kBen, false), 1);
    pushChat(kAnn, kOwn, "from Ann");
    pushChat(kOwn, kAnn, "to Ann");
    ASSERT_EQ(chat->getItems().size(), 2u);
    EXPECT_EQ(PlayerChatManager::getInstance()->getUnReadMessageCountByTwoUId(kOwn, kAnn, false), 0);
    EXPECT_GT(chat->getItems()[0]->getPositionY(), chat->getItems()[1]->getPositionY()) << "oldest at the top";

    // A sender who is no longer a friend gives an empty item.
    pushFriend(2, only(kAnn));
    pushChat(kAnn, kOwn, "after the delete");
    ASSERT_EQ(chat->getItems().size(), 3u);
    // The item still counts, which keeps the items in step with the messages, but at height 0 it
    // takes no room in the list.
    EXPECT_EQ(chat->getItems()[2]->getContentSize().height, 0);
}

TEST_F(DialogChatTest, SendingNeedsTextAndTheBoxTakesAHundredCharacters)
{
    DialogChat* chat = open(kAnn);
    takeSounds();
    chat->onClickSend(nullptr);
    EXPECT_EQ(takeSounds(), std::vector<int>{SOUND_CLICK});
    // The limit also holds for text set by code, not only for typed text: of 101 characters, 100
    // remain.
    chat->getEditBox()->setText(std::string(101, 'a'));
    EXPECT_EQ(chat->getEditBox()->getText(), std::string(100, 'a'));
    chat->onClickSend(nullptr);
    EXPECT_EQ(chat->getEditBox()->getText(), "") << "emptied once sent";
}

}  // namespace
