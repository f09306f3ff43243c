// The purchase pop-up: buttons by currency, the quantity and its totals, and the balance check.
#include "dialog/shop/DialogPropInfo.h"

#include "tests/Classes/dialog/shop/ShopTestFixture.h"

#include "engine/ui/EditBox.h"
#include "engine/ui/MenuItem.h"

#include <gtest/gtest.h>

namespace {

// Opens the purchase pop-up for an item with chosen currency, prices and sale, then follows the
// typed quantity through to the totals and the purchase. The sale counts in ten-thousandths, so
// 10000 is the full price. Purchases are judged by what they leave behind: the waiting display
// when a request went out, a toast when the balance was too small.
class DialogPropInfoTest : public ShopTest {
protected:
    DialogPropInfo* open(int unit, int diamonds, int gold, int sale)
    {
        QuorGameObjShopItem item;
        item.index = 31;
        item.type = 3;
        item.articlesid = shopseed::kProp;
        item.unit = unit;
        item.diamondprice = diamonds;
        item.goldprice = gold;
        item.sale = sale;
        DialogPropInfo* popup = DialogPropInfo::create(item);
        EXPECT_NE(popup, nullptr);
        GameComm::addDialogSceneToMainLayer(popup);
        audio->clearCalls();
        return popup;
    }
    // Setting the text alone does not finish the input; the return callback does, and that is
    // where the quantity is clamped and the totals are renewed.
    static void confirm(DialogPropInfo* popup, const std::string& text)
    {
        popup->getEditBox()->setText(text);
        popup->editBoxReturn(popup->getEditBox());
    }
};

TEST_F(DialogPropInfoTest, ButtonsByUnit)
{
    // Unit 0 sells for diamonds, 1 for gold and 2 for both; 3 offers no button at all.
    struct Case {
        int unit;
        bool diamonds, gold;
    } cases[] = {{0, true, false}, {1, false, true}, {2, true, true}, {3, false, false}};
    for (const Case& c : cases) {
        DialogPropInfo* popup = open(c.unit, 10, 100, 10000);
        EXPECT_EQ(popup->getDiamondButton() != nullptr, c.diamonds) << c.unit;
        EXPECT_EQ(popup->getGoldButton() != nullptr, c.gold) << c.unit;
        EXPECT_EQ(popup->getDiamondTotal() != nullptr, c.diamonds) << c.unit;
        popup->close();
        settle();
    }
}

TEST_F(DialogPropInfoTest, ConfirmedQuantityIsClampedAndTheTotalsFollow)
{
    // 10 diamonds and 100 gold at sale 7500: unit prices 7 and 75, truncated before multiplying.
    DialogPropInfo* popup = open(2, 10, 100, 7500);
    EXPECT_EQ(popup->getEditBox()->getText(), "1");
    EXPECT_EQ(popup->getDiamondTotal()->getString(), "7");
    // Truncating first matters: five at 7.5 diamonds would give 37, while 5 * 7 gives 35. A typed
    // 150 becomes 99, so 99 * 7 = 693 and 99 * 75 = 7425.
    struct Case {
        const char* typed;
        const char* shown;
        const char* diamonds;
        const char* gold;
    } cases[] = {{"5", "5", "35", "375"},
                 {"150", "99", "693", "7425"},
                 {"0", "1", "7", "75"},
                 {"", "1", "7", "75"},
                 {"abc", "1", "7", "75"}};
    for (const Case& c : cases) {
        confirm(popup, c.typed);
        EXPECT_EQ(popup->getEditBox()->getText(), c.shown) << c.typed;
        EXPECT_EQ(popup->getDiamondTotal()->getString(), c.diamonds) << c.typed;
        EXPECT_EQ(popup->getGoldTotal()->getString(), c.gold) << c.typed;
    }
}

TEST_F(DialogPropInfoTest, BalanceCheckUsesTheShownTotal)
{
    // Gold comes first, diamonds second.
    seedProfile(1000, 50);
    // 60 diamonds at sale 5000 show 30: one unit fits 50 diamonds, two do not.
    DialogPropInfo* popup = open(2, 60, 2000, 5000);
    popup->onClickDiamondBuy(nullptr);
    EXPECT_EQ(takeSounds(), std::vector<int>{SOUND_BUY});
    EXPECT_TRUE(waitingShown()) << "sent";
    EXPECT_EQ(toasts(), std::vector<std::string>{});
    // Hidden again so that the next check can tell that the refused purchase did not bring it
    // back.
    DialogWaiting::hide();

    confirm(popup, "2");
    popup->onClickDiamondBuy(nullptr);
    EXPECT_FALSE(waitingShown());
    // Reading the toasts does not empty the list, so the gold refusal below is expected behind
    // this one.
    EXPECT_EQ(toasts(), std::vector<std::string>{"text 88"});
    // 2000 gold at half price is 1000 a unit: the player's 1000 pay one, not two.
    popup->onClickGoldBuy(nullptr);
    EXPECT_EQ(toasts(), (std::vector<std::string>{"text 88", "text 87"}));
    EXPECT_EQ(popup->getParent(), dialogLayer()) << "the pop-up stays open";
}

TEST_F(DialogPropInfoTest, PurchaseTakesOneToNinetyNineWhateverTheBoxHolds)
{
    seedProfile(100000, 100000);
    DialogPropInfo* popup = open(0, 10, 0, 10000);
    // The return callback is left out here, so the purchase itself has to bring 999 down to 99 and
    // refresh box and total.
    popup->getEditBox()->setText("999");
    popup->onClickDiamondBuy(nullptr);
    EXPECT_EQ(popup->quantity(), 99);
    EXPECT_EQ(popup->getEditBox()->getText(), "99");
    EXPECT_EQ(popup->getDiamondTotal()->getString(), "990");
    EXPECT_TRUE(waitingShown());
}

}  // namespace
