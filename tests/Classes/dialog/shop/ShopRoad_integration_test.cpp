// The shop and top-up roads over the loopback peer: from the lobby's buttons to the shop, a sprite
// and props bought (the currency strip and the page following the peer's pushes), a purchase the
// player cannot pay for and one the server refuses; the first top-up promotion to the top-up list,
// and orders that reach the payment bridge, stop before it, or are refused.
#include "tests/Classes/app/LobbyRoadFixture.h"

#include "data/GameArticleManager.h"
#include "data/GameRoleManager.h"
#include "data/GameShopManager.h"
#include "data/QuorGameObjMyArticle.h"
#include "dialog/LobbyFrame.h"
#include "dialog/LobbyIds.h"
#include "dialog/TabStrip.h"
#include "dialog/charge/DialogFirstCharge.h"
#include "dialog/charge/SceneDialogCharge.h"
#include "dialog/shop/DialogPropInfo.h"
#include "dialog/shop/DialogSpriteInfo.h"
#include "dialog/shop/SceneDialogShop.h"
#include "engine/input/EventDispatcher.h"
#include "engine/render/Label.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/MenuItemSprite.h"
#include "engine/ui/TableView.h"
#include "host/PaymentLibrary.h"
#include "msg_charge.pb.h"
#include "msg_shop.pb.h"
#include "support/ScreenCheck.h"
#include "tests/Classes/Widget/MainLayerScene.h"

#include <algorithm>

namespace {

// A sprite for 40 diamonds, a prop for 300 gold, a prop for 400 diamonds (500 at sale 8000); the
// player holds 1000 gold and 50 diamonds (the hall script).
const char* kShop = R"(userid: 10001
items { index: 1 type: 1 aritclesid: 820002 unit: 0 diamondprice: 40 goldprice: 0 sale: 10000 }
items { index: 2 type: 3 aritclesid: 840101 unit: 1 diamondprice: 0 goldprice: 300 sale: 10000 }
items { index: 3 type: 3 aritclesid: 840102 unit: 2 diamondprice: 500 goldprice: 5000 sale: 8000 }
)";
// The ids must match those in kShop, whose items spell the field aritclesid while this message
// uses articlesid. The raw literal passes the backslashes in extdata on to the text-format parser.
const char* kArticles = R"(userid: 10001
updatetime: 1700000001
articles { articlesid: 820002 name: "Frost" extdata: "\010\352\007" }
articles { articlesid: 840101 name: "Speed potion" icon: "prop_speed" }
articles { articlesid: 840102 name: "Shield" icon: "prop_shield" }
)";
// List type 2 puts offer 900 in the special area, and type 1 puts 901 in the normal list.
const char* kOffers = R"(userid: 10001
items { chargeid: 900 listtype: 2 money: 600 userdiamond: 60 givediamond: 30 img: "charge_60" sdkindex: 1 sdkpaycode: "p900" feename: "Diamonds" }
items { chargeid: 901 listtype: 1 money: 3000 userdiamond: 300 givediamond: 0 img: "charge_300" sdkindex: 1 sdkpaycode: "p901" feename: "Diamonds" }
)";

// Plays whole roads with real taps and messages: a tap sends a request to the scripted peer, its
// replies and pushes update the managers, and the open dialogs follow. Replies take time, so the
// tests wait for a visible result with runUntil instead of checking at once.
class ShopRoadTest : public LobbyRoadTest {
protected:
    void SetUp() override
    {
        LobbyRoadTest::SetUp();
        // A failed ASSERT in the base SetUp returns only from that function, so this one has to
        // stop by itself.
        if (HasFatalFailure()) return;
        ASSERT_TRUE(screen.attach()) << "no offscreen GL context";
        // The payment library is shared by the whole process; payments left from an earlier test
        // would upset the counts and the lookup of the first payment.
        host::PaymentLibrary::shared().reset();
        // The replies are in place before the lobby is entered, so requests sent on the way in
        // already find them.
        peer.setReply("qv.rsp_shop", kShop);
        peer.setReply("qv.rsp_articles", kArticles);
        peer.setReply("qv.rsp_charge_list", kOffers);
        peer.setReply("qv.rsp_mycharge", "userid: 10001 dayfirst: 0 isfirst: 1");
        ASSERT_TRUE(enterLobby(kReturningLoginWithoutNotice));
    }
    void TearDown() override
    {
        // Waits for running payment work before the reset, so none of it can record into the
        // library afterwards.
        host::PaymentLibrary::shared().waitIdle();
        host::PaymentLibrary::shared().reset();
        LobbyRoadTest::TearDown();
    }

