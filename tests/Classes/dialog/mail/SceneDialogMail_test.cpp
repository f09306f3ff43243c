// The mailbox: its rows follow the mailbox, every operation reply rebuilds them from the top with the
// take sound, attachments fill slots from the right, and a row opens the reader again and again.
#include "dialog/mail/SceneDialogMail.h"

#include "tests/Classes/dialog/DialogTestFixture.h"
#include "tests/Classes/dialog/mail/MailSeed.h"

#include "Widget/DialogWaiting.h"
#include "Widget/MenuSimple.h"
#include "dialog/mail/DialogMailInfo.h"
#include "engine/render/Sprite.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/ScrollView.h"

namespace {

using mailseed::Mail;

// Drives the mailbox list through its whole life: rows built from seeded mails, rebuilt on
// operation replies, tapped to open the reader, and closed. The tests fill PlayerMailManager
// before open(), because the box builds its rows from what the manager holds. Replies are handed
// to the manager rather than to the box, so they reach the list only through the listener it
// registered. The helpers read the result back from the row nodes, whose user data points at the
// mail they show.
constexpr int kGold = 800001, kDiamonds = 800002, kStone = 840001, kUnknown = 812345;

class SceneDialogMailTest : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        // kUnknown is left out on purpose; its absence from the article table is what makes it
        // unknown.
        seedArticles({{kGold, "icon_gold"}, {kDiamonds, "icon_diamond"}, {kStone, ""}});
    }
    SceneDialogMail* open()
    {
        SceneDialogMail* box = SceneDialogMail::create();
        EXPECT_NE(box, nullptr);
        GameComm::addDialogSceneToMainLayer(box);
        return box;
    }
    static bool waitingShown() { return DialogWaiting::getInstance(nullptr, false)->getParent() != nullptr; }
    // Walks the rows until getRow() gives null, so the length of the result also shows how many
    // rows exist.
    static std::vector<int> rowIndexes(SceneDialogMail* box)
    {
        std::vector<int> out;
        for (int i = 0; engine::MenuItem* row = box->getRow(i); ++i)
            out.push_back(static_cast<QuorGameObjMail*>(row->getUserData())->index);
        return out;
    }
    // The attachment pictures of a row (sprites beside the row's own picture and title).
    static std::vector<engine::Sprite*> attachments(engine::MenuItem* row)
    {
        std::vector<engine::Sprite*> out;
        // The row's first child is its background, which carries the pictures. The loop below
        // starts at 1 to pass over the row's own picture, and the cast drops the title.
        engine::Node* background = row->getChildren()[0];
        const auto& parts = background->getChildren();
        for (size_t i = 1; i < parts.size(); ++i)
            if (auto* sprite = dynamic_cast<engine::Sprite*>(parts[i])) out.push_back(sprite);
        return out;
    }
};

TEST_F(SceneDialogMailTest, RowsStandHighestIndexFirstFromTheTop)
{
    // Seeded out of order, so the expected 9, 5, 3 can come neither from the order of arrival nor
    // from its reverse.
    mailseed::mailbox({{3, 0, "three", "", {}}, {9, 0, "nine", "", {}}, {5, 20002, "five", "", {}}});
    SceneDialogMail* box = open();
    EXPECT_EQ(rowIndexes(box), (std::vector<int>{9, 5, 3}));
    const float h = 3 * SceneDialogMail::ROW_HEIGHT;
    EXPECT_EQ(box->getListMenu()->getContentSize().height, h);
    // Heights count upwards from the content's bottom: the first row stands 60 below the top edge
    // and the last 60 above the bottom one.
    EXPECT_EQ(box->getRow(0)->getPositionY(), h - 60);
    EXPECT_EQ(box->getRow(2)->getPositionY(), 60);
    // Shown from the top: the content's top at the view's top.
    engine::ScrollView* view = box->getScrollView();
    EXPECT_EQ(view->getContentOffset().y, view->getViewSize().height - h);
}

TEST_F(SceneDialogMailTest, AttachmentsFillSlotsFromTheRightSkippingUnknownArticles)
{
    mailseed::mailbox({{1, 0, "gifts", "", {{kGold, 100}, {kUnknown, 1}, {kDiamonds, 2}, {kStone, 3}}}});
    SceneDialogMail* box = open();
    std::vector<engine::Sprite*> pictures = attachments(box->getRow(0));
    ASSERT_EQ(pictures.size(), 3u) << "the unknown article takes no slot";
    const float right = box->getListMenu()->getContentSize().width - 20;
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        // The drawn width, after scaling. Slots are aligned by their right edges, 100 apart, so
        // the centre lies half a width further left: a picture drawn 80 wide in slot 2 is centred
        // at right - 240.
        const float w = pictures[k]->getContentSize().width * pictures[k]->getScale();
        EXPECT_FLOAT_EQ(pictures[k]->getPositionX(), right - k * 100 - w / 2);
        EXPECT_FLOAT_EQ(pictures[k]->getPositionY(), SceneDialogMail::ROW_BACKGROUND_HEIGHT / 2);
    }
}

