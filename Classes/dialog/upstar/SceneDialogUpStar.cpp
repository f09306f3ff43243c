// The star upgrade list.
#include "dialog/upstar/SceneDialogUpStar.h"

#include "engine/base/Director.h"
#include "engine/render/Label.h"
#include "engine/render/NineSliceSprite.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/MenuItemSprite.h"
#include "engine/ui/TableView.h"

#include "Widget/DialogGuideLayer.h"
#include "app/GameFlowLinks.h"
#include "core/GameComm.h"
#include "core/GameDelegate.h"
#include "data/GameArticleManager.h"
#include "data/GameRoleManager.h"
#include "data/GameUpstarManager.h"
#include "data/PlayerGuideManager.h"
#include "data/QuorGameObjMyArticle.h"
#include "data/QuorGameObjMySprite.h"
#include "data/QuorGameObjSprite.h"
#include "data/QuorGameObjUpstar.h"
#include "dialog/LobbyFrame.h"
#include "dialog/LobbyIds.h"
#include "dialog/LobbyScreenTable.h"
#include "dialog/SpriteCard.h"
#include "dialog/TabStrip.h"
#include "dialog/upstar/DialogUpstar.h"
#include "msg_spirite.pb.h"
#include "scene/SceneUtil.h"

#include <algorithm>
#include <string>

namespace {

// The six bits add up to 63. Any higher bit in a record's type is dropped by sharesType, so a
// sprite with none of these six bits appears under no tab at all.
constexpr int kAnyType = 1 | 2 | 4 | 8 | 16 | 32;
const engine::Color4B kTabText(14, 114, 161, 255);

// The type comes from the sprite's catalogue record, not from the owned record. An id without such
// a record matches no mask, so the list and the tab check both pass over that sprite.
bool sharesType(int spriteId, int mask)
{
    const QuorGameObjSprite* sprite = GameRoleManager::getInstance()->getSpriteById(spriteId);
    return sprite && (sprite->spritetype & mask & kAnyType) != 0;
}

}  // namespace

// The order here is the order of the tabs. The first mask, 63, covers all six bits, so its tab
// exists whenever another one does. Bit 32 has no entry of its own: a sprite of type 32 shows only
// under the first tab.
const std::vector<SceneDialogUpStar::TypeTab>& SceneDialogUpStar::typeTabs()
{
    static const std::vector<TypeTab> tabs = {{144, 63}, {145, 1}, {146, 2}, {147, 4}, {148, 8}, {149, 16}};
    return tabs;
}

// The width and the card builder are not known yet, so the source starts with width 0 and no
// builder. buildTable replaces it before the table is created.
SceneDialogUpStar::SceneDialogUpStar() : m_source(PER_ROW, engine::Size(0, ROW_HEIGHT), nullptr) {}

SceneDialogUpStar* SceneDialogUpStar::create()
{
    return engine::createAutoreleased<SceneDialogUpStar>();
}

