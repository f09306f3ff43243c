// The rankings.
#include "dialog/rank/SceneDialogRank.h"

#include "engine/Log.h"
#include "engine/render/Label.h"
#include "engine/render/NineSliceSprite.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/MenuItemSprite.h"
#include "engine/ui/TableView.h"
#include "engine/ui/TableViewCell.h"

#include "Widget/DialogWaiting.h"
#include "Widget/MenuSimple.h"
#include "app/GameFlowLinks.h"
#include "core/GameComm.h"
#include "core/GameDelegate.h"
#include "data/GameGradingManager.h"
#include "data/GameHeadManager.h"
#include "data/GameRoleManager.h"
#include "data/PlayerRankManager.h"
#include "data/QuorGameObjGradeInfo.h"
#include "data/QuorGameObjGrading.h"
#include "data/QuorGameObjHead.h"
#include "data/QuorGameObjSprite.h"
#include "dialog/LeftTabColumn.h"
#include "dialog/LobbyFrame.h"
#include "dialog/LobbyIds.h"
#include "dialog/LobbyScreenTable.h"
#include "dialog/TabStrip.h"
#include "dialog/TableCells.h"
#include "dialog/rank/DialogMasteryRank.h"
#include "dialog/rank/RankListFrame.h"
#include "dialog/rank/RankRow.h"
#include "scene/SceneUtil.h"

#include <string>

namespace {

// Shows player rankings and sprite grids on one panel, with the current tab deciding which is
// visible and what the ranking table reads. `init` builds the nodes, opens the grade tab and then
// sends the grade and fog requests; the replies redraw from PlayerRankManager, which holds the
// entries. Both ranking tabs share one table, served by this class, while the sprite grid has its
// own table served by `m_spriteSource`. Choosing a sprite tab rebuilds the grid, and choosing a
// type filter rebuilds the table inside it. A card's button sends a request for that sprite, and
// its reply is handled here too.
constexpr int kAnyType = 1 | 2 | 4 | 8 | 16 | 32;
const engine::Color4B kTabText(14, 114, 161, 255);
const engine::Color4B kBlack(0, 0, 0, 255);
// The header texts (table 0; 0 for the literal "ID").
const int kTitles[RankRow::COLUMNS] = {203, 236, 237, 0, 13, 238};

}  // namespace

// The order is the order on screen, not that of the tag values. `createTab` selects index 0 and
// then opens TAB_GRADE, so the grade tab has to stay first.
const std::vector<SceneDialogRank::LeftTab>& SceneDialogRank::leftTabs()
{
    static const std::vector<LeftTab> tabs = {{TAB_GRADE, TEXT_RANK_GRADE_TAB},
                                              {TAB_FOG, TEXT_RANK_FOG_TAB},
                                              {TAB_MASTERY, TEXT_RANK_MASTERY_TAB},
                                              {TAB_STAR, TEXT_RANK_STAR_TAB}};
    return tabs;
}

// The type strip reports an index that is looked up here, so a tab's position and its mask must
// stay together. Mask 63 covers all six type bits; bit 32 has no tab of its own, so a sprite with
// only that bit shows up under the first tab alone.
const std::vector<SceneDialogRank::TypeTab>& SceneDialogRank::typeTabs()
{
    static const std::vector<TypeTab> tabs = {{144, 63}, {145, 1}, {146, 2}, {147, 4}, {148, 8}, {149, 16}};
    return tabs;
}

// The grid source starts with no card builder and no width; `onClickSpriteTypeTab` assigns a
// working one before it creates a table on it.
SceneDialogRank::SceneDialogRank() : m_spriteSource(PER_ROW, engine::Size(0, SPRITE_ROW_HEIGHT), nullptr) {}

SceneDialogRank* SceneDialogRank::create()
{
    return engine::createAutoreleased<SceneDialogRank>();
}

