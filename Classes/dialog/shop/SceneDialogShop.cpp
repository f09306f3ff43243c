// The lobby's shop.
#include "dialog/shop/SceneDialogShop.h"

#include "engine/render/Label.h"
#include "engine/render/NineSliceSprite.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/MenuItemSprite.h"
#include "engine/ui/TableView.h"

#include "Widget/DialogWaiting.h"
#include "app/GameFlowLinks.h"
#include "core/GameDelegate.h"
#include "data/GameArticleManager.h"
#include "data/GameRoleManager.h"
#include "data/GameShopManager.h"
#include "data/QuorGameObjArticle.h"
#include "data/QuorGameObjArticleSprite.h"
#include "data/QuorGameObjSprite.h"
#include "dialog/LobbyFrame.h"
#include "dialog/LobbyIds.h"
#include "dialog/LobbyScreenTable.h"
#include "dialog/SpriteCard.h"
#include "dialog/TabStrip.h"
#include "dialog/shop/DialogPropInfo.h"
#include "dialog/shop/DialogSpriteInfo.h"
#include "dialog/shop/ShopPrice.h"
#include "dialog/shop/ShopPriceLine.h"
#include "msg_shop.pb.h"
#include "scene/SceneUtil.h"

#include <algorithm>
#include <string>

namespace {

// Builds the shop window from the shop, article and sprite managers' data and rebuilds it when a
// reply arrives. Control runs down a chain: selecting a left tab builds its page, the page lays
// out its frames and copies its items into m_shown, and the table asks for cards by index into
// that list. The sprite page has one more step, since its sub-tab selection does the filling. A
// card's button opens a pop-up, and the two reply handlers carry the scroll position across a
// rebuild in m_savedX and m_savedY. While m_opening is set, the same selections run without their
// click sound.
constexpr int kAnyType = 1 | 2 | 4 | 8 | 16 | 32;
// Marks "no saved scroll position". The header starts m_savedX and m_savedY at the same literal,
// so change both together: if they differed, the first table built would take the start values for
// a saved position.
constexpr float kNone = -9999;
const engine::Color4B kTabText(14, 114, 161, 255);
const engine::Color4B kTabSelectedText(193, 98, 0, 255);
const engine::Color4B kCardPrice(42, 115, 161, 255);
const engine::Color4B kBuyText(198, 96, 0, 255);
const engine::Color4B kOwnedText(47, 143, 3, 255);
// The centre of the first left tab; buildTabs works back from it to the strip's own position.
constexpr float kLeftTabTop = 502.5f;
constexpr float kLeftTabStep = 95;
constexpr float kSubTabStep = 183;

// Used with stable_sort, so items with equal indexes keep the order in which the manager returned
// them.
bool byIndex(const QuorGameObjShopItem& a, const QuorGameObjShopItem& b)
{
    return a.index < b.index;
}

// Lets a card leave its picture out when the article's icon has no frame in the cache.
bool frameExists(const std::string& name)
{
    return engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name) != nullptr;
}

// The insets give the stretchable middle of the frame, so the borders keep their shape at the
// requested size.
engine::NineSliceSprite* nineSlice(const char* frame, const engine::Rect& insets, const engine::Size& size)
{
    engine::NineSliceSprite* sprite = engine::NineSliceSprite::createWithSpriteFrameName(frame, insets);
    sprite->setContentSize(size);
    return sprite;
}

}  // namespace

// The order here is the order of the sub-tabs: buildSpritePage and onSpriteTab both use a tab's
// index as an index into this list. The first mask, 63, has all six type bits set; the bit 32 has
// no sub-tab of its own, so a sprite with that bit alone shows under the first one.
const std::vector<SceneDialogShop::SubTab>& SceneDialogShop::spriteTabs()
{
    static const std::vector<SubTab> tabs = {{144, 63}, {145, 1}, {146, 2}, {147, 4}, {148, 8}, {149, 16}};
    return tabs;
}