TEST_F(SceneDialogMailTest, EveryReplyRebuildsFromTheMailboxFromTheTopWithTheTakeSound)
{
    std::vector<Mail> mails;
    for (int i = 1; i <= 6; ++i) mails.push_back({i, 0, "mail " + std::to_string(i), "", {{kGold, i}}});
    mailseed::mailbox(mails);
    SceneDialogMail* box = open();
    engine::ScrollView* view = box->getScrollView();
    // Offset 0 shows the bottom of the list, so a rebuild that kept the old scroll position would
    // be noticed.
    view->setContentOffset(engine::Vec2(0, 0));  // scrolled down to the last rows

    struct Case {
        const char* name;
        int opt;
        int index;
        std::vector<int> rows;
        bool topHasAttachments;
    };
    // The cases build on one another. Deleting 4 leaves five rows; taking from 6 keeps its row but
    // empties it, so the top shows no attachments; removing 6 then brings up 5, which still has
    // its gold.
    const Case cases[] = {
        {"one mail deleted", 2, 4, {6, 5, 3, 2, 1}, true},
        {"one mail taken (kept, emptied)", 3, 6, {6, 5, 3, 2, 1}, false},
        {"a delete-all reply (its mails go)", 1, 6, {5, 3, 2, 1}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Raised by hand, as no request was sent, so that the reply has a waiting block to take
        // down.
        DialogWaiting::show();
        takeSounds();
        qv::rsp_opt_mail reply;
        reply.mutable_res()->set_result(0);
        // The entry comes without items. For the taken mail this is what empties the row; in the
        // two deleting cases the row goes altogether.
        Mail changed{c.index, 0, "changed", "", {}};
        *reply.add_mails() = mailseed::toEntry(changed, c.opt);
        PlayerMailManager::getInstance()->onRspOptMail(reply);
        EXPECT_EQ(takeSounds(), std::vector<int>{SOUND_TAKE});
        EXPECT_FALSE(waitingShown());
        EXPECT_EQ(rowIndexes(box), c.rows);
        EXPECT_EQ(!attachments(box->getRow(0)).empty(), c.topHasAttachments);
        const float h = static_cast<float>(c.rows.size()) * SceneDialogMail::ROW_HEIGHT;
        EXPECT_EQ(view->getContentOffset().y, view->getViewSize().height - h);
        view->setContentOffset(engine::Vec2(0, 0));
    }
}

TEST_F(SceneDialogMailTest, ARowOpensTheReaderAgainAfterItClosed)
{
    mailseed::mailbox({{7, 0, "seven", "hello", {}}});
    SceneDialogMail* box = open();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // A point inside the row is turned into world coordinates, so the tap travels the real
        // touch path instead of calling the row's handler.
        const engine::Vec2 at = box->getRow(0)->convertToWorldSpace(engine::Vec2(60, 60));
        tap(at.x, at.y);
        // The box and one reader. In the second round the count also shows that the first reader
        // has left.
        ASSERT_EQ(dialogLayer()->getChildrenCount(), 2u);
        auto* reader = dynamic_cast<DialogMailInfo*>(dialogLayer()->getChildren().back());
        ASSERT_NE(reader, nullptr);
        EXPECT_EQ(reader->getMailIndex(), 7);
        reader->onClickClose(nullptr);
        settle();
    }
}

TEST_F(SceneDialogMailTest, TheListenerGoesWithTheBox)
{
    mailseed::mailbox({{1, 0, "one", "", {}}});
    SceneDialogMail* box = open();
    box->onClickClose(nullptr);
    settle();
    qv::rsp_opt_mail reply;
    reply.mutable_res()->set_result(0);
    // Empties the record of whatever closing the box played. An open box answers a reply with the
    // take sound, so silence after this shows that the listener is gone.
    takeSounds();
    PlayerMailManager::getInstance()->onRspOptMail(reply);
    EXPECT_TRUE(takeSounds().empty()) << "a closed box hears nothing";
}

}  // namespace