bool SceneDialogRank::init()
{
    if (!initModal(-1, BackKey::PassThrough)) return false;
    setTag(TAG_DIALOG_RANK);
    const engine::Size win = getContentSize();

    LobbyFrameSpec spec;
    spec.titleFrame = "rank_img_0.png";
    m_frame = LobbyFrame::create(spec);
    addChild(m_frame);

    engine::NineSliceSprite* panel =
        engine::NineSliceSprite::createWithSpriteFrameName("comm_img_48.png", engine::Rect(60, 70, 10, 10));
    const engine::Size ps(1160, 640);
    panel->setContentSize(ps);
    // Keeps the panel's right edge 40 from the window's right edge and its bottom edge 10 above
    // the bottom, whatever the window's width.
    panel->setPosition(win.width - 40 - ps.width / 2, 10 + ps.height / 2);
    addChild(panel, 1);
    m_panel = panel;

    // No tab is chosen yet, so a row count asked for during this call is 0.
    const RankListFrame list = RankListFrame::build(panel, this);
    m_listFrame = list.frame;
    m_header = list.header;
    m_own = list.own;
    m_rankTable = list.table;

    // Shares the panel with the list frame; `onClickLeftTab` shows one of the two and hides the
    // other.
    m_spritePanel = engine::Node::create();
    m_spritePanel->setContentSize(ps);
    m_spritePanel->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    m_spritePanel->setPosition(ps.width / 2, ps.height / 2);
    m_spritePanel->setVisible(false);
    panel->addChild(m_spritePanel);

    // Opens the first tab at once, which uses the list frame, the header, the own row, the table
    // and the sprite panel, so all of them must exist by now.
    createTab();

    PlayerRankManager* ranks = PlayerRankManager::getInstance();
    // Set before the grade request goes out, so that its reply finds this dialog. That reply also
    // takes down the waiting display shown here.
    holdDelegate<PlayerRankManager>(&PlayerRankManager::setDelegate, MakeDelegate(this, &SceneDialogRank::onRspRank));
    DialogWaiting::show();
    ranks->onReqRanK();
    // The sprite and star replies answer requests that are sent later, from the buttons on the
    // sprite cards.
    holdDelegate<PlayerRankManager>(&PlayerRankManager::setSpriteRankDelegate,
                                    MakeDelegate(this, &SceneDialogRank::onRspSpriteRank));
    holdDelegate<PlayerRankManager>(&PlayerRankManager::setStarRankDelegate,
                                    MakeDelegate(this, &SceneDialogRank::onRspStarRank));
    ranks->onReqFogRanK();
    holdDelegate<PlayerRankManager>(&PlayerRankManager::setFogDelegate,
                                    MakeDelegate(this, &SceneDialogRank::onRspFogRank));
    return true;
}

void SceneDialogRank::createTab()
{
    std::vector<LeftTabColumn::Tab> tabs;
    for (const LeftTab& tab : leftTabs()) tabs.push_back({tab.tag, tab.textId});
    m_leftTabs = LeftTabColumn::create(tabs, TAG_TAB_MENU, [this](int tag) { onClickLeftTab(tag); });
    addChild(m_leftTabs, 2);
    m_leftTabs->select(0, false);
    onClickLeftTab(TAB_GRADE);
}

// Runs for a tab click, once from `createTab`, and again from `onRspRank` to redraw the open tab.
// It rebuilds the tab's content in full, so a sprite tab always comes back with the 63 filter and
// its grid at the top.
void SceneDialogRank::onClickLeftTab(int tag)
{
    if (!m_firstReply) GameFlowLinks::playEffect(SOUND_CLICK);
    // Must be set before anything is drawn: the own row and the table's callbacks choose between
    // grade and fog data by this value.
    m_currentTab = tag;
    LeftTabColumn::showLabels(m_leftTabs, tag);
    if (isRankingTab()) {
        m_listFrame->setVisible(true);
        m_spritePanel->setVisible(false);
        createMyRank();
        createTitle();
        showRankingFromTop();
    } else {
        m_listFrame->setVisible(false);
        m_spritePanel->setVisible(true);
        initMasterySpriteList(63);
    }
}

void SceneDialogRank::showRankingFromTop()
{
    m_rankTable->reloadData();
    // Set after the reload, because the offset depends on the height of the rows just counted.
    m_rankTable->setContentOffset(m_rankTable->minContainerOffset());
}

void SceneDialogRank::createTitle()
{
    RankRow::fillHeader(m_header, kTitles);
}