// The result also maps tab indexes to types. With items in types 0, 1 and 4 it is {0, 1, 4}, so
// the third tab, index 2, stands for type 4.
std::vector<int> SceneDialogShop::tabTypes()
{
    std::vector<int> types;
    GameShopManager* shop = GameShopManager::getInstance();
    for (int type = 0; type < TYPE_COUNT; ++type)
        if (shop->getShopItemCountByType(type) > 0) types.push_back(type);
    return types;
}

// The cast gives null both for an unknown article and for one of another kind, so both end as 0.
int SceneDialogShop::spriteOfArticle(int articleId)
{
    auto* article =
        dynamic_cast<QuorGameObjArticleSprite*>(GameArticleManager::getInstance()->getArticleById(articleId));
    return article ? article->spriteid : 0;
}

// The source starts as a placeholder with no width and no card builder. buildTable replaces it
// once the page's size is known.
SceneDialogShop::SceneDialogShop() : m_source(PER_ROW, engine::Size(0, ROW_HEIGHT), nullptr) {}

SceneDialogShop* SceneDialogShop::create()
{
    return engine::createAutoreleased<SceneDialogShop>();
}

// m_page has to exist before buildTabs, because selecting the sprite tab there already builds a
// page into it.
bool SceneDialogShop::init()
{
    if (!initModal(-1, BackKey::CloseWithClick)) return false;
    setTag(TAG_DIALOG_SHOP);
    useSheet("res/shop_res");
    const engine::Size win = getContentSize();

    LobbyFrameSpec spec;
    spec.titleBarFrame = "shop_img_1.png";
    spec.titleFrame = "shop_img_0.png";
    spec.titleAtLeft = true;
    m_frame = LobbyFrame::create(spec);
    addChild(m_frame);
    const float titleHeight = m_frame->getTitle() ? m_frame->getTitle()->getContentSize().height : 0;

    m_page = engine::Node::create();
    m_page->setContentSize(engine::Size(PAGE_WIDTH, win.height - titleHeight - 20));
    m_page->setPosition(win.width - 40 - PAGE_WIDTH, 14);
    addChild(m_page, 1, TAG_PAGE);

    // Both replies are taken for as long as the delegates are held: a new shop list rebuilds tabs
    // and page, a purchase reply rebuilds the page alone.
    holdDelegate<GameShopManager>(&GameShopManager::setDelegate, MakeDelegate(this, &SceneDialogShop::onRspShop));
    holdDelegate<GameShopManager>(&GameShopManager::setBuyDelegate,
                                  MakeDelegate(this, &SceneDialogShop::onRspBuyShopItem));
    buildTabs();
    // m_opening starts as true, so the selections made by buildTabs were silent; from here on a
    // tab change plays its click.
    m_opening = false;
    return true;
}

// Also run for a new shop list, so the old strip goes first. Its labels are children of its tabs,
// which is why m_tabLabels is emptied along with it.
void SceneDialogShop::buildTabs()
{
    if (m_tabs) m_tabs->removeFromParentAndCleanup(true);
    m_tabs = nullptr;
    m_tabLabels.clear();
    m_tabTypes = tabTypes();
    std::vector<TabStrip::Tab> tabs(m_tabTypes.size(), TabStrip::Tab{"comm_img_28.png", "comm_img_29.png", "", 28});
    float gap = 0;
    // The strip takes the space between tabs, not the step between their centres, so the frame's
    // height is taken off: a frame 80 high gives a gap of 15.
    if (!tabs.empty()) gap = kLeftTabStep - SceneUtil::frameSprite(tabs[0].normalFrame)->getContentSize().height;
    m_tabs = TabStrip::create(TabStrip::Orientation::Vertical, tabs, gap, [this](int index) { onLeftTab(index); });
    // The first tab's centre at 502.5, the others 95 apart below it.
    const engine::Size span = m_tabs->getContentSize();
    // Stays 0 when no type has items, as there is no tab to measure then. For three tabs 80 high
    // with gaps of 15 the strip is 270 high and goes to y 272.5: its top is at 542.5 and the first
    // centre at 502.5.
    float tabHeight = 0;
    if (m_tabs->getTabCount() > 0) tabHeight = m_tabs->getTab(0)->getContentSize().height;
    m_tabs->setPosition(0, kLeftTabTop + tabHeight / 2 - span.height);
    addChild(m_tabs, 2, TAG_TABS);
    for (size_t i = 0; i < m_tabTypes.size(); ++i) {
        engine::MenuItemSprite* item = m_tabs->getTab(static_cast<int>(i));
        item->setTag(m_tabTypes[i]);
        // The tab names are consecutive texts from 138 on, in type order: type 1 takes text 139,
        // type 5 text 143.
        engine::Label* label = SceneUtil::buttonLabel(SceneUtil::str(138 + m_tabTypes[i]), 28, kTabText);
        label->setPosition(52, item->getContentSize().height / 2 + 4);
        item->addChild(label, 1);
        m_tabLabels.push_back(label);
    }
    // The sprite page is the one the shop opens on. The selection calls onLeftTab, which needs
    // m_tabs and the labels, so it comes last. Without sprite items nothing is selected here.
    const auto sprite = std::find(m_tabTypes.begin(), m_tabTypes.end(), TYPE_SPRITE);
    if (sprite != m_tabTypes.end()) m_tabs->select(static_cast<int>(sprite - m_tabTypes.begin()), true);
}

