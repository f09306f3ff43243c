// One price line of the shop, its purchase pop-up and its special offers: currency icons and
// "x%d" amounts left to right without gaps, centred as a group on the card's width at height y
// (icons centred on y, texts on y - 3), and a 2-point black line through a discounted item's full
// price.
#pragma once

#include "engine/base/Color.h"

#include <vector>

struct QuorGameObjShopItem;
namespace engine {
class Label;
class LayerColor;
class Node;
}  // namespace engine

struct ShopPriceLine {
    engine::Node* group = nullptr;         // the pieces' parent, its size the group's
    engine::LayerColor* strike = nullptr;  // null unless the line is struck through
    std::vector<engine::Label*> amounts;   // left to right

    struct Style {
        float iconScale = 0.5f;
        float fontSize = 18;
    };
    // Builds the line for `item` at `factor` on `card`.
    static ShopPriceLine add(engine::Node* card, const QuorGameObjShopItem& item, float y, int factor,
                             const engine::Color4B& colour, const Style& style);
};