// The order matters: the tab handler refills and reloads m_table, so the table must exist before
// the first tab is selected, and the guide target exists only once the table has made a first
// card.
bool SceneDialogUpStar::init()
{
    if (!initModal(-1, BackKey::PassThrough)) return false;
    const engine::Size win = getContentSize();

    LobbyFrameSpec spec;
    spec.titleFrame = "up_img_0.png";
    spec.titleAtLeft = true;
    spec.menuTag = TAG_MENU;
    spec.backTag = TAG_CLOSE;
    spec.goldLabelTag = TAG_GOLD_LABEL;
    spec.moneyLabelTag = TAG_MONEY_LABEL;
    spec.stoneLabelTag = TAG_STONE_LABEL;
    spec.goldButtonTag = TAG_GOLD_PLUS;
    spec.moneyButtonTag = TAG_MONEY_PLUS;
    spec.stoneButtonTag = TAG_STONE_PLUS;
    m_frame = LobbyFrame::create(spec);
    addChild(m_frame);
    // The list frame is centred in the height left under the title picture, or in the whole window
    // when the frame has no title.
    const float titleBottom =
        m_frame->getTitle() ? win.height - m_frame->getTitle()->getContentSize().height : win.height;

    engine::NineSliceSprite* outer =
        engine::NineSliceSprite::createWithSpriteFrameName("comm_img_36.png", engine::Rect(50, 70, 10, 5));
    const engine::Size outerSize(1150, 645);
    outer->setContentSize(outerSize);
    outer->setPosition(win.width / 2, titleBottom / 2);
    addChild(outer, 1);
    m_outer = outer;
    // The tab line is at 645 - 65 = 580. The inner frame is then 1090 by 545 and centred at 583 -
    // 272.5 = 310.5, so its upper edge lies at 583.
    const float tabY = outerSize.height - 65;

    engine::NineSliceSprite* inner =
        engine::NineSliceSprite::createWithSpriteFrameName("comm_img_15.png", engine::Rect(35, 35, 10, 10));
    const engine::Size innerSize(outerSize.width - 60, tabY - 35);
    inner->setContentSize(innerSize);
    // Its top 3 points above the tabs' line.
    inner->setPosition(outerSize.width / 2, tabY + 3 - innerSize.height / 2);
    outer->addChild(inner);
    m_inner = inner;

    // The table goes in first because selecting a tab below ends in a reload of it.
    buildTable(innerSize);
    buildTabs();
    m_tabs->setPosition(35, tabY);
    outer->addChild(m_tabs, 1);
    if (m_tabs->getTabCount() > 0) m_tabs->select(0, true);

    // Registered only after the table and tabs are built, since the handler reloads m_table
    // without checking it.
    listenTo<GameRoleManager>(&GameRoleManager::appendMySpriteDelegate, &GameRoleManager::removeMySpriteDelegate,
                              MakeDelegate(this, &SceneDialogUpStar::onRspMySprite));
    // Until this point a tab selection is silent; from now on each one plays the click sound.
    m_opening = false;
    // The target is set by buildCard for the card at index 0 during the tutorial. With no card
    // made, or no tutorial, it is null and no mask is added.
    if (m_guideTarget) coverGuideTarget();
    return true;
}

void SceneDialogUpStar::buildTable(const engine::Size& innerSize)
{
    // For an inner frame of 1090 by 545 the view is 1090 by 510, which gives each of the five
    // cards a slot 218 wide and leaves 17.5 free above and below.
    const engine::Size viewSize(innerSize.width, innerSize.height - 35);
    // The table is given the address of m_source, so the member is filled here, before the table
    // is created, and must live as long as the table uses it. viewSize is captured by value
    // because cards are still built after this method has returned.
    m_source = GridTableSource(PER_ROW, engine::Size(viewSize.width, ROW_HEIGHT), [this, viewSize](int index) {
        // An index outside the shown list gives no card instead of reading past the end of
        // m_shown, as in a last row with fewer than five sprites.
        if (index < 0 || index >= static_cast<int>(m_shown.size())) return static_cast<engine::Node*>(nullptr);
        return buildCard(m_shown[static_cast<size_t>(index)], viewSize.width / PER_ROW, index == 0);
    });
    m_table = engine::TableView::create(&m_source, viewSize);
    m_table->setDirection(engine::ScrollView::Direction::Vertical);
    m_table->setVerticalFillOrder(engine::TableView::VerticalFillOrder::TopDown);
    m_table->setPosition((innerSize.width - viewSize.width) / 2, (innerSize.height - viewSize.height) / 2);
    m_inner->addChild(m_table);
}

// The button's corner is converted through its parents, so the table and both frames must already
// stand at their final places when this runs.
void SceneDialogUpStar::coverGuideTarget()
{
    const engine::Vec2 corner = m_guideTarget->convertToWorldSpace(engine::Vec2(0, 0));
    DialogGuideLayer* mask = DialogGuideLayer::create(corner, m_guideTarget->getContentSize(), nullptr,
                                                      MakeDelegate(this, &SceneDialogUpStar::onClickGuideUpstar));
    if (!mask) return;
    mask->addTip(SceneUtil::str(TEXT_GUIDE_UPSTAR), engine::Vec2(1, 0));
    addChild(mask, 10);
    m_guideMask = mask;
}