void SceneDialogRank::createMyRank()
{
    m_own->removeAllChildren();
    PlayerRankManager* ranks = PlayerRankManager::getInstance();
    // Either getter's result may be null, in which case `createGradeItem` makes the "no entry" row
    // for the footer.
    const QuorGameObjGradeInfo* own = m_currentTab == TAB_FOG ? ranks->getMyFogGrade() : ranks->getMyGrade();
    engine::Node* row = createGradeItem(m_own->getContentSize().width, own);
    row->setPosition(0, 0);
    m_own->addChild(row);
}

engine::Node* SceneDialogRank::createPlace(int rank)
{
    return RankRow::place(rank);
}

// Used for both the table and the footer. The columns before the stars come from RankRow; the
// stars are drawn here in one of two forms, chosen by the type of the entry's grade.
engine::Node* SceneDialogRank::createGradeItem(float width, const QuorGameObjGradeInfo* entry)
{
    if (!entry) return RankRow::create(width, false, 0, std::string(), std::string(), 0);
    // An icon without a head record passes on an empty file name, and RankRow then picks the head
    // to show.
    const QuorGameObjHead* head = GameHeadManager::getInstance()->getHeadById(entry->icon);
    engine::Node* node =
        RankRow::create(width, true, entry->rank, head ? head->file : std::string(), entry->name, entry->userid);
    // The row stores only the address of the entry and does not own it, so the pointer is good
    // only while the record exists.
    node->setUserData(const_cast<QuorGameObjGradeInfo*>(entry));
    const float y = RankRow::HEIGHT / 2, x = RankRow::COLUMN_X[5];
    RankRow::addGrade(node, entry->grade);
    const QuorGameObjGrading* grading = GameGradingManager::getInstance()->getGradingById(entry->grade);

    // Grades of type 5 show one star with the count as text, so no cap applies: 37 stars read
    // "37x". A grade without a record takes the other branch.
    if (grading && grading->type == 5) {
        engine::Sprite* star = SceneUtil::frameSprite("comm_img_53.png");
        star->setName(RankRow::STAR_NAME);
        star->setPosition(x, y);
        node->addChild(star);
        const engine::Size s = star->getContentSize();
        engine::Label* count = SceneUtil::label(std::to_string(entry->star) + "x", 26);
        count->enableOutline(kBlack, 1);
        // Anchored at its right edge, so a longer number grows to the left and never runs into the
        // star.
        count->setAnchorPoint(engine::Vec2(1, 0));
        count->setPosition(x - s.width / 2 - 2, y - s.height / 2 + 9);
        node->addChild(count);
    } else {
        const int stars = RankRow::shownStars(entry->star, RankRow::GRADE_ROW_STARS);
        for (int i = 0; i < stars; ++i) {
            engine::Sprite* star = SceneUtil::frameSprite("comm_img_53.png");
            star->setName(RankRow::STAR_NAME);
            // Centres the line on the column, whatever the count. With x = 930, 3 stars stand at
            // 902, 930 and 958; the full 9 run from 818 to 1042.
            star->setPosition(x - 14.0f * stars + 14 + 28.0f * i, y);
            node->addChild(star);
        }
    }
    return node;
}

