// The kit's layouts over the sample pictures: tab strips, grid rows, star rows and article icons.
#include "tests/Classes/app/AppTestFixture.h"

#include "data/GameArticleManager.h"
#include "dialog/ArticleIcon.h"
#include "dialog/GridTableSource.h"
#include "dialog/SpriteCard.h"
#include "dialog/TabStrip.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/ui/MenuItemSprite.h"
#include "engine/ui/TableView.h"
#include "engine/ui/TableViewCell.h"
#include "msg_articles.pb.h"
#include "scene/SceneUtil.h"
#include "support/ScreenCheck.h"

namespace {

// comm_img_1.png and comm_img_2.png are 200 x 76 in the sample sheets, notice_red.png 20 x 20.
constexpr float kTabW = 200, kTabH = 76;

// Gives the tests an offscreen screen, the start sheets and a running scene with one bare layer.
// Positions and frame rectangles are then read straight from the nodes, so the expected numbers
// rest on the sizes of the sample pictures.
class KitLayoutTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        // A fatal failure here leaves SetUp at once, and the test framework then skips the test
        // body, so nothing below runs without a context.
        ASSERT_TRUE(screen.attach()) << "no offscreen GL context";
        SceneUtil::loadStartSheets();
        GameFlowLinks::addKeptSheet("res/icon_res");
        engine::Scene* scene = engine::Scene::create();
        root = engine::Layer::create();
        scene->addChild(root);
        director()->runWithScene(scene);
        director()->step(0);
    }
    testsupport::ScreenCheck screen;
    engine::Layer* root = nullptr;
};

TEST_F(KitLayoutTest, TabStripsRunFromTheTopOrTheLeftAndShowTheSelectedFrame)
{
    // The third tab names no selected picture, which the last selection of this test relies on.
    const std::vector<TabStrip::Tab> tabs = {
        {"comm_img_1.png", "comm_img_2.png", ""}, {"comm_img_1.png", "comm_img_2.png", ""}, {"comm_img_1.png", "", ""}};
    TabStrip* column = TabStrip::create(TabStrip::Orientation::Vertical, tabs, 10, nullptr);
    TabStrip* row = TabStrip::create(TabStrip::Orientation::Horizontal, tabs, 10, nullptr);
    // Three tabs and two gaps of 10: the column is 3 * 76 + 20 = 248 high and the row 3 * 200 + 20
    // = 620 wide.
    EXPECT_EQ(column->getContentSize(), engine::Size(kTabW, 3 * kTabH + 20));
    EXPECT_EQ(row->getContentSize(), engine::Size(3 * kTabW + 20, kTabH));
    // Tab 0 is the top one, though y grows upwards: its centre is at 248 - 38 = 210, while tab 2
    // ends up at 38.
    EXPECT_EQ(column->getTab(0)->getPosition(), engine::Vec2(kTabW / 2, 3 * kTabH + 20 - kTabH / 2));
    EXPECT_EQ(column->getTab(2)->getPosition(), engine::Vec2(kTabW / 2, kTabH / 2));
    EXPECT_EQ(row->getTab(1)->getPosition(), engine::Vec2(kTabW + 10 + kTabW / 2, kTabH / 2));

    auto frameOf = [](engine::MenuItemSprite* tab) {
        // The rectangle within the sheet tells the two pictures apart, since both have the same
        // size.
        return static_cast<engine::Sprite*>(tab->getNormalImage())->getTextureRect();
    };
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    // Each selection must also put the previous tab back to its normal picture, which is why the
    // neighbours are read as well.
    row->select(1);
    EXPECT_EQ(frameOf(row->getTab(1)), cache->getSpriteFrameByName("comm_img_2.png")->getRect());
    EXPECT_EQ(frameOf(row->getTab(0)), cache->getSpriteFrameByName("comm_img_1.png")->getRect());
    row->select(2);  // no selected frame of its own: keeps its normal one
    EXPECT_EQ(frameOf(row->getTab(2)), cache->getSpriteFrameByName("comm_img_1.png")->getRect());
    EXPECT_EQ(frameOf(row->getTab(1)), cache->getSpriteFrameByName("comm_img_1.png")->getRect());
}