// Runs for taps and for selections made in code. The selected label changes colour and moves 30 to
// the right, the others go back to 52, and then the tab's type decides the page.
void SceneDialogShop::onLeftTab(int index)
{
    if (index < 0 || index >= static_cast<int>(m_tabTypes.size())) return;
    if (!m_opening) GameFlowLinks::playEffect(SOUND_CLICK);
    for (size_t i = 0; i < m_tabLabels.size(); ++i) {
        const bool selected = static_cast<int>(i) == index;
        m_tabLabels[i]->setTextColor(selected ? kTabSelectedText : kTabText);
        m_tabLabels[i]->setPositionX(selected ? 82 : 52);
    }
    buildPage(m_tabTypes[index]);
}

// Goes through the strip instead of calling buildPage, so that the highlighted tab, the label
// colours and the page stay in step.
void SceneDialogShop::showPage(int type)
{
    const auto at = std::find(m_tabTypes.begin(), m_tabTypes.end(), type);
    if (at != m_tabTypes.end()) m_tabs->select(static_cast<int>(at - m_tabTypes.begin()), true);
}

void SceneDialogShop::buildPage(int type)
{
    // A type without a tab leaves the current page as it is.
    if (std::find(m_tabTypes.begin(), m_tabTypes.end(), type) == m_tabTypes.end()) return;
    // Set before building, because buildCard reads it while the table loads to tell sprite cards
    // from the others.
    m_pageType = type;
    if (type == TYPE_SPECIAL)
        buildSpecialPage();
    else if (type == TYPE_SPRITE)
        buildSpritePage();
    else
        buildListPage(type);
}

// The frames, the table and the sub-tabs are descendants of m_page and go with its children, so
// the pointers to them are reset here. m_source is a member and outlives the table; its count
// returns to 0 to match the emptied m_shown. The saved scroll position is left alone, since the
// reply handlers set it before a rebuild.
void SceneDialogShop::clearPage()
{
    m_page->removeAllChildrenWithCleanup(true);
    m_table = nullptr;
    m_outer = m_inner = nullptr;
    m_special[0] = m_special[1] = nullptr;
    m_spriteTabs = nullptr;
    m_spriteTabLabels.clear();
    m_shown.clear();
    m_source.setCount(0);
}

void SceneDialogShop::buildOuterFrame()
{
    const engine::Size page = m_page->getContentSize();
    engine::NineSliceSprite* outer = nineSlice("comm_img_36.png", engine::Rect(50, 70, 10, 5), page);
    outer->setPosition(page.width / 2, page.height / 2 - 8);
    m_page->addChild(outer);
    m_outer = outer;
}