// Builds the type strip and an empty grid frame from scratch, then lets `onClickSpriteTypeTab`
// fill the frame. `mask` picks the tab to start on.
void SceneDialogRank::initMasterySpriteList(int mask)
{
    m_spritePanel->removeAllChildren();
    // The table, the strip and its labels were all below the sprite panel, so the pointers to them
    // are dropped together with the nodes.
    m_spriteTable = nullptr;
    m_typeTabs = nullptr;
    m_typeLabels.clear();
    const engine::Size ps = m_spritePanel->getContentSize();
    engine::Node* inner = engine::Node::create();
    inner->setContentSize(ps);
    inner->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    inner->setPosition(ps.width / 2, ps.height / 2 - 8);
    // Has to be the panel's first child, since `onClickSpriteTypeTab` looks for the grid frame
    // under child 0.
    m_spritePanel->addChild(inner);

    std::vector<TabStrip::Tab> tabs;
    for (size_t i = 0; i < typeTabs().size(); ++i) tabs.push_back({"comm_img_26.png", "comm_img_27.png", "", 26});
    const float tabW = SceneUtil::frameSprite("comm_img_26.png")->getContentSize().width;
    // The number passed is 183 less the picture's width, so the two add up to 183 for any picture:
    // a width of 170 gives 13.
    m_typeTabs = TabStrip::create(TabStrip::Orientation::Horizontal, tabs, 183 - tabW,
                                  [this](int index) { onClickSpriteTypeTab(typeTabs()[index].mask); });
    const float tabY = ps.height - 65;
    m_typeTabs->setPosition(35, tabY);
    inner->addChild(m_typeTabs, 1);
    // Stays 0 when no tab has the given mask, so an unknown mask falls back to the first tab.
    int selected = 0;
    for (size_t k = 0; k < typeTabs().size(); ++k) {
        auto* item = static_cast<engine::MenuItemSprite*>(m_typeTabs->getTab(static_cast<int>(k)));
        item->setTag(typeTabs()[k].mask);
        const engine::Size s = item->getContentSize();
        engine::Label* label = SceneUtil::label(SceneUtil::str(typeTabs()[k].textId), 26);
        label->setTextColor(kTabText);
        label->setPosition(s.width / 2, s.height / 2 - 6);
        item->addChild(label, 1);
        // Kept in tab order, because the click handler pairs label k with tab k when it moves the
        // texts.
        m_typeLabels.push_back(label);
        if (typeTabs()[k].mask == mask) selected = static_cast<int>(k);
    }

    engine::NineSliceSprite* grid =
        engine::NineSliceSprite::createWithSpriteFrameName("comm_img_15.png", engine::Rect(35, 35, 10, 10));
    // On the 1160 x 640 panel `tabY` is 575, so the grid is 1100 x 572 and ends 3 below the
    // strip's position.
    const engine::Size gs(ps.width - 60, tabY - 3);
    grid->setContentSize(gs);
    grid->setPosition(ps.width / 2, gs.height / 2);
    grid->setTag(TAG_SPRITE_FRAME);
    inner->addChild(grid);

    m_typeTabs->select(selected, false);
    // The frame must already be in place with its tag, or the handler would find no grid and
    // return without a table.
    onClickSpriteTypeTab(typeTabs()[selected].mask);
}

// Filters the sprites and builds a new table for them. It needs the frame made by
// `initMasterySpriteList`; without it, only the mask and the list are updated.
void SceneDialogRank::onClickSpriteTypeTab(int mask)
{
    m_spriteMask = mask;
    // The selected tab's text stands 3 points higher, as on its picture.
    for (size_t k = 0; k < m_typeLabels.size(); ++k) {
        const float h = m_typeTabs->getTab(static_cast<int>(k))->getContentSize().height;
        m_typeLabels[k]->setPositionY(h / 2 - (typeTabs()[k].mask == mask ? 3 : 6));
    }
    m_sprites.clear();
    GameRoleManager* roles = GameRoleManager::getInstance();
    for (int i = 0; i < roles->getSpriteCount(); ++i) {
        QuorGameObjSprite* sprite = roles->getSpriteByIndex(i);
        // A sprite passes if it shares at least one bit with the mask: type 4 under mask 63 gives
        // 4 and is kept, under mask 2 it gives 0 and is left out. The list borrows the manager's
        // records and owns none.
        if (sprite && (sprite->spritetype & mask & kAnyType) != 0) m_sprites.push_back(sprite);
    }
    engine::Node* grid = m_spritePanel->getChildren().empty()
                             ? nullptr
                             : m_spritePanel->getChildren()[0]->getChildByTag(TAG_SPRITE_FRAME);
    if (!grid) return;
    // Takes the old table out before its source is reassigned below, so it is not left in the grid
    // reading from the new one.
    grid->removeAllChildren();
    const engine::Size gs = grid->getContentSize();
    const engine::Size vs(gs.width, gs.height - 35);
    // Cards are also built later, while scrolling, so the view size is captured by copy. The list
    // is read through `this` at that time and must keep matching the count given to the source.
    m_spriteSource = GridTableSource(PER_ROW, engine::Size(vs.width, SPRITE_ROW_HEIGHT), [this, vs](int index) {
        // The last row may be only partly filled: 12 sprites at 5 per row leave slots 12 to 14
        // without a card, and such an index gives null.
        if (index < 0 || index >= static_cast<int>(m_sprites.size())) return static_cast<engine::Node*>(nullptr);
        return createJinglingCard(*m_sprites[index], vs.width / PER_ROW);
    });
    // The table exists before its first card, so that every card's menu is bounded by it.
    m_spriteSource.setCount(0);
    m_spriteTable = engine::TableView::create(&m_spriteSource, vs);
    m_spriteTable->setDirection(engine::ScrollView::Direction::Vertical);
    m_spriteTable->setVerticalFillOrder(engine::TableView::VerticalFillOrder::TopDown);
    m_spriteTable->setPosition(0, (gs.height - vs.height) / 2);
    grid->addChild(m_spriteTable);
    // Only now does the source report its sprites, and the reload builds cards that can read the
    // new `m_spriteTable`.
    m_spriteSource.setCount(static_cast<int>(m_sprites.size()));
    m_spriteTable->reloadData();
    m_spriteTable->setContentOffset(m_spriteTable->minContainerOffset());
}

