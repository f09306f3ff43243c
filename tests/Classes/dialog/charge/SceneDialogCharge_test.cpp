// The top-up list: its two lists, the special offer's state, the order road to the payment bridge,
// and the first top-up promotion that leads to it.
#include "dialog/charge/SceneDialogCharge.h"

#include "tests/Classes/dialog/shop/ShopTestFixture.h"

#include "dialog/charge/ChargeOrder.h"
#include "dialog/charge/DialogFirstCharge.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/TableView.h"
#include "host/PaymentLibrary.h"
#include "msg_charge.pb.h"

#include <gtest/gtest.h>

namespace {

// Checks the top-up list from the offers it is given to the payment that reaches the bridge.
// Offers and the day-first state are pushed through the shop helpers, a click on an offer starts
// an order, and the test then plays the server by handing a reply to PlayerChargeManager. The
// payment library is shared by the whole process, so it is emptied around each test and must be
// idle before its payments are read.
class SceneDialogChargeTest : public ShopTest {
protected:
    void SetUp() override
    {
        ShopTest::SetUp();
        host::PaymentLibrary::shared().reset();
    }
    void TearDown() override
    {
        // Waiting comes before the reset, so that a payment still in progress cannot be recorded
        // after the reset and show up in the next test.
        host::PaymentLibrary::shared().waitIdle();
        host::PaymentLibrary::shared().reset();
        ShopTest::TearDown();
    }
    SceneDialogCharge* open()
    {
        SceneDialogCharge* list = SceneDialogCharge::create();
        EXPECT_NE(list, nullptr);
        GameComm::addDialogSceneToMainLayer(list);
        // Drops the sounds made by opening, so a later takeSounds reports just what the test
        // itself caused.
        audio->clearCalls();
        return list;
    }
    // A null tip or ext leaves the field unset in the reply, which is a different case from a
    // field set to an empty string.
    static qv::rsp_charge_order order(bool accepted, const char* tip, const char* ext)
    {
        qv::rsp_charge_order rsp;
        rsp.set_userid(10001);
        rsp.set_result(accepted);
        rsp.set_orderid("order-77");
        if (tip) rsp.set_tip(tip);
        if (ext) rsp.set_ext(ext);
        return rsp;
    }
};

// Payment needs an accepted order and a channel setting other than "0"; an empty setting still
// pays. The tip becomes a toast only on a refusal: an accepted order on channel "0" with a tip
// neither pays nor shows it, while a refused one shows "Try later" whatever the channel.
TEST(ChargeOrder, AcceptedOrdersPayUnlessTheOtherChannelIsZero)
{
    const std::string tip = "Try later";
    struct Case {
        bool accepted;
        const char* other;
        const std::string* tip;
        bool pay;
        const char* toast;
    } cases[] = {{true, "1", nullptr, true, ""},         {true, "0", nullptr, false, ""},
                 {true, "", nullptr, true, ""},          {true, "0", &tip, false, ""},
                 {false, "1", &tip, false, "Try later"}, {false, "0", &tip, false, "Try later"},
                 {false, "1", nullptr, false, ""}};
    for (const Case& c : cases) {
        const ChargeOrder::Outcome outcome = ChargeOrder::onReply(c.accepted, c.other, c.tip);
        EXPECT_EQ(outcome.pay, c.pay) << c.accepted << " " << c.other;
        EXPECT_EQ(outcome.toast, c.toast) << c.accepted << " " << c.other;
    }
}

TEST_F(SceneDialogChargeTest, ListsSplitByTypeAndRowsOfThree)
{
    shopseed::offers(shopseed::fiveOffers());
    SceneDialogCharge* list = open();
    ASSERT_EQ(list->getSpecialList().size(), 1u);
    EXPECT_EQ(list->getSpecialList()[0].chargeid, 900) << "the special offer is the first of type 2";
    ASSERT_EQ(list->getNormalList().size(), 4u);
    // Rows hold three offers and a partly filled row counts, so four normal offers need two rows.
    // The special offer takes no place in the table.
    EXPECT_EQ(list->getTable()->getDataSource()->numberOfCellsInTableView(list->getTable()), 2);
    EXPECT_EQ(SceneDialogCharge::priceText(600), "\xEF\xBF\xA5 6");
    // The price is given in hundredths and the remainder is dropped, not rounded: 650 reads 6, the
    // same as 600.
    EXPECT_EQ(SceneDialogCharge::priceText(650), "\xEF\xBF\xA5 6");

    // The list reply replaces both lists.
    std::vector<shopseed::Offer> more = shopseed::fiveOffers();
    // These three join the four normal offers already seeded, making seven. The open list must
    // pick them up from the push alone, without being opened again.
    for (int i = 0; i < 3; ++i) more.push_back({910 + i, 1, 100, 10, 0, "charge_60"});
    shopseed::offers(more);
    EXPECT_EQ(list->getNormalList().size(), 7u);
    EXPECT_EQ(list->getTable()->getDataSource()->numberOfCellsInTableView(list->getTable()), 3) << "3, 3 and 1";
}

TEST_F(SceneDialogChargeTest, SpecialOfferFollowsTheDayFirstPush)
{
    shopseed::offers(shopseed::fiveOffers());
    // The state is pushed once before the list opens and once while it is open, so both the first
    // fill of the note and its later update are covered.
    shopseed::dayFirst(0);
    SceneDialogCharge* list = open();
    EXPECT_EQ(list->getSpecialNote()->getString(), "text 219");
    shopseed::dayFirst(1);
    EXPECT_EQ(list->getSpecialNote()->getString(), "text 220");
    // Once the state is 1, a click still plays the buy sound, but it ends in a toast with the same
    // text as the note and no order is sent.
    list->onClickSpecial(list->getSpecialList()[0]);
    EXPECT_EQ(takeSounds(), std::vector<int>{SOUND_BUY});
    EXPECT_EQ(toasts(), std::vector<std::string>{"text 220"});
    EXPECT_FALSE(waitingShown()) << "no order";
}

TEST_F(SceneDialogChargeTest, OrderReplyReachesThePaymentBridgeWhenAcceptedOnAPayingChannel)
{
    struct Case {
        const char* name;
        bool accepted;
        const char* other;
        const char* tip;
        bool paid;
        std::vector<std::string> toasts;
    };
    const Case cases[] = {
        {"accepted", true, "1", nullptr, true, {}},
        {"accepted, other channel 0", true, "0", nullptr, false, {}},
        {"refused with a tip", false, "1", "Orders are closed", false, {"Orders are closed"}},
        {"refused without a tip", false, "1", nullptr, false, {}},
    };
    shopseed::offers(shopseed::fiveOffers());
    for (const Case& c : cases) {
        // Each case starts with no recorded payments; otherwise the payment of the first case
        // would be counted in the ones that expect none.
        host::PaymentLibrary::shared().reset();
        host.settings().set("other_channel", c.other);
        SceneDialogCharge* list = open();
        // The click only asks for an order: it shows the waiting sign and remembers the offer's
        // id, 902. Payment can start no earlier than the reply, which also takes the waiting sign
        // away, whether the order was accepted or refused.
        list->onClickNormal(list->getNormalList()[1]);
        EXPECT_TRUE(waitingShown()) << c.name;
        EXPECT_EQ(list->getOrderChargeId(), 902) << c.name;
        qv::rsp_charge_order reply = order(c.accepted, c.tip, "extra");
        PlayerChargeManager::getInstance()->onRspOrder(reply);
        EXPECT_FALSE(waitingShown()) << c.name;
        EXPECT_EQ(toasts(), c.toasts) << c.name;
        // The library may still be working when onRspOrder returns, so the payments are read only
        // once it is idle. Without the wait, a case that expects no payment could pass too early.
        host::PaymentLibrary::shared().waitIdle();
        const auto payments = host::PaymentLibrary::shared().payments();
        ASSERT_EQ(payments.size(), c.paid ? 1u : 0u) << c.name;
        if (c.paid) {
            EXPECT_EQ(payments[0].itemId, 902);
            EXPECT_EQ(payments[0].orderId, "order-77");
            EXPECT_EQ(payments[0].ext, "extra");
            EXPECT_EQ(payments[0].price, 3000);
        }
        list->close();
        settle();
        // Toasts sit on the lobby and not on the list, so closing the list leaves them. They are
        // removed here to keep the next case from reading them as its own.
        for (engine::Node* tip : widgettest::toastsOn(lobby)) tip->removeFromParent();
    }
}

// The reply is accepted and the channel is "1", a pair that would pay if the list were open. An
// empty payment record therefore shows that closing the list cut the link between the reply and
// the bridge.
TEST_F(SceneDialogChargeTest, ALateOrderReplyReachesNoClosedList)
{
    host.settings().set("other_channel", "1");
    shopseed::offers(shopseed::fiveOffers());
    SceneDialogCharge* list = open();
    list->onClickNormal(list->getNormalList()[0]);
    list->close();
    settle();
    qv::rsp_charge_order reply = order(true, nullptr, nullptr);
    PlayerChargeManager::getInstance()->onRspOrder(reply);
    host::PaymentLibrary::shared().waitIdle();
    EXPECT_TRUE(host::PaymentLibrary::shared().payments().empty());
}

TEST_F(SceneDialogChargeTest, PromotionOpensTheListAndCloses)
{
    DialogFirstCharge* promo = DialogFirstCharge::create();
    GameComm::addDialogSceneToMainLayer(promo);
    audio->clearCalls();
    promo->onClickChargeBtn(nullptr);
    settle();
    EXPECT_EQ(takeSounds(), std::vector<int>{SOUND_BUY});
    // A single child means that the promotion has closed itself and the charge list has taken its
    // place, not that the list was stacked on top of it.
    ASSERT_EQ(dialogLayer()->getChildrenCount(), 1u);
    EXPECT_NE(topDialog<SceneDialogCharge>(), nullptr);

    // The second promotion opens over the charge list left by the first half, so the back key must
    // close the promotion alone and leave the list beneath it.
    promo = DialogFirstCharge::create();
    GameComm::addDialogSceneToMainLayer(promo);
    audio->clearCalls();
    backKey();
    settle();
    EXPECT_EQ(takeSounds(), std::vector<int>{}) << "the back key closes silently";
    EXPECT_EQ(topDialog<SceneDialogCharge>() != nullptr, true);
}

}  // namespace
