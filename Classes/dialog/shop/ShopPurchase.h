// A purchase from the purchase pop-up or the sprite information: the buy button of a currency and
// what pressing it does (the buy sound, the balance check, the waiting overlay and the request).
#pragma once

#include "dialog/shop/ShopPrice.h"

#include <functional>

struct QuorGameObjShopItem;
namespace engine {
class MenuItem;
class Node;
class Sprite;
}  // namespace engine

namespace ShopPurchase {

constexpr int TEXT_NO_GOLD = 87;
constexpr int TEXT_NO_DIAMONDS = 88;

struct BuyButton {
    engine::MenuItem* button = nullptr;
    engine::Sprite* icon = nullptr;
};
// The button "comm_img_2.png" with the icon of `currency` ("comm_img_22.png" diamonds,
// "comm_img_21.png" gold) centred on its height, the icon's left edge `iconLeft` inside the button's;
// `onPress` answers it. The caller adds the amount and places the button.
BuyButton buyButton(ShopPrice::Currency currency, float iconLeft, std::function<void(engine::Node*)> onPress);

// Plays the buy sound; with an item (else nothing more), checks that the player's balance in
// `currency` covers `quantity` units at the item's shown price: when it does not, a toast names the
// missing currency and nothing is sent; when it does, the waiting overlay shows and the purchase is
// sent through the shop manager (the shop shows the reply). True when the purchase was sent.
bool buy(const QuorGameObjShopItem* item, ShopPrice::Currency currency, int quantity);

}  // namespace ShopPurchase
