// The shop: which tabs it makes, what the sprite sub-tabs list, what a card offers, the purchase reply
// and where its buttons lead.
#include "dialog/shop/SceneDialogShop.h"

#include "tests/Classes/dialog/shop/ShopTestFixture.h"

#include "dialog/LobbyFrame.h"
#include "dialog/TabStrip.h"
#include "dialog/charge/SceneDialogCharge.h"
#include "dialog/shop/DialogPropInfo.h"
#include "dialog/shop/DialogSpriteInfo.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemSprite.h"
#include "engine/ui/TableView.h"
#include "engine/ui/TableViewCell.h"
#include "msg_shop.pb.h"

#include <gtest/gtest.h>

namespace {

using shopseed::Item;

// The fixture for the shop alone: each test seeds the managers through shopseed, opens a shop over
// them and hands server replies straight to GameShopManager, so no connection is involved. Seeding
// comes before open(), because the shop builds its tabs and page from what the managers hold.
class SceneDialogShopTest : public ShopTest {
protected:
    // The recorded audio calls are cleared after the shop is on the layer, so a later takeSounds()
    // reports only what the test did to the open shop.
    SceneDialogShop* open()
    {
        SceneDialogShop* shop = SceneDialogShop::create();
        EXPECT_NE(shop, nullptr);
        GameComm::addDialogSceneToMainLayer(shop);
        audio->clearCalls();
        return shop;
    }
    // Keeps the order of the shown list, so comparing the result checks the sorting as well as the
    // filter.
    static std::vector<int> shownArticles(const SceneDialogShop* shop)
    {
        std::vector<int> out;
        for (const QuorGameObjShopItem& item : shop->getShownList()) out.push_back(item.articlesid);
        return out;
    }
    // In these tests result 0 is a completed purchase and 1 a refusal.
    static qv::rsp_buy_shopitem reply(int result)
    {
        qv::rsp_buy_shopitem rsp;
        rsp.set_result(result);
        return rsp;
    }
};

// Tabs are ordered by type, whatever the order of arrival: 5, 1, 3 becomes 1, 3, 5, with no slot
// left for 0, 2 or 4. The sprite page (type 1) opens first even when type 0 stands above it.
TEST_F(SceneDialogShopTest, TabsCloseUpFromTheTopAndTheSpritePageOpensFirst)
{
    struct Case {
        const char* name;
        std::vector<int> types;  // one item of each
        std::vector<int> tabs;
        int page;  // -1: none built
    };
    const Case cases[] = {
        {"all six", {0, 1, 2, 3, 4, 5}, {0, 1, 2, 3, 4, 5}, 1},
        {"gaps close up", {5, 1, 3}, {1, 3, 5}, 1},
        {"no sprites: no page", {0, 4}, {0, 4}, -1},
        {"empty shop", {}, {}, -1},
    };
    shopseed::sprites();
    for (const Case& c : cases) {
        std::vector<Item> items;
        // The type doubles as the item's index. Only type 1 gets an article that belongs to a
        // sprite; the rest share one prop article.
        for (int type : c.types)
            items.push_back({type, type, type == 1 ? shopseed::kSpriteArticle : shopseed::kProp, 0, 10, 0, 10000});
        shopseed::shop(items);
        SceneDialogShop* shop = open();
        EXPECT_EQ(shop->getTabTypeList(), c.tabs) << c.name;
        EXPECT_EQ(shop->getTabs()->getTabCount(), static_cast<int>(c.tabs.size())) << c.name;
        EXPECT_EQ(shop->getPageType(), c.page) << c.name;
        // The page container must be empty exactly when no page was built, so this ties the
        // reported page type to what is really on screen.
        EXPECT_EQ(shop->getPage()->getChildrenCount() == 0, c.page < 0) << c.name;
        EXPECT_EQ(takeSounds(), std::vector<int>{}) << c.name << ": opening plays nothing";
        // Each case closes its shop before the next one seeds a new list; otherwise that list
        // would also rebuild the shop left open here.
        shop->close();
        settle();
    }
}

TEST_F(SceneDialogShopTest, SpriteSubTabsFilterByTypeBits)
{
    // 1002 type 2, 1004 type 1, 1005 type 32; listed by index, not by arrival.
    shopseed::sprites();
    // Indexes arrive as 30, 20, 10, the reverse of the expected listing, so a list left in arrival
    // order fails the last case.
    shopseed::shop({{30, 1, shopseed::kOtherSprite, 0, 10, 0, 10000},
                    {20, 1, shopseed::kGiftArticle, 0, 10, 0, 10000},
                    {10, 1, shopseed::kSpriteArticle, 0, 10, 0, 10000}});
    SceneDialogShop* shop = open();
    struct Case {
        int mask;
        std::vector<int> articles;
    } cases[] = {{1, {shopseed::kGiftArticle}},
                 {2, {shopseed::kSpriteArticle}},
                 {4, {}},
                 {16, {}},
                 {63, {shopseed::kSpriteArticle, shopseed::kGiftArticle, shopseed::kOtherSprite}}};
    // 63 is 1+2+4+8+16+32, all six type bits together, and is the selection a fresh shop starts
    // with.
    EXPECT_EQ(shop->getSpriteMask(), 63);
    for (const Case& c : cases) {
        // An item is listed when its sprite's type bit is in the mask: 2 leaves only sprite 1002,
        // while 4 and 16 match none of the three and give an empty list.
        shop->showSpriteType(c.mask);
        EXPECT_EQ(shownArticles(shop), c.articles) << "mask " << c.mask;
    }
    // A tap on another sub-tab clicks; the selected one does nothing.
    shop->getSpriteTabs()->getTab(2)->activate();
    EXPECT_EQ(shop->getSpriteMask(), 2);
    EXPECT_EQ(takeSounds(), std::vector<int>{SOUND_CLICK});
    // takeSounds() above emptied the record, so a second click sound here could come only from
    // this repeated tap.
    shop->getSpriteTabs()->getTab(2)->activate();
    EXPECT_EQ(takeSounds(), std::vector<int>{});
}

// One card for each state: a discounted sprite on sale in both currencies, a gift sprite, and a
// sprite the player already owns (1005, passed to the seed).
TEST_F(SceneDialogShopTest, SpriteCardsOfferBuyOwnedOrTheFirstTopUp)
{
    shopseed::sprites({1005});
    shopseed::shop({{1, 1, shopseed::kSpriteArticle, 2, 300, 9000, 8000},
                    {2, 1, shopseed::kGiftArticle, 0, 100, 0, 10000},
                    {3, 1, shopseed::kOtherSprite, 1, 0, 5000, 10000}});
    SceneDialogShop* shop = open();
    engine::TableViewCell* row = shop->getTable()->cellAtIndex(0);
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(row->getChildrenCount(), 3u);
    struct Case {
        int index;
        const char* button;
        std::vector<std::string> amounts;
    } cases[] = {{0, "text 153", {"x240", "x7200", "x300", "x9000"}}, {1, "text 359", {}}, {2, "text 152", {"x5000"}}};
    // Card 0 costs 300 diamonds or 9000 gold at sale 8000, so it shows 240 and 7200, then the full
    // prices. Card 2 is at sale 10000 and shows its price once. The gift card shows no amount
    // although its item has a price of 100.
    for (const Case& c : cases) {
        // Within a row, each card's slot is tagged with its position, counted from 0 at the left.
        engine::Node* slot = row->getChildByTag(c.index);
        ASSERT_NE(slot, nullptr) << c.index;
        EXPECT_TRUE(hasText(slot, c.button)) << c.index;
        std::vector<std::string> amounts;
        // Amounts are the labels that start with "x" and have something after it; this leaves out
        // names and button captions.
        for (const std::string& t : texts(slot))
            if (t.size() > 1 && t[0] == 'x') amounts.push_back(t);
        EXPECT_EQ(amounts, c.amounts) << c.index;
    }
}

TEST_F(SceneDialogShopTest, SevenItemsMakeTwoRowsAndCardsOpenTheirPopUps)
{
    shopseed::sprites();
    shopseed::shop(shopseed::fullShop());
    SceneDialogShop* shop = open();
    shop->showPage(3);
    EXPECT_EQ(takeSounds(), std::vector<int>{SOUND_CLICK});
    EXPECT_EQ(shop->getShownList().size(), 7u);
    // A row holds five cards, so seven items need a second row with two.
    EXPECT_EQ(shop->getTable()->getDataSource()->numberOfCellsInTableView(shop->getTable()), 2);

    shop->onClickBuy(shop->getShownList()[0]);
    EXPECT_EQ(takeSounds(), std::vector<int>{SOUND_BUY});
    ASSERT_NE(topDialog<DialogPropInfo>(), nullptr);
    // The pop-up has to be gone before the next step, which expects the shop itself to be the top
    // dialog.
    topDialog<DialogPropInfo>()->close();
    settle();

    const QuorGameObjShopItem prop = shop->getShownList()[0];
    shop->onClickShowInfo(prop);
    EXPECT_EQ(topDialog<SceneDialogShop>(), shop) << "a prop has no sprite information";
    shop->showPage(SceneDialogShop::TYPE_SPRITE);
    // Drops the click made by changing the page, so the sound checked below belongs to the
    // information pop-up alone.
    takeSounds();
    shop->onClickShowInfo(shop->getShownList()[0]);
    EXPECT_EQ(takeSounds(), std::vector<int>{SOUND_CLICK});
    auto* info = topDialog<DialogSpriteInfo>();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->getSpriteId(), 1002);
}