// m_tabMasks and m_tabLabels grow in step with the tabs actually made, so one index addresses the
// same tab in all three. Skipped types leave no gap: with only types 1 and 4 owned, index 2 stands
// for mask 4.
void SceneDialogUpStar::buildTabs()
{
    std::vector<TabStrip::Tab> tabs;
    GameRoleManager* roles = GameRoleManager::getInstance();
    for (const TypeTab& type : typeTabs()) {
        bool held = false;
        // The search ends at the first owned sprite that shares a bit, as one is enough to earn
        // the tab.
        for (int i = 0; i < roles->getMySpriteCount() && !held; ++i)
            held = sharesType(roles->getMySpriteByIndex(i)->spriteid, type.mask);
        if (!held) continue;
        tabs.push_back({"comm_img_26.png", "comm_img_27.png", std::string(), 26});
        m_tabMasks.push_back(type.mask);
    }
    // Tabs stand 183 apart whatever their pictures' width.
    float gap = 0;
    // The strip takes the gap between pictures, not the step: a picture 170 wide needs 13 to reach
    // 183. Without tabs there is no picture to measure and the gap stays 0.
    if (!tabs.empty()) gap = TAB_STEP - SceneUtil::frameSprite(tabs[0].normalFrame)->getContentSize().width;
    m_tabs = TabStrip::create(TabStrip::Orientation::Horizontal, tabs, gap,
                              [this](int index) { onClickSpriteTypeTab(index); });
    for (size_t i = 0; i < m_tabMasks.size(); ++i) {
        engine::MenuItem* item = m_tabs->getTab(static_cast<int>(i));
        const engine::Size s = item->getContentSize();
        int textId = 0;
        // The text is found again through the mask because the tab's index no longer matches
        // typeTabs() once a type was skipped.
        for (const TypeTab& type : typeTabs())
            if (type.mask == m_tabMasks[i]) textId = type.textId;
        engine::Label* label = SceneUtil::label(SceneUtil::str(textId), 26);
        label->setTextColor(kTabText);
        label->setPosition(s.width / 2, s.height / 2 - 6);
        item->addChild(label, 1);
        m_tabLabels.push_back(label);
    }
}

// Serves both the player's taps and the first selection in init. The list is refilled first, then
// the table reloads from it, and only then is the scroll offset set, because the offset's range
// depends on the new number of rows.
void SceneDialogUpStar::onClickSpriteTypeTab(int index)
{
    if (index < 0 || index >= static_cast<int>(m_tabMasks.size())) return;
    if (!m_opening) GameFlowLinks::playEffect(SOUND_CLICK);
    // The selected tab's text sits 3 points higher, as on its picture.
    for (size_t i = 0; i < m_tabLabels.size(); ++i) {
        const float h = m_tabs->getTab(static_cast<int>(i))->getContentSize().height;
        m_tabLabels[i]->setPositionY(h / 2 - (static_cast<int>(i) == index ? 3 : 6));
    }
    refreshData(m_tabMasks[index]);
    m_table->reloadData();
    // A new filter starts at its first row.
    m_table->setContentOffset(m_table->minContainerOffset());
    // Remembered so that onRspMySprite can filter a later update by the same tab.
    m_mask = m_tabMasks[index];
}

// Changes only the list and the source's count. The caller must reload the table afterwards, or it
// keeps showing cards of the old list.
void SceneDialogUpStar::refreshData(int mask)
{
    m_shown.clear();
    GameRoleManager* roles = GameRoleManager::getInstance();
    for (int i = 0; i < roles->getMySpriteCount(); ++i) {
        QuorGameObjMySprite* mine = roles->getMySpriteByIndex(i);
        if (mine && sharesType(mine->spriteid, mask)) m_shown.push_back(*mine);
    }
    // The count must match m_shown before the next reload, as the table works out its rows from
    // it.
    m_source.setCount(static_cast<int>(m_shown.size()));
}

// The message itself is not read: the list is filled again from GameRoleManager, using the mask of
// the current tab.
bool SceneDialogUpStar::onRspMySprite(const qv::rsp_my_spirite&)
{
    refreshData(m_mask);
    m_table->reloadData();
    // The rows stay where the player scrolled them, within the new list's range.
    const engine::Vec2 low = m_table->minContainerOffset(), high = m_table->maxContainerOffset();
    engine::Vec2 offset = m_table->getContentOffset();
    // With a range of -660 to 0, an offset of -900 left over from a longer list becomes -660,
    // while -300 stays as it is.
    offset.y = std::min(std::max(offset.y, low.y), high.y);
    m_table->setContentOffset(offset);
    return true;
}

// The cost of going from star 3 to star 4 stands in the row of level 4, hence star + 1. Holding
// exactly the cost is enough. A sprite that is not owned, a missing stone record or a row without
// a stone cost all give false.
bool SceneDialogUpStar::canAffordNextStar(int spriteId, int star)
{
    const QuorGameObjUpstar* next = GameUpstarManager::getInstance()->getUpstarById(spriteId, star + 1);
    if (!next || !GameRoleManager::getInstance()->getMySpriteById(spriteId)) return false;
    const QuorGameObjMyArticle* stones =
        GameArticleManager::getInstance()->getMyArticleById(GameComm::ARTICLE_STAR_STONE);
    const QuorGameObjItem* cost = next->getItemById(GameComm::ARTICLE_STAR_STONE);
    return stones && cost && stones->itemcount >= cost->getCount();
}