// The page for types other than special and sprite. m_shown has to be filled and sorted before
// buildTable, which takes the row count from it and loads cards at once.
void SceneDialogShop::buildListPage(int type)
{
    clearPage();
    buildOuterFrame();
    const engine::Size page = m_page->getContentSize();
    engine::NineSliceSprite* inner =
        nineSlice("comm_img_15.png", engine::Rect(35, 35, 10, 10), engine::Size(page.width - 60, page.height - 60));
    inner->setPosition(page.width / 2, page.height / 2);
    m_outer->addChild(inner, 0, TAG_INNER);
    m_inner = inner;
    // Copies, because the manager's records are replaced with the next shop list while the table
    // may still ask for cards.
    for (const QuorGameObjShopItem* item : GameShopManager::getInstance()->getShopItemByType(type))
        m_shown.push_back(*item);
    std::stable_sort(m_shown.begin(), m_shown.end(), byIndex);
    buildTable(inner);
}

// Lays out the frames and the six sub-tabs; the items come in through the selection at the end.
void SceneDialogShop::buildSpritePage()
{
    clearPage();
    buildOuterFrame();
    const engine::Size outer = m_outer->getContentSize();
    const float tabY = outer.height - 65;
    // With an outer frame 600 high, tabY is 535 and the inner frame 500 high, so it reaches from
    // 38 up to 538.
    engine::NineSliceSprite* inner =
        nineSlice("comm_img_15.png", engine::Rect(35, 35, 10, 10), engine::Size(outer.width - 60, tabY - 35));
    // Its top 3 points above the sub-tabs' line.
    inner->setPosition(outer.width / 2, tabY + 3 - inner->getContentSize().height / 2);
    m_outer->addChild(inner, 0, TAG_INNER);
    m_inner = inner;

    std::vector<TabStrip::Tab> tabs(spriteTabs().size(), TabStrip::Tab{"comm_img_26.png", "comm_img_27.png", "", 26});
    // The frame's width is taken off the step, so the sub-tabs' left edges lie 183 apart whatever
    // the picture's width.
    const float gap = kSubTabStep - SceneUtil::frameSprite(tabs[0].normalFrame)->getContentSize().width;
    m_spriteTabs =
        TabStrip::create(TabStrip::Orientation::Horizontal, tabs, gap, [this](int index) { onSpriteTab(index); });
    m_spriteTabs->setPosition(35, tabY);
    m_outer->addChild(m_spriteTabs, 1);
    for (size_t i = 0; i < spriteTabs().size(); ++i) {
        engine::MenuItemSprite* item = m_spriteTabs->getTab(static_cast<int>(i));
        item->setTag(spriteTabs()[i].mask);
        engine::Label* label = SceneUtil::label(SceneUtil::str(spriteTabs()[i].textId), 26);
        label->setTextColor(kTabText);
        label->setPosition(item->getContentSize().width / 2, item->getContentSize().height / 2 - 6);
        item->addChild(label, 1);
        m_spriteTabLabels.push_back(label);
    }
    // Calls onSpriteTab, which fills m_inner through showSpriteType. It comes last because that
    // path uses m_inner, m_spriteTabs and the labels.
    m_spriteTabs->select(0, true);
}

void SceneDialogShop::onSpriteTab(int index)
{
    if (index < 0 || index >= static_cast<int>(spriteTabs().size())) return;
    if (!m_opening) GameFlowLinks::playEffect(SOUND_CLICK);
    for (size_t i = 0; i < m_spriteTabLabels.size(); ++i) {
        const float h = m_spriteTabs->getTab(static_cast<int>(i))->getContentSize().height;
        // The selected label sits 3 below the tab's middle and the others 6 below, so it appears
        // slightly raised.
        m_spriteTabLabels[i]->setPositionY(h / 2 - (static_cast<int>(i) == index ? 3 : 6));
    }
    showSpriteType(spriteTabs()[index].mask);
}

