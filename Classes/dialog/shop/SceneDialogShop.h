// The lobby's full-window shop: a column of tabs, one per shop type that has items; a page shows
// that type's items as cards, five to a row (sprites under six sprite-type sub-tabs), each with its
// picture, name, price lines and a button. Sprite cards open the sprite information, other cards the
// purchase pop-up; both send their purchase, and its reply comes back here: a toast with the result
// and, on success, the page rebuilt where the player had scrolled it. The currency strip follows the
// profile and owned-articles pushes; its diamond "+" opens the top-up list.
#pragma once

#include "data/QuorGameObjShopItem.h"
#include "dialog/GridTableSource.h"
#include "dialog/ModalLayer.h"

#include <vector>

class LobbyFrame;
class TabStrip;
namespace qv {
class rsp_buy_shopitem;
class rsp_shop;
}  // namespace qv
namespace engine {
class Label;
class MenuItem;
class Node;
class TableView;
}  // namespace engine

class SceneDialogShop : public ModalLayer {
public:
    using DialogBase::init;
    static constexpr int TAG_MENU = 300000;
    static constexpr int TAG_CLOSE = 300001;
    static constexpr int TAG_GOLD_PLUS = 300002;
    static constexpr int TAG_MONEY_PLUS = 300003;
    static constexpr int TAG_STONE_PLUS = 300004;
    static constexpr int TAG_GOLD_LABEL = 400001;
    static constexpr int TAG_MONEY_LABEL = 400002;
    static constexpr int TAG_STONE_LABEL = 400003;
    static constexpr int TAG_PAGE = 400004;
    static constexpr int TAG_TABS = 400005;
    static constexpr int TAG_INNER = 400006;
    static constexpr int TAG_CARD_BUTTON = 400100;
    static constexpr int TYPE_COUNT = 6;
    static constexpr int TYPE_SPECIAL = 0;
    static constexpr int TYPE_SPRITE = 1;
    static constexpr int PER_ROW = 5;
    static constexpr float ROW_HEIGHT = 390;
    static constexpr float PAGE_WIDTH = 1155;
    static constexpr int TEXT_BOUGHT = 70;
    static constexpr int TEXT_REFUSED = 71;
    static constexpr int TEXT_OWNED = 152;
    static constexpr int TEXT_BUY = 153;
    static constexpr int TEXT_FIRST_CHARGE = 359;
    static constexpr int ARTICLE_CLASS_SPRITE = 82;
    static constexpr int ARTICLE_CLASS_PROP = 84;

    struct SubTab {
        int textId;
        int mask;
    };
    static const std::vector<SubTab>& spriteTabs();
    // The shop types that get a tab, in order: those with at least one item.
    static std::vector<int> tabTypes();
    // The sprite of a sprite article (0 when the article is not one).
    static int spriteOfArticle(int articleId);

    static SceneDialogShop* create();
    bool init() override;

    // Activates the left tab of `type` (sound and page, as a tap does); nothing for a type without a
    // tab or when it is the current one.
    void showPage(int type);
    // Sprite sub-tab by mask (what a sub-tab does).
    void showSpriteType(int mask);
    // The card buttons, with the card's own copy of the item.
    void onClickShowInfo(const QuorGameObjShopItem& item);
    void onClickBuy(const QuorGameObjShopItem& item);

    bool onRspShop(const qv::rsp_shop& list);
    bool onRspBuyShopItem(const qv::rsp_buy_shopitem& reply);

    int getPageType() const { return m_pageType; }
    int getSpriteMask() const { return m_spriteMask; }
    // Copies of the items the current table shows, in order.
    const std::vector<QuorGameObjShopItem>& getShownList() const { return m_shown; }
    engine::TableView* getTable() const { return m_table; }
    engine::Node* getPage() const { return m_page; }
    engine::Node* getOuterFrame() const { return m_outer; }
    engine::Node* getInnerFrame() const { return m_inner; }
    TabStrip* getTabs() const { return m_tabs; }
    TabStrip* getSpriteTabs() const { return m_spriteTabs; }
    const std::vector<int>& getTabTypeList() const { return m_tabTypes; }
    LobbyFrame* getFrame() const { return m_frame; }
    // The special page's cards (null when fewer items).
    engine::Node* getSpecialCard(int i) const { return i >= 0 && i < 2 ? m_special[i] : nullptr; }

    SceneDialogShop();

private:
    void buildTabs();
    void onLeftTab(int index);
    void buildPage(int type);
    void onSpriteTab(int index);
    void clearPage();
    void buildOuterFrame();
    void buildListPage(int type);
    void buildSpritePage();
    void buildSpecialPage();
    void buildTable(engine::Node* inner);
    engine::Node* buildCard(const QuorGameObjShopItem& item, float slotWidth);
    engine::Node* buildSpecialCard(const QuorGameObjShopItem& item, float x);
    void addCardButton(engine::Node* card, const QuorGameObjShopItem& item, bool sprite, bool owned, bool gift,
                       float y);

    bool m_opening = true;
    int m_pageType = -1;
    int m_spriteMask = 0;
    std::vector<QuorGameObjShopItem> m_shown;
    engine::TableView* m_table = nullptr;
    GridTableSource m_source;
    float m_savedX = -9999, m_savedY = -9999;
    LobbyFrame* m_frame = nullptr;
    engine::Node* m_page = nullptr;
    engine::Node* m_outer = nullptr;
    engine::Node* m_inner = nullptr;
    engine::Node* m_special[2] = {nullptr, nullptr};
    TabStrip* m_tabs = nullptr;
    TabStrip* m_spriteTabs = nullptr;
    std::vector<int> m_tabTypes;
    std::vector<engine::Label*> m_tabLabels;
    std::vector<engine::Label*> m_spriteTabLabels;
};
