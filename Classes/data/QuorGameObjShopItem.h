// One entry of the in-game shop.
#pragma once

namespace qv {
class obj_shopitem;
}

struct QuorGameObjShopItem {
    // Price factor of full price, in ten-thousandths.
    static constexpr int kFullPrice = 10000;

    // Copies the required fields and each optional one the entry carries. An entry without `sale`
    // sells at full price.
    void apply(const qv::obj_shopitem& entry);

    int index = 0;
    // A SHOP_TYPE: 0 special offers, 1 sprites, 2 skins, 3 props, 4 colours, 5 other goods.
    int type = 5;
    int articlesid = 0;
    // 0 sold for diamonds, 1 for gold, other values for both.
    int unit = 0;
    int diamondprice = 0;
    int goldprice = 0;
    int mask = 0;
    int sale = kFullPrice;
};