// Replaces the table inside the existing inner frame and leaves the sub-tab strip untouched, so
// calling it directly does not move the highlight.
void SceneDialogShop::showSpriteType(int mask)
{
    // There is no inner frame before a page is built or on the special page.
    if (!m_inner) return;
    m_spriteMask = mask;
    m_shown.clear();
    GameRoleManager* roles = GameRoleManager::getInstance();
    for (const QuorGameObjShopItem* item : GameShopManager::getInstance()->getShopItemByType(TYPE_SPRITE)) {
        const QuorGameObjSprite* sprite = roles->getSpriteById(spriteOfArticle(item->articlesid));
        // Types are bits, so a sprite of type 5 (1 and 4) shows under masks 1, 4 and 63. Articles
        // without a sprite record are left out, and so is a sprite whose type has none of the six
        // bits.
        if (sprite && (sprite->spritetype & mask & kAnyType) != 0) m_shown.push_back(*item);
    }
    std::stable_sort(m_shown.begin(), m_shown.end(), byIndex);
    // The old table goes with the frame's children, so m_table is reset before the new one is
    // made.
    m_inner->removeAllChildrenWithCleanup(true);
    m_table = nullptr;
    buildTable(m_inner);
}

// Expects m_shown to be final and `inner` to be without a table. The view is 35 lower than the
// frame, which leaves 17.5 above and below it.
void SceneDialogShop::buildTable(engine::Node* inner)
{
    const engine::Size innerSize = inner->getContentSize();
    const engine::Size viewSize(innerSize.width, innerSize.height - 35);
    // The table gets a pointer to m_source, so the source is a member and is assigned before the
    // table is created. viewSize is captured by value because the function builds cards long after
    // this call has returned, as rows scroll into view.
    m_source = GridTableSource(PER_ROW, engine::Size(viewSize.width, ROW_HEIGHT), [this, viewSize](int index) {
        // An index past the list gives an empty slot, as in a last row with fewer than five items.
        // The cast gives both returns the same type, which the lambda needs.
        if (index < 0 || index >= static_cast<int>(m_shown.size())) return static_cast<engine::Node*>(nullptr);
        return buildCard(m_shown[index], viewSize.width / PER_ROW);
    });
    m_source.setCount(static_cast<int>(m_shown.size()));
    m_table = engine::TableView::create(&m_source, viewSize);
    m_table->setDirection(engine::ScrollView::Direction::Vertical);
    m_table->setVerticalFillOrder(engine::TableView::VerticalFillOrder::TopDown);
    m_table->setPosition(0, (innerSize.height - viewSize.height) / 2);
    inner->addChild(m_table);
    m_table->reloadData();
    if (m_savedX != kNone && m_savedY != kNone) {
        // Within the rebuilt list's range, which may be shorter than the one scrolled.
        const engine::Vec2 low = m_table->minContainerOffset(), high = m_table->maxContainerOffset();
        // If the saved y is -780 and the new range is -390 to 0, the list lands on -390.
        m_table->setContentOffset(
            engine::Vec2(std::min(std::max(m_savedX, low.x), high.x), std::min(std::max(m_savedY, low.y), high.y)));
        // Used once: the next table, for example after a tap on another tab, starts at its own
        // default position.
        m_savedX = m_savedY = kNone;
    }
}

