// The sprite information pop-up: a sprite's name and description, a live preview of its two active
// skills with their cards, a panel of its attributes with what its star upgrades add, and, when the
// shop opened it, the buy area: a label for an owned sprite, a link to the first top-up promotion
// for the first top-up gift sprite, or one buy button per currency. Buying sends the purchase for
// one unit and closes the pop-up; the shop shows the result.
#pragma once

#include "data/QuorGameObjShopItem.h"
#include "dialog/ModalLayer.h"
#include "dialog/shop/ShopPurchase.h"

#include <optional>

class SkillDisplayLayer;
namespace engine {
class Label;
class MenuItem;
class Node;
class ScrollView;
}  // namespace engine

class DialogSpriteInfo : public ModalLayer {
public:
    using DialogBase::init;
    static constexpr int VEIL_ALPHA = 125;
    static constexpr float PANEL_WIDTH = 890;
    static constexpr float PANEL_HEIGHT = 655;
    static constexpr float PREVIEW_WIDTH = 465;
    static constexpr float GAP = 17;
    static constexpr float ATTR_ROW = 33;
    static constexpr int TAG_PREVIEW = 1000001;
    static constexpr int TEXT_NO_GOLD = ShopPurchase::TEXT_NO_GOLD;
    static constexpr int TEXT_NO_DIAMONDS = ShopPurchase::TEXT_NO_DIAMONDS;
    static constexpr int TEXT_OWNED = 152;
    static constexpr int TEXT_FIRST_CHARGE = 359;
    static constexpr int TEXT_ELEMENT = 234;
    static constexpr int TEXT_ELEMENT_NAME = 211;  // + wuxing
    static constexpr int TEXT_ELEMENT_NOTE = 228;  // + wuxing

    // `item` (may be null: no buy area) is copied.
    static DialogSpriteInfo* create(int spriteId, const QuorGameObjShopItem* item);
    bool init(int spriteId, const QuorGameObjShopItem* item) { return initItem(spriteId, item); }
    bool initItem(int spriteId, const QuorGameObjShopItem* item);

    // A skill card was tapped: the preview shows its skill unless it already does.
    void onMenuCallback(engine::Node* card);
    // Opens the attribute panel when it is closed, closes it otherwise.
    void onClickShuxing(engine::Node* sender);
    void onClickDiamondBuy(engine::Node* sender);
    void onClickGoldBuy(engine::Node* sender);
    void onClickToFirstCharge(engine::Node* sender);

    bool isAttributePanelOpen() const;
    int getSpriteId() const { return m_spriteId; }
    engine::Node* getPanel() const { return m_panel; }
    engine::Node* getInfoFrame() const { return m_info; }
    SkillDisplayLayer* getPreview() const { return m_preview; }
    engine::MenuItem* getSkillCard(int i) const { return i == 0 ? m_card1 : m_card2; }
    engine::MenuItem* getAttributeButton() const { return m_closedButton; }
    engine::Node* getAttributePanel() const { return m_attr; }
    engine::Node* getAttributeRows() const { return m_rows; }
    engine::MenuItem* getDiamondButton() const { return m_diamondButton; }
    engine::MenuItem* getGoldButton() const { return m_goldButton; }
    engine::MenuItem* getFirstChargeButton() const { return m_firstChargeButton; }
    engine::Label* getOwnedLabel() const { return m_ownedLabel; }

protected:
    void onModalTouchEnded(engine::Touch* touch) override;

private:
    engine::MenuItem* createItem(const engine::Size& size, int skillId);
    void createShuxing(const engine::Size& size, const engine::Vec2& position);
    static engine::Label* createAttrTTF(int value, int valueType);
    void createBuyArea(engine::Node* menu, float y);
    engine::MenuItem* addBuyButton(ShopPrice::Currency currency, engine::Node* menu);
    void setPanelOpen(bool open);
    void buy(ShopPrice::Currency currency);

    int m_spriteId = 0;
    std::optional<QuorGameObjShopItem> m_item;
    engine::Node* m_panel = nullptr;
    engine::Node* m_info = nullptr;
    SkillDisplayLayer* m_preview = nullptr;
    engine::MenuItem* m_card1 = nullptr;
    engine::MenuItem* m_card2 = nullptr;
    engine::MenuItem* m_closedButton = nullptr;
    engine::MenuItem* m_openButton = nullptr;
    engine::Node* m_attr = nullptr;
    engine::Node* m_rows = nullptr;
    engine::MenuItem* m_diamondButton = nullptr;
    engine::MenuItem* m_goldButton = nullptr;
    engine::MenuItem* m_firstChargeButton = nullptr;
    engine::Label* m_ownedLabel = nullptr;
};