TEST_F(SceneDialogShopTest, PurchaseReplyToastsAndRebuildsWhereThePlayerWas)
{
    shopseed::sprites();
    shopseed::shop(shopseed::fullShop());
    SceneDialogShop* shop = open();
    shop->showPage(3);
    engine::TableView* table = shop->getTable();
    // Halfway between the two ends, so a rebuilt table that falls back to either end cannot pass
    // for one that kept its place.
    const engine::Vec2 scrolled(0, (table->minContainerOffset().y + table->maxContainerOffset().y) / 2);
    ASSERT_LT(table->minContainerOffset().y, table->maxContainerOffset().y) << "two rows scroll";
    table->setContentOffset(scrolled);

    // No request is sent in this test, so the waiting dialog is raised by hand to see that the
    // reply takes it down.
    DialogWaiting::show();
    qv::rsp_buy_shopitem refused = reply(1);
    GameShopManager::getInstance()->onRspBuyShopItem(refused);
    EXPECT_FALSE(waitingShown());
    EXPECT_EQ(toasts(), std::vector<std::string>{"text 71"});
    // The same table pointer means that the page was not rebuilt, which also keeps the scroll
    // position.
    EXPECT_EQ(shop->getTable(), table) << "a refusal changes nothing";

    DialogWaiting::show();
    qv::rsp_buy_shopitem bought = reply(0);
    GameShopManager::getInstance()->onRspBuyShopItem(bought);
    EXPECT_FALSE(waitingShown());
    // Toasts add up over the test: the refusal's text is still listed before the new one.
    EXPECT_EQ(toasts(), (std::vector<std::string>{"text 71", "text 70"}));
    ASSERT_NE(shop->getTable(), table) << "rebuilt";
    EXPECT_EQ(shop->getTable()->getContentOffset(), scrolled);

    // Another page afterwards starts at its top.
    shop->showPage(SceneDialogShop::TYPE_SPRITE);
    // The minimum offset is the top of the list. The kept position belongs to the rebuild after a
    // purchase and must not carry over to a page the player chooses.
    EXPECT_EQ(shop->getTable()->getContentOffset(), shop->getTable()->minContainerOffset());
}