    // On a null node the ASSERT leaves only this helper: the test is marked as failed but goes on.
    // The short run lets the game handle the tap before the caller looks at the result.
    void tap(engine::Node* node)
    {
        ASSERT_NE(node, nullptr);
        tapCentre(node);
        runFor(0.05);
    }
    static engine::Node* findTag(engine::Node* node, int tag) { return testsupport::ScreenCheck::byTag(tag, node); }
    // Searches the node and everything below it for a label with exactly this text; a part of a
    // longer text does not count.
    static bool hasText(const engine::Node* node, const std::string& text)
    {
        if (auto* label = dynamic_cast<const engine::Label*>(node))
            if (label->getString() == text) return true;
        for (const engine::Node* child : node->getChildren())
            if (hasText(child, text)) return true;
        return false;
    }
    // The last child of the layer is the dialog on top. The result is null when the layer is empty
    // or the top dialog has another type, so it also tells which dialog is in front.
    template <class T> T* top() const
    {
        const auto& children = lobby->getDialogLayer()->getChildren();
        return children.empty() ? nullptr : dynamic_cast<T*>(children.back());
    }
    bool toastShown(int textId) const
    {
        const std::vector<std::string> shown = widgettest::toastTextsOn(lobby);
        return std::find(shown.begin(), shown.end(), SceneUtil::str(textId)) != shown.end();
    }
    // For texts that come from the server and therefore have no text id.
    bool toastShown(const std::string& text) const
    {
        const std::vector<std::string> shown = widgettest::toastTextsOn(lobby);
        return std::find(shown.begin(), shown.end(), text) != shown.end();
    }
    // Counts from 0. When fewer purchases were sent it returns an empty message, so index and
    // count read 0 and the comparison fails instead of reading past the end. A unit of 0 proves
    // nothing alone, as it is also the default.
    qv::req_buy_shopitem purchase(size_t n) const
    {
        qv::req_buy_shopitem req;
        const auto frames = peer.requests("qv.req_buy_shopitem");
        if (n < frames.size()) req.ParseFromString(frames[n].payload);
        return req;
    }

    testsupport::ScreenCheck screen;
};

TEST_F(ShopRoadTest, BuyASpriteAndPropsAsTheStripAndThePageFollowThePushes)
{
    tap(lobby->getLobbyMenu()->getChildByTag(BTN_SHOP));
    auto* shop = top<SceneDialogShop>();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->getTabTypeList(), (std::vector<int>{1, 3}));
    ASSERT_EQ(shop->getShownList().size(), 1u);
    EXPECT_EQ(shop->getFrame()->getMoneyLabel()->getString(), "50");

    // The sprite: its card opens the information, whose diamond button buys it.
    tap(findTag(shop->getTable(), SceneDialogShop::TAG_CARD_BUTTON));
    auto* info = top<DialogSpriteInfo>();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->getSpriteId(), 1002);
    tap(info->getDiamondButton());
    // 50 diamonds less 40 leaves 10. The strip and the toast are waited for separately, as they
    // need not change in the same frame.
    ASSERT_TRUE(runUntil([&] { return shop->getFrame()->getMoneyLabel()->getString() == "10"; }, 5));
    ASSERT_TRUE(runUntil([&] { return toastShown(SceneDialogShop::TEXT_BOUGHT); }, 5));
    // Index 1 is the sprite in kShop, and unit 0 in the request means payment in diamonds.
    EXPECT_EQ(purchase(0).index(), 1);
    EXPECT_EQ(purchase(0).count(), 1);
    EXPECT_EQ(purchase(0).unit(), 0);
    EXPECT_NE(GameRoleManager::getInstance()->getMySpriteById(1002), nullptr);
    EXPECT_EQ(top<SceneDialogShop>(), shop) << "the information closed itself";
    EXPECT_TRUE(hasText(shop->getTable(), SceneUtil::str(SceneDialogShop::TEXT_OWNED))) << "the page was rebuilt";

    // Three props for 900 gold through the purchase pop-up.
    tap(shop->getTabs()->getTab(1));
    // Only types 1 and 3 are sold here, so tab position 1 is the props page, type 3.
    ASSERT_EQ(shop->getPageType(), 3);
    tap(findTag(shop->getTable(), SceneDialogShop::TAG_CARD_BUTTON));
    auto* popup = top<DialogPropInfo>();
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->getItem().index, 2);
    popup->getEditBox()->setText("3");
    // Called by hand, as when typing ends, so that the pop-up takes over the 3 from the box.
    popup->editBoxReturn(popup->getEditBox());
    tap(popup->getGoldButton());
    // 1000 gold less 3 * 300 leaves 100.
    ASSERT_TRUE(runUntil([&] { return shop->getFrame()->getGoldLabel()->getString() == "100"; }, 5));
    ASSERT_TRUE(runUntil(
        [&] {
            const QuorGameObjMyArticle* held = GameArticleManager::getInstance()->getMyArticleById(840101);
            return held && held->itemcount == 3;
        },
        5));
    EXPECT_EQ(purchase(1).index(), 2);
    EXPECT_EQ(purchase(1).count(), 3);
    EXPECT_EQ(purchase(1).unit(), 1);
    EXPECT_EQ(top<DialogPropInfo>(), popup) << "the pop-up stays open";

    // Three more cost 900 of the 100 gold left: refused before anything is sent.
    tap(popup->getGoldButton());
    // Gives a request time to arrive if one had been sent; the count below must still be the two
    // earlier purchases.
    runFor(0.3);
    EXPECT_TRUE(toastShown(DialogPropInfo::TEXT_NO_GOLD));
    EXPECT_EQ(peer.requests("qv.req_buy_shopitem").size(), 2u);

    // A purchase the server refuses (400 diamonds of 10): the toast, and the page stays.
    engine::TableView* table = shop->getTable();
    // Goes straight to the manager, because the pop-up would stop an unaffordable purchase itself.
    // Item 3 costs 500 * 8000 / 10000 = 400 diamonds, and only 10 are left, so the refusal comes
    // from the peer.
    GameShopManager::getInstance()->onReqBuyShopItem(3, 1, 0);
    ASSERT_TRUE(runUntil([&] { return toastShown(SceneDialogShop::TEXT_REFUSED); }, 5));
    EXPECT_EQ(shop->getTable(), table);
    EXPECT_EQ(shop->getFrame()->getMoneyLabel()->getString(), "10");
    EXPECT_EQ(peer.problems(), std::vector<std::string>{});
}