// One grid slot: the card with its picture, price lines and button. What it shows depends on
// m_pageType, not on the article's class, and ownership is looked up again whenever a card is
// built.
engine::Node* SceneDialogShop::buildCard(const QuorGameObjShopItem& item, float slotWidth)
{
    engine::Node* slot = engine::Node::create();
    slot->setContentSize(engine::Size(slotWidth, ROW_HEIGHT));
    slot->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    const bool spritePage = m_pageType == TYPE_SPRITE;
    GameRoleManager* roles = GameRoleManager::getInstance();
    const QuorGameObjArticle* article = GameArticleManager::getInstance()->getArticleById(item.articlesid);
    const int spriteId = spritePage ? spriteOfArticle(item.articlesid) : 0;
    const QuorGameObjSprite* sprite = spritePage ? roles->getSpriteById(spriteId) : nullptr;

    std::string name;
    // A missing sprite or article record leaves the name empty, and the card is still built.
    if (spritePage && sprite) name = sprite->name;
    if (!spritePage && article) name = article->name;
    SpriteCardSpec spec = SpriteCard::shopCard(spriteId, name, spritePage && sprite ? sprite->wuxing : 0);
    // On other pages the sprite id is 0, so the portrait is dropped from the card's spec; the
    // article's icon is added further down instead.
    if (!spritePage) spec.portraitSuffix.clear();
    SpriteCard* card = SpriteCard::create(spec);
    const engine::Size c = card->getContentSize();
    card->setPosition(slotWidth / 2, ROW_HEIGHT - c.height / 2);
    slot->addChild(card);

    bool owned = false, gift = false;
    if (spritePage) {
        owned = roles->getMySpriteById(spriteId) != nullptr;
        gift = spriteId == roles->firstChargeSpriteId;
        if (roles->hasFreeSprite(spriteId)) {
            engine::Sprite* free = engine::Sprite::create("role/freesign_1.png");
            const engine::Size f = free->getContentSize();
            // In the card's top right corner, 4 in from both edges.
            free->setPosition(c.width - 4 - f.width / 2, c.height - 4 - f.height / 2);
            card->addChild(free, 2);
        }
    } else if (article && frameExists(article->icon + ".png")) {
        engine::Sprite* picture = SceneUtil::frameSprite(article->icon + ".png");
        picture->setPosition(c.width / 2, picture->getContentSize().height / 2 + 185);
        card->addChild(picture);
    }

    const ShopPriceLine::Style style;
    // The first top-up gift gets no price line, since it is reached through the top-up promotion
    // and not bought for a currency.
    if (!gift) {
        // Without a sale there is one line at 80. With one, the sale price stands at 100 and the
        // full price below it at 75.
        if (item.sale == ShopPrice::FULL_PRICE) {
            ShopPriceLine::add(card, item, 80, ShopPrice::FULL_PRICE, kCardPrice, style);
        } else {
            ShopPriceLine::add(card, item, 100, item.sale, kCardPrice, style);
            ShopPriceLine::add(card, item, 75, ShopPrice::FULL_PRICE, kCardPrice, style);
        }
    }
    addCardButton(card, item, spritePage, owned, gift, 25);
    return slot;
}

// Shared by the grid cards and the special cards. `sprite` picks the pop-up, while `owned` and
// `gift` change the button's look alone: an owned sprite's button still opens its information.
void SceneDialogShop::addCardButton(engine::Node* card, const QuorGameObjShopItem& item, bool sprite, bool owned,
                                    bool gift, float y)
{
    const engine::Size c = card->getContentSize();
    engine::Menu* menu = engine::Menu::create();
    menu->setContentSize(c);
    menu->setPosition(0, 0);
    card->addChild(menu, 3);
    // The card keeps its own copy: the manager's records go with the next shop list.
    auto open = [this, item, sprite](engine::Node*) {
        if (sprite)
            onClickShowInfo(item);
        else
            onClickBuy(item);
    };
    engine::Label* text = nullptr;
    const char* frame = "comm_img_2.png";
    // Ownership is tested first, so a gift sprite the player already has shows as owned and not as
    // a top-up offer.
    if (owned) {
        frame = "comm_img_1.png";
        text = SceneUtil::buttonLabel(SceneUtil::str(TEXT_OWNED), 30, kOwnedText);
    } else if (gift) {
        frame = "comm_img_red.png";
        text = SceneUtil::label(SceneUtil::str(TEXT_FIRST_CHARGE), 30);
    } else {
        text = SceneUtil::buttonLabel(SceneUtil::str(TEXT_BUY), 30, kBuyText);
    }
    engine::MenuItem* button = SceneUtil::scaleButton(frame, open, text);
    button->setTag(TAG_CARD_BUTTON);
    button->setPosition(c.width / 2, y);
    menu->addChild(button);
    // A tap anywhere on the card does what its button does.
    engine::MenuItem* whole =
        engine::MenuItem::create([open](engine::Ref* sender) { open(static_cast<engine::Node*>(sender)); });
    whole->setContentSize(c);
    whole->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    whole->setPosition(c.width / 2, c.height / 2);
    // Placed behind the button, which covers its own area of the card.
    menu->addChild(whole, -1);
}

