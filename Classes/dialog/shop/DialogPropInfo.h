// The purchase pop-up for a shop item that is not a sprite: the article's name, picture and price,
// a quantity from 1 to 99, and one buy button per currency the item is bought with, each showing the
// total for the quantity. A buy button checks the balance against that total, shows the waiting
// overlay and sends the purchase; the reply goes to the shop. The pop-up stays open until closed.
#pragma once

#include "engine/ui/EditBoxDelegate.h"

#include "data/QuorGameObjShopItem.h"
#include "dialog/ModalLayer.h"
#include "dialog/shop/ShopPurchase.h"

namespace engine {
class EditBox;
class Label;
class MenuItem;
class Node;
}  // namespace engine

class DialogPropInfo : public ModalLayer, public engine::EditBoxDelegate {
public:
    using DialogBase::init;
    static constexpr int VEIL_ALPHA = 125;
    static constexpr float PANEL_WIDTH = 530;
    static constexpr float PANEL_HEIGHT = 480;
    static constexpr int TEXT_PRICE = 217;
    static constexpr int TEXT_QUANTITY = 218;
    static constexpr int TEXT_NO_GOLD = ShopPurchase::TEXT_NO_GOLD;
    static constexpr int TEXT_NO_DIAMONDS = ShopPurchase::TEXT_NO_DIAMONDS;

    // The pop-up keeps its own copy of `item`.
    static DialogPropInfo* create(const QuorGameObjShopItem& item);
    bool init(const QuorGameObjShopItem& item) { return initItem(item); }
    bool initItem(const QuorGameObjShopItem& item);

    void editBoxReturn(engine::EditBox* box) override;
    void onClickDiamondBuy(engine::Node* sender);
    void onClickGoldBuy(engine::Node* sender);

    // The quantity the edit box holds now, parsed and clamped.
    int quantity() const;
    const QuorGameObjShopItem& getItem() const { return m_item; }
    engine::Node* getPanel() const { return m_panel; }
    engine::Node* getInnerFrame() const { return m_inner; }
    engine::Node* getPicture() const { return m_picture; }
    engine::EditBox* getEditBox() const { return m_edit; }
    engine::MenuItem* getDiamondButton() const { return m_diamondButton; }
    engine::MenuItem* getGoldButton() const { return m_goldButton; }
    engine::Label* getDiamondTotal() const { return m_diamondTotal; }
    engine::Label* getGoldTotal() const { return m_goldTotal; }

private:
    engine::MenuItem* addBuyButton(ShopPrice::Currency currency, engine::Node* menu);
    void showTotals(int quantity);
    void buy(ShopPrice::Currency currency);

    QuorGameObjShopItem m_item;
    engine::Label* m_diamondTotal = nullptr;
    engine::Label* m_goldTotal = nullptr;
    engine::EditBox* m_edit = nullptr;
    engine::Node* m_panel = nullptr;
    engine::Node* m_inner = nullptr;
    engine::Node* m_picture = nullptr;
    engine::MenuItem* m_diamondButton = nullptr;
    engine::MenuItem* m_goldButton = nullptr;
};