// The manager outlives the dialog, so closing must also end the link between them; a reply that
// arrives later would otherwise be passed to a destroyed shop.
TEST_F(SceneDialogShopTest, BackKeyClosesWithTheClickAndTheManagerForgetsTheShop)
{
    shopseed::sprites();
    shopseed::shop(shopseed::fullShop());
    open();
    backKey();
    settle();
    EXPECT_EQ(takeSounds(), std::vector<int>{SOUND_CLICK});
    EXPECT_EQ(dialogLayer()->getChildrenCount(), 0u);
    // Replies after the shop closed reach nothing.
    qv::rsp_buy_shopitem bought = reply(0);
    GameShopManager::getInstance()->onRspBuyShopItem(bought);
    // A new list reaches an open shop by another path than a purchase reply, so both are tried
    // after the close.
    shopseed::shop(shopseed::fullShop());
    EXPECT_EQ(toasts(), std::vector<std::string>{});
}

TEST_F(SceneDialogShopTest, DiamondPlusOpensTheTopUpListWithOneClick)
{
    shopseed::shop(shopseed::fullShop());
    SceneDialogShop* shop = open();
    auto* plus =
        dynamic_cast<engine::MenuItem*>(shop->getFrame()->getMenu()->getChildByTag(SceneDialogShop::TAG_MONEY_PLUS));
    ASSERT_NE(plus, nullptr);
    plus->activate();
    EXPECT_EQ(takeSounds(), std::vector<int>{SOUND_CLICK});
    EXPECT_NE(topDialog<SceneDialogCharge>(), nullptr);
}

// The page is kept by type and not by tab position: props move from the third tab to the second
// when the offers go, yet page 3 stays open.
TEST_F(SceneDialogShopTest, ANewShopListRebuildsTheTabsAndKeepsThePage)
{
    shopseed::sprites();
    shopseed::shop(shopseed::fullShop());
    SceneDialogShop* shop = open();
    shop->showPage(3);
    std::vector<Item> fewer = shopseed::fullShop();
    fewer.erase(fewer.begin(), fewer.begin() + 2);  // no more offers
    // Removes one prop, so a count of 6 instead of 7 shows that the list was refreshed too.
    fewer.pop_back();
    shopseed::shop(fewer);
    EXPECT_EQ(shop->getTabTypeList(), (std::vector<int>{1, 3}));
    EXPECT_EQ(shop->getPageType(), 3);
    EXPECT_EQ(shop->getShownList().size(), 6u);
}

}  // namespace
