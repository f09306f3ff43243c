// The shop's price rules.
#include "dialog/shop/ShopPrice.h"

#include "data/QuorGameObjShopItem.h"

#include <climits>

namespace ShopPrice {

// Any unit other than 1 counts here, so an unknown unit such as 7 shows both currencies while
// buysWithDiamonds and buysWithGold give it no button.
bool showsDiamonds(int unit)
{
    return unit != GOLD;
}

bool showsGold(int unit)
{
    return unit != DIAMONDS;
}

bool buysWithDiamonds(int unit)
{
    return unit == 0 || unit == 2;
}

bool buysWithGold(int unit)
{
    return unit == 1 || unit == 2;
}

// Discounts by ten-thousandths and drops the fraction: price 199 at factor 8500 is 1691500 / 10000
// = 169.15, shown as 169.
int amount(long long price, long long factor)
{
    const float shown = static_cast<float>(price * factor) / static_cast<float>(FULL_PRICE);
    // Clamped before the cast, because converting a float outside the int range is undefined
    // behaviour.
    if (shown >= static_cast<float>(INT_MAX)) return INT_MAX;
    if (shown <= static_cast<float>(INT_MIN)) return INT_MIN;
    return static_cast<int>(shown);
}

int unitPrice(const QuorGameObjShopItem& item, Currency currency)
{
    return amount(currency == DIAMONDS ? item.diamondprice : item.goldprice, item.sale);
}

std::vector<Piece> pieces(const QuorGameObjShopItem& item, int factor)
{
    std::vector<Piece> out;
    auto add = [&](Piece::Kind icon, int price) {
        out.push_back({icon, std::string()});
        out.push_back({Piece::AMOUNT, "x" + std::to_string(amount(price, factor))});
    };
    if (showsDiamonds(item.unit)) add(Piece::DIAMOND_ICON, item.diamondprice);
    // The separator appears only between two amounts, so a line has two pieces for one currency
    // and five for both.
    if (showsDiamonds(item.unit) && showsGold(item.unit)) out.push_back({Piece::SEPARATOR, std::string()});
    if (showsGold(item.unit)) add(Piece::GOLD_ICON, item.goldprice);
    return out;
}

bool struckThrough(const QuorGameObjShopItem& item, int factor)
{
    return item.sale != FULL_PRICE && factor == FULL_PRICE;
}

// Leading zeros are harmless ("007" gives 7), "0" rises to 1, and "250" stops growing at 250 and
// returns 99. Scanning continues after that, so "250x" still gives 1.
int parseQuantity(const std::string& text)
{
    if (text.empty()) return MIN_QUANTITY;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return MIN_QUANTITY;
        // Saturates: a long run of digits is simply "many".
        if (value <= MAX_QUANTITY) value = value * 10 + (c - '0');
    }
    if (value < MIN_QUANTITY) return MIN_QUANTITY;
    return value > MAX_QUANTITY ? MAX_QUANTITY : value;
}

// Widened before multiplying, so a large unit price times the quantity cannot overflow int.
bool covers(long long balance, int shownUnitPrice, int quantity)
{
    return balance >= static_cast<long long>(shownUnitPrice) * quantity;
}

}  // namespace ShopPrice