// Makes one grid slot: a card with the name plate, an optional badge, the portrait and the ranking
// button. It reads `m_spriteTable`, so the table must be set before the first card is built.
engine::Node* SceneDialogRank::createJinglingCard(const QuorGameObjSprite& sprite, float columnWidth)
{
    engine::Node* slot = engine::Node::create();
    slot->setContentSize(engine::Size(columnWidth, SPRITE_ROW_HEIGHT));
    slot->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    engine::Sprite* card = SceneUtil::frameSprite("shop_img_2.png");
    const engine::Size c = card->getContentSize();
    // Aligns the card with the top of the slot, so the height left over becomes the gap to the row
    // below.
    card->setPosition(columnWidth / 2, SPRITE_ROW_HEIGHT - c.height / 2);
    slot->addChild(card);

    engine::Sprite* plate = SceneUtil::frameSprite("comm_img_30.png");
    const engine::Size p = plate->getContentSize();
    plate->setPosition(c.width / 2, c.height - 10 - p.height / 2);
    card->addChild(plate);
    engine::Label* name = SceneUtil::label(sprite.name, 26);
    name->enableOutline(kBlack, 1);
    name->setPosition(p.width / 2, p.height / 2);
    plate->addChild(name);
    // A value of zero or less means no badge; otherwise the number selects the picture, so 3 needs
    // "wuxing_img_3.png". The badge hangs 3 below the plate, flush with its left edge.
    if (sprite.wuxing > 0) {
        engine::Sprite* badge = SceneUtil::frameSprite("wuxing_img_" + std::to_string(sprite.wuxing) + ".png");
        const engine::Size b = badge->getContentSize();
        badge->setPosition(plate->getPositionX() - p.width / 2 + b.width / 2,
                           plate->getPositionY() - p.height / 2 - 3 - b.height / 2);
        card->addChild(badge);
    }
    engine::Sprite* portrait = SceneUtil::frameSprite("role" + std::to_string(sprite.id) + "_big.png");
    // Fixes the portrait's lower edge at 120, whatever its height: a picture 200 high has its
    // centre at 220.
    portrait->setPosition(c.width / 2, 120 + portrait->getContentSize().height / 2);
    card->addChild(portrait);

    // A drag that begins on the button scrolls the grid and never presses it.
    auto* menu = MenuSimple::create(false);
    menu->ownerTableView = m_spriteTable;
    menu->keepSelected = false;
    menu->allowReselect = true;
    // The menu covers the card from its lower left corner, so the button's position below is in
    // card coordinates.
    menu->setContentSize(c);
    menu->setPosition(0, 0);
    card->addChild(menu, 1);
    // The click handler keeps this copy of the id, so it does not depend on the reference passed
    // in.
    const int spriteId = sprite.id;
    engine::MenuItem* button = SceneUtil::scaleButton(
        "comm_img_2.png", [this, spriteId](engine::Node*) { onClickShowSpriteRank(spriteId); },
        SceneUtil::buttonLabel(SceneUtil::str(TEXT_RANK_SHOW), 30, engine::Color4B(198, 96, 0, 255)));
    button->setTag(TAG_SHOW_RANK);
    button->setUserData(const_cast<QuorGameObjSprite*>(&sprite));
    button->setPosition(c.width / 2, 25);
    menu->addChild(button);
    return slot;
}