TEST_F(KitLayoutTest, GridRowsHoldKCardsCentredInTheirColumns)
{
    // Three columns in a row 600 wide are 200 each, so the card centres lie at x 100, 300 and 500,
    // at half the row height of 200.
    GridTableSource grid(3, engine::Size(600, 200), [](int index) {
        engine::Node* card = engine::Node::create();
        card->setName("card" + std::to_string(index));
        return card;
    });
    grid.setCount(7);
    // Seven cards fill rows 0-2 and 3-5 and leave card 6 over, so the row count rounds up to 3.
    EXPECT_EQ(grid.rowCount(), 3);
    engine::TableView* table = engine::TableView::create(&grid, engine::Size(600, 400));
    root->addChild(table);
    table->reloadData();
    engine::TableViewCell* last = grid.tableCellAtIndex(table, 2);
    ASSERT_EQ(last->getChildrenCount(), 1u) << "the last row holds card 6 alone";
    EXPECT_EQ(last->getChildren()[0]->getName(), "card6");
    // A lone card keeps the first column's place, x 100, and is not centred in the row at 300.
    EXPECT_EQ(last->getChildren()[0]->getPosition(), engine::Vec2(100, 100));
    engine::TableViewCell* first = grid.tableCellAtIndex(table, 0);
    ASSERT_EQ(first->getChildrenCount(), 3u);
    EXPECT_EQ(first->getChildren()[2]->getPosition(), engine::Vec2(500, 100));
    EXPECT_EQ(first->getChildren()[2]->getTag(), 2);
}

TEST_F(KitLayoutTest, StarRowsCentreUpToFiveThenWrap)
{
    struct Case {
        int stars;
        // How many stars stay in the upper row; its last star is looked up at firstRow - 1.
        size_t firstRow;
        float firstX;
        float lastX, lastY;
    };
    // Centred on x 150, 30 apart; rows at y 100 and 70.
    const Case cases[] = {{1, 1, 150, 150, 100}, {3, 3, 120, 180, 100}, {5, 5, 90, 210, 100}, {7, 5, 90, 165, 70}};
    // Each row is centred by itself. Three stars run from 150 - 30 = 120 to 180. Seven stars put
    // five above, from 90 to 210, and the other two below at 135 and 165, hence the last x of 165.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stars);
        engine::Node* parent = engine::Node::create();
        std::vector<engine::Sprite*> stars = SpriteCard::addStarRows(parent, c.stars, "notice_red.png", 150, 100, 70);
        ASSERT_EQ(stars.size(), static_cast<size_t>(c.stars));
        EXPECT_FLOAT_EQ(stars[0]->getPositionX(), c.firstX);
        EXPECT_FLOAT_EQ(stars.back()->getPositionX(), c.lastX);
        EXPECT_FLOAT_EQ(stars.back()->getPositionY(), c.lastY);
        EXPECT_FLOAT_EQ(stars[c.firstRow - 1]->getPositionY(), 100);
    }
    // Zero stars is a valid request and gives an empty list.
    EXPECT_TRUE(SpriteCard::addStarRows(engine::Node::create(), 0, "notice_red.png", 0, 0, 0).empty());
}

TEST_F(KitLayoutTest, ArticleIconsScaleToTheirWidthAndCarryTheirCount)
{
    qv::rsp_articles reply;
    reply.set_userid(1);
    // The third article has a blank icon name, so its picture is the substitute null.png.
    for (auto row :
         {std::make_pair(800001, "icon_gold"), std::make_pair(800002, "icon_diamond"), std::make_pair(800003, "")}) {
        qv::obj_articles* a = reply.add_articles();
        a->set_articlesid(row.first);
        a->set_icon(row.second);
    }
    GameArticleManager::getInstance()->onRspArticles(reply);
    struct Case {
        int id;
        float width;
        ArticleIcon::Fit fit;
        // AtMost shrinks and never enlarges: 80 becomes 50, while 40 stays 40. Exactly scales both
        // ways, so the 40 wide diamond grows to 80.
        float shown;
    };
    // icon_gold 80 wide, icon_diamond 40, null.png 80.
    const Case cases[] = {{800001, 50, ArticleIcon::Fit::AtMost, 50},
                          {800002, 50, ArticleIcon::Fit::AtMost, 40},
                          {800002, 80, ArticleIcon::Fit::Exactly, 80},
                          {800003, 80, ArticleIcon::Fit::Exactly, 80}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        ArticleIcon* icon = ArticleIcon::create(c.id, 3, c.width, c.fit);
        ASSERT_NE(icon, nullptr);
        EXPECT_FLOAT_EQ(icon->getPictureWidth(), c.shown);
        // The label's top edge sits 25 below the icon's origin in all four cases, so the offset
        // does not follow the picture's width.
        EXPECT_EQ(icon->getCountLabel()->getString(), "x3");
        EXPECT_FLOAT_EQ(icon->getCountLabel()->getPositionY(),
                        -25 - icon->getCountLabel()->getContentSize().height / 2);
    }
    // An id that the catalogue lacks gives no icon at all, unlike a known article without a
    // picture.
    EXPECT_EQ(ArticleIcon::create(899999, 1, 50, ArticleIcon::Fit::AtMost), nullptr);
}

}  // namespace