engine::Node* SceneDialogUpStar::buildCard(const QuorGameObjMySprite& mine, float slotWidth, bool first)
{
    engine::Node* slot = engine::Node::create();
    slot->setContentSize(engine::Size(slotWidth, ROW_HEIGHT));
    slot->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    // Copied because the button's callback outlives this call, while `mine` refers to an entry of
    // m_shown that the next refresh destroys.
    const int spriteId = mine.spriteid;
    const QuorGameObjSprite* sprite = GameRoleManager::getInstance()->getSpriteById(spriteId);

    SpriteCardSpec spec =
        SpriteCard::shopCard(spriteId, sprite ? sprite->name : std::string(), sprite ? sprite->wuxing : 0);
    const float cardHeight = SceneUtil::frameSprite(spec.cardFrame)->getContentSize().height;
    const float starHeight = SceneUtil::frameSprite(spec.starFrame)->getContentSize().height;
    spec.stars = mine.star;
    // The two star rows are measured down from the card's top. A card 380 high with stars 30 high
    // puts the first row at 380 - 260 - 15 = 105.
    spec.firstRowY = cardHeight - 260 - starHeight / 2;
    spec.secondRowY = cardHeight - 290 - starHeight / 2;
    SpriteCard* card = SpriteCard::create(spec);
    const engine::Size c = card->getContentSize();
    // The card's top meets the slot's top, so whatever the card lacks of the 390 row height is
    // left free below it.
    card->setPosition(slotWidth / 2, ROW_HEIGHT - c.height / 2);
    slot->addChild(card);

    engine::Menu* menu = engine::Menu::create();
    menu->setContentSize(c);
    menu->setPosition(0, 0);
    card->addChild(menu, 1);
    // A missing row for the next level means the highest star is reached. The button then changes
    // its text and picture but still opens the pop-up.
    const bool hasNext = GameUpstarManager::getInstance()->getUpstarById(spriteId, mine.star + 1) != nullptr;
    engine::Label* text =
        hasNext ? SceneUtil::buttonLabel(SceneUtil::str(TEXT_UPSTAR_NEXT), 32, engine::Color4B(198, 96, 0, 255))
                : SceneUtil::buttonLabel(SceneUtil::str(TEXT_UPSTAR_TOP), 32, engine::Color4B(47, 143, 3, 255));
    engine::MenuItem* button = SceneUtil::scaleButton(
        hasNext ? "comm_img_2.png" : "comm_img_1.png",
        [this, spriteId](engine::Node*) {
            GameFlowLinks::playEffect(SOUND_CLICK);
            openUpstar(spriteId);
        },
        text);
    button->setTag(TAG_CARD_BUTTON);
    button->setPosition(c.width / 2, 20);
    menu->addChild(button);
    const engine::Size bs = button->getContentSize();
    if (hasNext && canAffordNextStar(spriteId, mine.star))
        GameComm::addNoticeRed(button, engine::Vec2(bs.width - 22, bs.height - 20));
    else
        GameComm::removeNoticeRed(button);

    // Only the card at index 0 can be the target. Its sprite id is kept as well, because the mask
    // covers the button and onClickGuideUpstar has to open the pop-up itself.
    if (first && PlayerGuideManager::getInstance()->isGuiding) {
        m_guideTarget = button;
        m_guideSpriteId = spriteId;
    }
    return slot;
}

void SceneDialogUpStar::openUpstar(int spriteId)
{
    LobbyScreenTable::addDialog(DialogUpstar::create(spriteId));
}

// The tap lands on the mask, so this repeats what the covered button would do: click sound, then
// the pop-up for the remembered sprite. Afterwards the mask is removed.
bool SceneDialogUpStar::onClickGuideUpstar(void* mask)
{
    GameFlowLinks::playEffect(SOUND_CLICK);
    openUpstar(m_guideSpriteId);
    if (auto* node = static_cast<engine::Node*>(mask)) node->removeFromParentAndCleanup(true);
    // After the removal the pointer is only compared, not followed.
    if (mask == m_guideMask) m_guideMask = nullptr;
    return true;
}