void SceneDialogRank::onClickShowSpriteRank(int spriteId)
{
    GameFlowLinks::playEffect(SOUND_CLICK);
    DialogWaiting::show();
    // Both sprite tabs use the same cards; the tab open at the moment of the click decides which
    // ranking is asked for.
    if (m_currentTab == TAB_STAR)
        PlayerRankManager::getInstance()->onReqStarRank(spriteId);
    else
        PlayerRankManager::getInstance()->onReqSpriteRank(spriteId);
}

// Called by the grade, mastery and star replies. The fog reply leaves the waiting display alone,
// so it does not end the wait for the grade ranking.
void SceneDialogRank::hideWaiting()
{
    DialogWaiting::hide();
}

bool SceneDialogRank::onRspRank(void*)
{
    hideWaiting();
    // Redraws the open tab while `m_firstReply` is still set, so the first reply makes no click
    // sound; clearing the flag earlier would play one.
    if (m_currentTab) onClickLeftTab(m_currentTab);
    m_firstReply = false;
    return true;
}

bool SceneDialogRank::onRspFogRank(void*)
{
    // Redrawn when it is the tab on show; otherwise drawn from the manager when its tab is chosen.
    if (m_currentTab == TAB_FOG) {
        // The titles are the same for both rankings, so only the own row and the table need new
        // data.
        createMyRank();
        showRankingFromTop();
    }
    return true;
}

bool SceneDialogRank::onRspSpriteRank(const qv::rsp_spirite_rank& reply)
{
    hideWaiting();
    if (DialogMasteryRank* ranking = DialogMasteryRank::create(reply)) GameComm::addDialogSceneToMainLayer(ranking);
    return true;
}

bool SceneDialogRank::onRspStarRank(const qv::rsp_spirite_star_rank& reply)
{
    hideWaiting();
    if (DialogMasteryRank* ranking = DialogMasteryRank::create(reply)) GameComm::addDialogSceneToMainLayer(ranking);
    return true;
}

// Serves the ranking table only. On a sprite tab it is hidden and has no rows.
int SceneDialogRank::numberOfCellsInTableView(engine::TableView*)
{
    PlayerRankManager* ranks = PlayerRankManager::getInstance();
    if (m_currentTab == TAB_GRADE) return ranks->getGradeCount();
    if (m_currentTab == TAB_FOG) return ranks->getFogGradeCount();
    return 0;
}

engine::Size SceneDialogRank::cellSizeForTable(engine::TableView* table)
{
    const engine::Size v = table->getViewSize();
    // Six rows fill the view exactly: with a view 418 high each cell is about 69.7 high.
    return engine::Size(v.width, v.height / 6);
}

engine::TableViewCell* SceneDialogRank::tableCellAtIndex(engine::TableView* table, int idx)
{
    const engine::Size size = cellSizeForTable(table);
    engine::TableViewCell* cell = TableCells::emptyCell(table, size);
    PlayerRankManager* ranks = PlayerRankManager::getInstance();
    // Stays null when the index lies past the end of the current list, and the cell then shows the
    // "no entry" row instead of reading a missing record.
    const QuorGameObjGradeInfo* entry = nullptr;
    if (m_currentTab == TAB_GRADE && idx < ranks->getGradeCount()) entry = ranks->getGradeByIndex(idx);
    if (m_currentTab == TAB_FOG && idx < ranks->getFogGradeCount()) entry = ranks->getFogGradeByIndex(idx);
    engine::Node* row = createGradeItem(size.width, entry);
    // Centres the 60 high row in its cell; a cell of about 69.7 leaves some 4.8 above and below as
    // the gap between rows.
    row->setPosition(0, (size.height - 60) / 2);
    cell->addChild(row);
    return cell;
}
