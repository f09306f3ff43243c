// The shop's price rules, shared by the shop's cards, the purchase pop-up and the sprite information:
// which currencies an item is sold for, the shown (discounted) amount, the strike-through of a full
// price, the quantity the player may ask for and whether the player's balance covers a purchase.
#pragma once

#include <string>
#include <vector>

struct QuorGameObjShopItem;

namespace ShopPrice {

constexpr int FULL_PRICE = 10000;  // a `sale` factor of no discount
constexpr int MIN_QUANTITY = 1;
constexpr int MAX_QUANTITY = 99;
constexpr int SEPARATOR_TEXT = 151;  // between the diamond and the gold amount

// The currency of a purchase request's `unit`.
enum Currency { DIAMONDS = 0, GOLD = 1 };

// What the price line shows: unit 0 diamonds only, 1 gold only, any other value both.
bool showsDiamonds(int unit);
bool showsGold(int unit);
// The buy buttons of the purchase pop-up and the sprite information: diamonds for unit 0 or 2,
// gold for unit 1 or 2; no button for any other unit.
bool buysWithDiamonds(int unit);
bool buysWithGold(int unit);

// The amount shown for `price` at `factor` ten-thousandths: the product (64-bit, so that large
// prices keep their digits) as a single-precision float, divided by 10000 and truncated; clamped to
// the int range.
int amount(long long price, long long factor);
// The item's shown unit price in `currency` at its own `sale`.
int unitPrice(const QuorGameObjShopItem& item, Currency currency);

// One piece of a price line, left to right.
struct Piece {
    enum Kind { DIAMOND_ICON, GOLD_ICON, AMOUNT, SEPARATOR } kind;
    std::string text;  // "x%d" for an amount; empty for the others
};
std::vector<Piece> pieces(const QuorGameObjShopItem& item, int factor);
// A full price line of a discounted item is struck through.
bool struckThrough(const QuorGameObjShopItem& item, int factor);

// The quantity typed into the purchase pop-up: decimal digits only (anything else, or nothing, is
// 1), clamped to 1..99.
int parseQuantity(const std::string& text);

// True when `balance` covers `quantity` units at the shown unit price.
bool covers(long long balance, int shownUnitPrice, int quantity);

}  // namespace ShopPrice
