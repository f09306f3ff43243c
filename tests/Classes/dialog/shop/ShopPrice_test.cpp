// The shop's price rules: shown amounts, price lines and their strike-through, the quantity and the
// balance check.
#include "dialog/shop/ShopPrice.h"

#include "data/QuorGameObjShopItem.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

// Sets only the fields the price rules are tested on; the others stay as the constructor leaves
// them.
QuorGameObjShopItem item(int unit, int diamonds, int gold, int sale)
{
    QuorGameObjShopItem i;
    i.unit = unit;
    i.diamondprice = diamonds;
    i.goldprice = gold;
    i.sale = sale;
    return i;
}

// The line as text: "D" and "G" for the icons, "|" for the separator.
std::string line(const QuorGameObjShopItem& i, int factor)
{
    std::string out;
    // Pieces are joined in the order they are returned, so the text also checks that each icon
    // precedes its amount.
    for (const ShopPrice::Piece& p : ShopPrice::pieces(i, factor)) {
        if (p.kind == ShopPrice::Piece::DIAMOND_ICON) out += "D";
        if (p.kind == ShopPrice::Piece::GOLD_ICON) out += "G";
        if (p.kind == ShopPrice::Piece::SEPARATOR) out += "|";
        if (p.kind == ShopPrice::Piece::AMOUNT) out += p.text;
    }
    return out;
}

TEST(ShopPrice, AmountIsTheProductAsAFloatDividedAndTruncated)
{
    struct Case {
        long long price, factor;
        int shown;
    } cases[] = {
        {100, 10000, 100},
        {100, 8000, 80},
        {10, 7500, 7},
        {99999, 9999, 99989},
        {1, 9999, 0},
        {0, 8000, 0},
        {60, 5000, 30},
        {7, 10000, 7},
        {2147483647, 10000, 2147483647},
        // Products past the int range keep their digits (64-bit), and a result past it is clamped.
        {2000000000, 20000, INT_MAX},
        {-100, 8000, -80},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShopPrice::amount(c.price, c.factor), c.shown) << c.price << " at " << c.factor;
}

// The factor is passed apart from the item's sale, so one item can give both its reduced and its
// full line. At sale 8000, factor 8000 shows 80 plain, while factor 10000 shows 100 struck
// through. Without a discount the full price is never struck.
TEST(ShopPrice, LinesByUnitSaleAndFactor)
{
    struct Case {
        int unit, sale, factor;
        const char* shows;
        bool struck;
    } cases[] = {
        {0, 10000, 10000, "Dx100", false},       {1, 10000, 10000, "Gx900", false},
        {2, 10000, 10000, "Dx100|Gx900", false}, {7, 10000, 10000, "Dx100|Gx900", false},
        {0, 8000, 8000, "Dx80", false},          {0, 8000, 10000, "Dx100", true},
        {2, 8000, 10000, "Dx100|Gx900", true},   {2, 8000, 8000, "Dx80|Gx720", false},
        {1, 5000, 5000, "Gx450", false},         {1, 5000, 10000, "Gx900", true},
    };
    for (const Case& c : cases) {
        const QuorGameObjShopItem i = item(c.unit, 100, 900, c.sale);
        EXPECT_EQ(line(i, c.factor), c.shows) << "unit " << c.unit << " sale " << c.sale << " factor " << c.factor;
        EXPECT_EQ(ShopPrice::struckThrough(i, c.factor), c.struck)
            << "unit " << c.unit << " sale " << c.sale << " factor " << c.factor;
    }
}

// Buttons go by exact unit values: 3 and -1 offer none, although the price line above shows both
// currencies for a unit such as 7.
TEST(ShopPrice, BuyButtonsByUnit)
{
    struct Case {
        int unit;
        bool diamonds, gold;
    } cases[] = {{0, true, false}, {1, false, true}, {2, true, true}, {3, false, false}, {-1, false, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(ShopPrice::buysWithDiamonds(c.unit), c.diamonds) << c.unit;
        EXPECT_EQ(ShopPrice::buysWithGold(c.unit), c.gold) << c.unit;
    }
}

// The whole text must be digits: "7a" and " 7" give 1, not 7. Too many digits count as a large
// number and give 99.
TEST(ShopPrice, QuantityIsParsedStrictlyAndClampedToOneToNinetyNine)
{
    struct Case {
        const char* text;
        int quantity;
    } cases[] = {{"", 1},     {"abc", 1}, {"0", 1},  {"7", 7},  {"999", 99}, {"99", 99},
                 {"150", 99}, {"-5", 1},  {"7a", 1}, {" 7", 1}, {"007", 7},  {"99999999999999999999", 99}};
    for (const Case& c : cases) EXPECT_EQ(ShopPrice::parseQuantity(c.text), c.quantity) << '"' << c.text << '"';
}

TEST(ShopPrice, BalanceCoversTheShownTotal)
{
    // 50 diamonds: 60 at sale 5000 shows 30, one unit is covered, two are not.
    const int unit = ShopPrice::unitPrice(item(0, 60, 0, 5000), ShopPrice::DIAMONDS);
    EXPECT_EQ(unit, 30);
    EXPECT_TRUE(ShopPrice::covers(50, unit, 1));
    EXPECT_FALSE(ShopPrice::covers(50, unit, 2));
    // A balance equal to the total is enough: 2 * 30 = 60.
    EXPECT_TRUE(ShopPrice::covers(60, unit, 2));
    // 99 units at a large price do not overflow.
    EXPECT_FALSE(ShopPrice::covers(INT_MAX, INT_MAX, 99));
}

}  // namespace
