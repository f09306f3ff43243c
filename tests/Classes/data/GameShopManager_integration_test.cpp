/*
 * Drives the shop manager with messages: a reply is built, delivered and read back from the sorted
 * list, or a request method is called and the outgoing message inspected. The manager is a
 * singleton, so the fixture removes it before the base tear-down to keep its list and delegates
 * out of the next test.
 */
#include "data/GameShopManager.h"

#include "Classes/data/PlayerHubFixture.h"

#include "msg_shop.pb.h"

using namespace playertest;

namespace {

class GameShopManagerTest : public PlayerHubTest {
protected:
    void SetUp() override
    {
        PlayerHubTest::SetUp();
        shop();
    }
    void TearDown() override
    {
        // The buying test has already removed the manager by this point, so this call also runs
        // with no instance left.
        GameShopManager::removeSelf();
        PlayerHubTest::TearDown();
    }
    GameShopManager* shop() { return GameShopManager::getInstance(); }

    static qv::obj_shopitem* add(qv::rsp_shop& rsp, int index, int type, int article)
    {
        qv::obj_shopitem* item = rsp.add_items();
        item->set_index(index);
        item->set_type(type);
        item->set_aritclesid(article);
        item->set_unit(1);
        return item;
    }
};

}  // namespace

TEST_F(GameShopManagerTest, ListIsSortedStablyByIndexAndAnEntryWithoutSaleSellsAtFullPrice)
{
    Recorder listener;
    shop()->setDelegate(listener.make());
    qv::rsp_shop rsp;
    rsp.set_userid(kOwnUserId);
    // Three entries share index 4 and arrive as 820001, 820002, 850001, with others in between; a
    // sort that is not stable could swap them.
    add(rsp, 4, 1, 820001)->set_sale(8000);
    add(rsp, 2, 3, 840001)->set_goldprice(300);
    add(rsp, 4, 1, 820002);
    add(rsp, 1, 9, 880001);
    add(rsp, 4, 2, 850001);
    deliver(rsp);

    EXPECT_TRUE(shop()->shopArrived);
    EXPECT_EQ(listener.calls(), 1);
    std::vector<int> articles;
    for (int i = 0; i < shop()->getShopItemCount(); ++i) articles.push_back(shop()->getShopItemByIndex(i)->articlesid);
    EXPECT_EQ(articles, (std::vector<int>{880001, 840001, 820001, 820002, 850001})) << "equal indexes keep their order";
    const QuorGameObjShopItem* stone = shop()->getShopItemByIndex(1);
    EXPECT_EQ(stone->goldprice, 300);
    EXPECT_EQ(stone->diamondprice, 0);
    // No sale was sent for 840001, so it reads 10000, the full price; 820001 keeps the 8000 it was
    // sent with.
    EXPECT_EQ(stone->sale, 10000);
    EXPECT_EQ(shop()->getShopItemByIndex(2)->sale, 8000);
    EXPECT_EQ(shop()->getShopItemByIndex(5), nullptr);
    EXPECT_EQ(shop()->getShopItemByIndex(-1), nullptr);

    const struct {
        int type;
        std::vector<int> articles;
    } byType[] = {{1, {820001, 820002}}, {9, {880001}}, {0, {}}, {5, {}}};
    // Type 0 is no wildcard: it matches nothing here, just like type 5.
    for (const auto& c : byType) {
        std::vector<int> got;
        for (QuorGameObjShopItem* item : shop()->getShopItemByType(c.type)) got.push_back(item->articlesid);
        EXPECT_EQ(got, c.articles) << "type " << c.type;
        EXPECT_EQ(shop()->getShopItemCountByType(c.type), static_cast<int>(c.articles.size()));
    }

    // An empty list empties the shop; with the callback cleared it is still applied.
    shop()->setDelegate(nullptr);
    qv::rsp_shop empty;
    empty.set_userid(kOwnUserId);
    deliver(empty);
    EXPECT_EQ(shop()->getShopItemCount(), 0);
    // Still 1: the empty reply changed the list without reaching the cleared listener.
    EXPECT_EQ(listener.calls(), 1);
}

TEST_F(GameShopManagerTest, BuyingSendsTheChoiceAndRelaysTheOutcome)
{
    EXPECT_EQ(shop()->onReqShop(), 1);
    EXPECT_EQ(expectRequest<qv::req_shop>().userid(), kOwnUserId);
    EXPECT_FALSE(shop()->shopArrived);
    shop()->onReqBuyShopItem(3, 5, 1);
    const auto buy = expectRequest<qv::req_buy_shopitem>();
    EXPECT_EQ(buy.index(), 3);
    EXPECT_EQ(buy.count(), 5);
    EXPECT_EQ(buy.unit(), 1);

    Tally first, second;
    shop()->setBuyDelegate(new CountedDelegate<GameDelegateFor<const qv::rsp_buy_shopitem&>>(first));
    shop()->setBuyDelegate(new CountedDelegate<GameDelegateFor<const qv::rsp_buy_shopitem&>>(second));
    // The manager owns its buy delegate, so setting the second one destroys the first.
    EXPECT_EQ(first.alive, 0);
    qv::rsp_buy_shopitem outcome;
    outcome.set_result(1);
    deliver(outcome);
    EXPECT_EQ(second.calls, 1);
    GameShopManager::removeSelf();
    // The tally lives in the test, so it can still be read after the manager has destroyed the
    // delegate.
    EXPECT_EQ(second.alive, 0);
}
