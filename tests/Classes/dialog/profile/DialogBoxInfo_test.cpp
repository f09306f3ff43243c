// The box contents: the counts it shows, the gap of an unknown entry, and how it closes.
#include "dialog/profile/DialogBoxInfo.h"

#include "tests/Classes/dialog/DialogTestFixture.h"

#include "dialog/ArticleIcon.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "obj_articles.pb.h"
#include "support/ScreenCheck.h"

namespace {

// Opens the box contents on articles made up by the tests and reads back slots, parent, sounds and
// log lines. seedBox serializes a list of entries into the box article's extdata and passes it to
// GameArticleManager as a server reply; open then builds the pop-up from the article id alone and
// puts it on the dialog layer. The articles therefore have to be seeded before open is called.
class DialogBoxInfoTest : public DialogTest {
protected:
    // A box of class `boxClass` (88 fixed, 89 random) holding gold (max 300), an unknown article and
    // diamonds (max 5).
    static int seedBox(int boxClass)
    {
        qv::obj_articles_box contents;
        // 812345 goes into the contents but is left out of the article reply below, which makes it
        // the unknown entry, in the middle at index 1.
        for (int id : {800001, 812345, 800002}) {
            qv::obj_articles_boxitem* item = contents.add_items();
            item->set_articleid(id);
            item->set_mincount(1);
            // The minimum is 1 for each entry, so a label reading x300 or x5 has to come from the
            // maximum.
            item->set_maxcount(id == 800001 ? 300 : 5);
            item->set_rate(50);
        }
        // The class forms the leading digits of the id: 88 gives 880001 and 89 gives 890001.
        const int boxId = boxClass * 10000 + 1;
        qv::rsp_articles reply;
        reply.set_userid(10001);
        for (int id : {800001, 800002, boxId}) {
            qv::obj_articles* a = reply.add_articles();
            a->set_articlesid(id);
            a->set_name("article");
            a->set_icon("icon");
            if (id == boxId) a->set_extdata(contents.SerializeAsString());
        }
        GameArticleManager::getInstance()->onRspArticles(reply);
        return boxId;
    }
    DialogBoxInfo* open(int id)
    {
        DialogBoxInfo* box = DialogBoxInfo::create(id);
        // An ASSERT macro returns without a value and so cannot stand in a function that returns
        // the box; the tests get the pointer back even after a failure here.
        EXPECT_NE(box, nullptr);
        GameComm::addDialogSceneToMainLayer(box);
        return box;
    }
};

TEST_F(DialogBoxInfoTest, FixedAndRandomBoxesShowEachEntrysMaximumInItsOwnSlot)
{
    for (int boxClass : {88, 89}) {
        SCOPED_TRACE(boxClass);
        DialogBoxInfo* box = open(seedBox(boxClass));
        ASSERT_NE(box->getSlot(0), nullptr);
        // The unknown entry leaves its index empty and the diamonds stay at index 2, so a slot
        // index is the entry's place in the contents and not a count of the entries drawn.
        EXPECT_EQ(box->getSlot(1), nullptr);
        ASSERT_NE(box->getSlot(2), nullptr);
        EXPECT_EQ(static_cast<ArticleIcon*>(box->getSlot(0))->getCountLabel()->getString(), "x300");
        EXPECT_EQ(static_cast<ArticleIcon*>(box->getSlot(2))->getCountLabel()->getString(), "x5");
        box->removeFromParent();
        settle();
    }
}

// The picture's left edge is 90 + (index + 0.5) * 280 / count - pictureWidth / 2. For index 2 of 3
// with a picture 40 wide that is 90 + 46.67 + 186.67 - 20 = 303.33.
TEST_F(DialogBoxInfoTest, SlotsCountTheGapAndShiftByHalfThePicture)
{
    struct Case {
        int index, count;
        float pictureWidth, x;
    };
    // Inner frame 430 wide: slots of (430 - 150) / n.
    const Case cases[] = {
        {0, 1, 50, 90 + 140 - 25}, {0, 3, 50, 90 + 280.0f / 6 - 25}, {2, 3, 40, 90 + 280.0f / 6 + 2 * 280.0f / 3 - 20}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(DialogBoxInfo::slotX(c.index, c.count, 430, c.pictureWidth), c.x) << c.index << "/" << c.count;
}

TEST_F(DialogBoxInfoTest, CloseButtonSoundsTapOutsideIsSilentTapInsideKeeps)
{
    const int id = seedBox(88);
    DialogBoxInfo* box = open(id);
    const engine::Size win = director()->getWinSize();
    tap(win.width / 2, win.height / 2);
    EXPECT_EQ(box->getParent(), dialogLayer());
    tap(5, 5);
    EXPECT_EQ(box->getParent(), nullptr);
    // Covers both taps above, the one in the middle that keeps the box and the one in the corner
    // that closes it.
    EXPECT_TRUE(takeSounds().empty());

    DialogBoxInfo* again = open(id);
    // The close button has no getter, so it is taken as the first item of a menu lying directly on
    // the panel. With several menus there the last one would win.
    engine::MenuItem* close = nullptr;
    for (engine::Node* child : again->getPanel()->getChildren())
        if (auto* menu = dynamic_cast<engine::Menu*>(child))
            close = static_cast<engine::MenuItem*>(menu->getChildren()[0]);
    ASSERT_NE(close, nullptr);
    close->activate();
    EXPECT_EQ(again->getParent(), nullptr);
    EXPECT_EQ(takeSounds(), std::vector<int>{SOUND_CLOSE});
}

TEST_F(DialogBoxInfoTest, AnEmptyOrUnknownBoxStillOpens)
{
    // This article is known but carries no extdata: the upper box is still built, with no slots in
    // it. The unknown id further down gets a pop-up too, but without an upper box and with one log
    // line.
    seedArticles({{880002, "icon"}});
    DialogBoxInfo* empty = open(880002);
    EXPECT_NE(empty->getUpperBox(), nullptr);
    EXPECT_EQ(empty->getSlot(0), nullptr);
    testsupport::LogCapture log;
    DialogBoxInfo* unknown = open(889999);
    EXPECT_EQ(unknown->getUpperBox(), nullptr);
    EXPECT_EQ(log.count("DialogBoxInfo: no article 889999"), 1);
}

TEST_F(DialogBoxInfoTest, TheTitleStandsOnItsPlate)
{
    // The frame is registered before the pop-up is built, which gives the plate a known size of
    // 300 by 50 without loading an image.
    auto* texture = new engine::Texture2D();
    engine::SpriteFrameCache::getInstance()->addSpriteFrame(
        engine::SpriteFrame::createWithTexture(texture, engine::Rect(0, 0, 300, 50)), "comm_img_13.png");
    DialogBoxInfo* box = open(seedBox(88));
    settle();
    ASSERT_NE(box->getTitle(), nullptr);
    const engine::Node* plate = box->getTitle()->getParent();
    const engine::Rect title = testsupport::ScreenCheck::windowRect(box->getTitle());
    const engine::Rect on = testsupport::ScreenCheck::windowRect(plate);
    // Stops the test when the plate is not taller than the title, since a title 5 points above the
    // bottom edge could then not fit below the top edge either.
    ASSERT_GT(on.size.height, title.size.height);
    EXPECT_FLOAT_EQ(title.getMinY(), on.getMinY() + 5) << "5 points above the plate's bottom edge";
    EXPECT_LE(title.getMaxY(), on.getMaxY()) << "not hanging out of the plate";
    EXPECT_NEAR(title.getMidX(), on.getMidX(), 0.5f);
    box->removeFromParent();
    settle();
    // Gives back the reference that came with new, after the pop-up drawn with the texture has
    // been removed.
    texture->release();
}

}  // namespace