TEST_F(ShopRoadTest, TopUpOrdersReachThePaymentBridgeFromThePromotion)
{
    // With "1" an accepted order goes on to the payment library; the special offer below is tried
    // with "0", where it must not.
    host.settings().set("other_channel", "1");
    engine::Node* first = lobby->getLobbyMenu()->getChildByTag(BTN_FIRST_CHARGE);
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(first->isVisible()) << "the first top-up is still open";
    tap(first);
    auto* promo = top<DialogFirstCharge>();
    ASSERT_NE(promo, nullptr);
    tap(promo->getChargeButton());
    auto* list = top<SceneDialogCharge>();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(lobby->getDialogLayer()->getChildrenCount(), 1u) << "the promotion closed";
    // One request for the offers was already made before the list opened, so the second is the
    // list's own. The short run after it lets the reply arrive, so the list does not change under
    // the tap.
    ASSERT_TRUE(runUntil([&] { return peer.requests("qv.req_charge_list").size() >= 2; }, 5));
    runFor(0.2);
    ASSERT_EQ(list->getNormalList().size(), 1u);
    ASSERT_EQ(list->getSpecialList().size(), 1u);

    tap(findTag(list->getTable(), SceneDialogCharge::TAG_OFFER_BUTTON));
    ASSERT_TRUE(runUntil([] { return !host::PaymentLibrary::shared().payments().empty(); }, 5));
    const auto payment = host::PaymentLibrary::shared().payments()[0];
    // The item id and pay code come from offer 901, while the order id and ext come from the
    // peer's reply to the order.
    EXPECT_EQ(payment.itemId, 901);
    EXPECT_EQ(payment.orderId, "order-1");
    EXPECT_EQ(payment.ext, "peer");
    EXPECT_EQ(payment.payCode, "p901");
    qv::req_charge_order sent;
    // The payment above can only follow an order, so the first request is there to read.
    sent.ParseFromString(peer.requests("qv.req_charge_order")[0].payload);
    EXPECT_EQ(sent.feeid(), 901);
    EXPECT_EQ(sent.fee(), 3000);

    // The special offer, on a channel that pays elsewhere: accepted, no platform payment.
    host.settings().set("other_channel", "0");
    tap(list->getSpecialButton());
    ASSERT_TRUE(runUntil([&] { return peer.requests("qv.req_charge_order").size() == 2; }, 5));
    // Time for a payment to show up if one were started; the count must stay at the one made
    // before.
    runFor(0.5);
    EXPECT_EQ(host::PaymentLibrary::shared().payments().size(), 1u);

    // An offer the server does not know: refused with its tip.
    ASSERT_TRUE(peer.push(qvpeer::Role::Game, "qv.rsp_charge_list",
                          "userid: 10001 items { chargeid: 950 listtype: 1 money: 100 userdiamond: 10 givediamond: 0 "
                          "img: \"charge_60\" sdkindex: 1 }"));
    // The pushed offer joins the list instead of replacing it, so 901 stays at position 0 and 950
    // is at position 1.
    ASSERT_TRUE(runUntil([&] { return list->getNormalList().size() == 2; }, 5));
    // Set back to the paying channel, so that the missing payment can be explained only by the
    // refusal.
    host.settings().set("other_channel", "1");
    list->onClickNormal(list->getNormalList()[1]);
    ASSERT_TRUE(runUntil([&] { return toastShown(std::string("Unknown top-up offer")); }, 5));
    runFor(0.3);
    EXPECT_EQ(host::PaymentLibrary::shared().payments().size(), 1u);
    EXPECT_EQ(peer.problems(), std::vector<std::string>{});
}

}  // namespace