// Builds no table and no inner frame, so m_table and m_inner stay null while this page is open and
// a rebuild has no scroll position to keep.
void SceneDialogShop::buildSpecialPage()
{
    clearPage();
    const engine::Size page = m_page->getContentSize();
    engine::NineSliceSprite* frame = nineSlice("comm_img_33.png", engine::Rect(35, 35, 5, 5), page);
    frame->setPosition(page.width / 2, page.height / 2);
    m_page->addChild(frame);
    m_outer = frame;
    engine::Sprite* backdrop = SceneUtil::frameSprite("shop_img_4.png");
    const engine::Size bd = backdrop->getContentSize();
    backdrop->setPosition(-72 + bd.width / 2, 15 + bd.height / 2);
    m_page->addChild(backdrop, -1);
    engine::Sprite* band = SceneUtil::frameSprite("comm_img_31.png");
    const engine::Size bs = band->getContentSize();
    band->setPosition(page.width / 2, page.height - bs.height / 2);
    frame->addChild(band);
    engine::Sprite* heading = SceneUtil::frameSprite("shop_img_3.png");
    heading->setPosition(bs.width / 2, bs.height / 2);
    band->addChild(heading);

    std::vector<QuorGameObjShopItem> items;
    // The first two items in the manager's order; this page does not sort them, and further ones
    // are not shown.
    for (const QuorGameObjShopItem* item : GameShopManager::getInstance()->getShopItemByType(TYPE_SPECIAL))
        if (items.size() < 2) items.push_back(*item);
    for (size_t i = 0; i < items.size(); ++i) {
        // Both cards are 300 wide and centred 335 from their side of the page: on a page 1155 wide
        // they start at 185 and 670.
        const float left = i == 0 ? 335 - 150 : page.width - 335 - 150;
        m_special[i] = buildSpecialCard(items[i], left);
        frame->addChild(m_special[i], 1);
    }
}

// Unlike buildCard, it tells a sprite by the article's class, since this page can hold both kinds.
engine::Node* SceneDialogShop::buildSpecialCard(const QuorGameObjShopItem& item, float x)
{
    engine::Node* card = engine::Node::create();
    card->setContentSize(engine::Size(300, 420));
    card->setPosition(x, 170);
    const int articleClass = GameArticleManager::getArticleClass(item.articlesid);
    bool sprite = false, owned = false;
    if (articleClass == ARTICLE_CLASS_SPRITE) {
        sprite = true;
        const int spriteId = spriteOfArticle(item.articlesid);
        GameRoleManager* roles = GameRoleManager::getInstance();
        const QuorGameObjSprite* record = roles->getSpriteById(spriteId);
        // Without a sprite record, or with a wuxing of 0, the badge is left out.
        if (record && record->wuxing > 0) {
            engine::Sprite* badge = SceneUtil::frameSprite("wuxing_img_" + std::to_string(record->wuxing) + ".png");
            const engine::Size b = badge->getContentSize();
            badge->setPosition(b.width / 2 + 20, 420 - b.height / 2 - 45);
            card->addChild(badge);
        }
        engine::Sprite* portrait = SceneUtil::frameSprite("role" + std::to_string(spriteId) + "_big.png");
        portrait->setPosition(150, portrait->getContentSize().height / 2 + 140);
        card->addChild(portrait);
        owned = roles->getMySpriteById(spriteId) != nullptr;
    } else if (const QuorGameObjArticle* article = GameArticleManager::getInstance()->getArticleById(item.articlesid)) {
        if (frameExists(article->icon + ".png")) {
            engine::Sprite* picture = SceneUtil::frameSprite(article->icon + ".png");
            picture->setPosition(150, picture->getContentSize().height / 2 + 180);
            card->addChild(picture);
        }
    }
    const engine::Color4B white(255, 255, 255, 255);
    const ShopPriceLine::Style style;
    // The full price is at 85 either way; a sale adds its own line above it at 110.
    if (item.sale != ShopPrice::FULL_PRICE) ShopPriceLine::add(card, item, 110, item.sale, white, style);
    ShopPriceLine::add(card, item, 85, ShopPrice::FULL_PRICE, white, style);
    // The special page knows neither the first top-up gift nor the free sign.
    addCardButton(card, item, sprite, owned, false, 20);
    return card;
}

// The article's class is checked again, so an item that is not a sprite gives the click sound and
// no pop-up.
void SceneDialogShop::onClickShowInfo(const QuorGameObjShopItem& item)
{
    GameFlowLinks::playEffect(SOUND_CLICK);
    if (GameArticleManager::getArticleClass(item.articlesid) != ARTICLE_CLASS_SPRITE) return;
    // The item belongs to the card's button and goes when the page is rebuilt, so it matters that
    // the pop-up copies what this pointer refers to.
    LobbyScreenTable::addDialog(DialogSpriteInfo::create(spriteOfArticle(item.articlesid), &item));
}

// Sends no purchase itself; that is left to the pop-up, and the reply arrives in onRspBuyShopItem.
void SceneDialogShop::onClickBuy(const QuorGameObjShopItem& item)
{
    GameFlowLinks::playEffect(SOUND_BUY);
    LobbyScreenTable::addDialog(DialogPropInfo::create(item));
}

bool SceneDialogShop::onRspShop(const qv::rsp_shop&)
{
    // A new list: the tabs and the page are built again from it, where the player had scrolled.
    float x = kNone, y = kNone;
    // Read before clearPage, which removes the table. The special page has no table, so both
    // values stay at kNone.
    if (m_table) {
        x = m_table->getContentOffset().x;
        y = m_table->getContentOffset().y;
    }
    const int type = m_pageType;
    m_opening = true;
    clearPage();
    // No page is open until a tab is selected again. If neither the old type nor the sprite type
    // has items in the new list, it stays -1.
    m_pageType = -1;
    // buildTabs selects the sprite tab itself, so for the sprite page the position has to be in
    // place before that call.
    if (type == TYPE_SPRITE) {
        m_savedX = x;
        m_savedY = y;
    }
    buildTabs();
    const auto at = std::find(m_tabTypes.begin(), m_tabTypes.end(), type);
    // For another page the position is stored after buildTabs; stored earlier, the sprite table
    // built in between would have used it up. With type 3 scrolled to -390, the sprite page is
    // built first at its default position, then tab 3 is selected and its table goes back to -390.
    if (at != m_tabTypes.end() && type != TYPE_SPRITE) {
        m_savedX = x;
        m_savedY = y;
        m_tabs->select(static_cast<int>(at - m_tabTypes.begin()), true);
    }
    m_opening = false;
    // Drops a position that no table took, so that it cannot move a page opened later.
    m_savedX = m_savedY = kNone;
    return true;
}

// Takes the replies to purchases from both pop-ups. The waiting display is hidden first, so it
// goes after a refusal as well as after a success.
bool SceneDialogShop::onRspBuyShopItem(const qv::rsp_buy_shopitem& reply)
{
    DialogWaiting::hide();
    if (reply.result() != 0) {
        SceneUtil::toast(SceneUtil::str(TEXT_REFUSED));
        return true;
    }
    // Saved before buildPage, which removes the table it is read from.
    if (m_table) {
        const engine::Vec2 offset = m_table->getContentOffset();
        m_savedX = offset.x;
        m_savedY = offset.y;
    } else {
        m_savedX = m_savedY = kNone;
    }
    SceneUtil::toast(SceneUtil::str(TEXT_BOUGHT));
    // Calls buildPage directly, because selecting the tab that is already current would do
    // nothing. The new cards look up ownership again, so a sprite now owned changes its button.
    // With no page open there is nothing to rebuild.
    if (m_pageType >= 0) buildPage(m_pageType);
    m_savedX = m_savedY = kNone;
    return true;
}
