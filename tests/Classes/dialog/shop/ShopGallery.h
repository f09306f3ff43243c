// The gallery's rows of the shop, the purchase pop-up, the sprite information, the top-up list and the
// first top-up promotion: how each opens over the seeded managers and where its key elements stand.
#pragma once

#include "core/GameComm.h"
#include "dialog/TabStrip.h"
#include "dialog/charge/DialogFirstCharge.h"
#include "dialog/charge/SceneDialogCharge.h"
#include "dialog/shop/DialogPropInfo.h"
#include "dialog/shop/DialogSpriteInfo.h"
#include "dialog/shop/SceneDialogShop.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/MenuItemSprite.h"
#include "engine/ui/TableView.h"
#include "fight/SkillDisplayLayer.h"
#include "support/ScreenCheck.h"
#include "tests/Classes/dialog/shop/ShopSeed.h"

#include <gtest/gtest.h>

namespace shopgallery {

using testsupport::kAny;
using testsupport::ScreenCheck;

// The checks below work out each expected centre from these, with y growing upwards from the
// bottom edge, and then give the expected width and height.
constexpr float W = ScreenCheck::kWidth;
constexpr float H = ScreenCheck::kHeight;
// Sample sizes: the title pictures (90 high), a left tab, a sub-tab, a card, a button.
constexpr float kTitleH = 90, kLeftTabW = 160, kLeftTabH = 86, kSubTabH = 60, kCardH = 370;
constexpr float kButtonW = 200, kButtonH = 76;
// The shop's page container: 1155 wide, 40 from the right, 14 from the bottom.
constexpr float kPageLeft = W - 40 - 1155, kPageBottom = 14, kPageH = H - kTitleH - 20;

// Hands back the node it was given, so an opener can create, add and return a screen in one
// expression.
inline engine::Node* added(engine::Node* screen)
{
    GameComm::addDialogSceneToMainLayer(screen);
    return screen;
}

// Sprite 1005 is seeded as owned. This runs before a shop is created, since the shop reads the
// managers while it is being built.
inline void seedShop()
{
    shopseed::articles();
    shopseed::sprites({1005});
    shopseed::shop(shopseed::fullShop());
}

// The full shop contains sprites, so it opens on their page by itself; only another page has to be
// asked for.
inline SceneDialogShop* openShop(int page)
{
    seedShop();
    auto* shop = SceneDialogShop::create();
    added(shop);
    if (page != SceneDialogShop::TYPE_SPRITE) shop->showPage(page);
    return shop;
}

// Searches depth first and tests each child before its descendants, so the earliest match in child
// order wins. The starting node itself is not tested, and null means that the tag was not found.
inline engine::Node* findTag(engine::Node* node, int tag)
{
    for (engine::Node* child : node->getChildren()) {
        if (child->getTag() == tag) return child;
        if (engine::Node* found = findTag(child, tag)) return found;
    }
    return nullptr;
}

// The node must come from openShop, as the cast is unchecked. The seeded types 0, 1 and 3 close
// up, so tab position 2 is the props tab.
inline void checkShopSprites(const ScreenCheck& screen, engine::Node* node)
{
    auto* shop = static_cast<SceneDialogShop*>(node);
    EXPECT_EQ(shop->getTabTypeList(), (std::vector<int>{0, 1, 3}));
    // The outer frame hangs 8 below the page container, so its bottom is at 14 - 8 = 6. The
    // sub-tabs start 65 below its top edge.
    const float outerBottom = kPageBottom - 8, tabY = outerBottom + kPageH - 65;
    // The inner frame gives up 65 at the top and 35 at the bottom, then reaches 3 up behind the
    // sub-tabs. Its lower edge is therefore at 6 + 35 + 3 = 44 for any screen height.
    const float innerH = kPageH - 65 - 35, innerTop = tabY + 3;
    // Left tabs are 86 high and 95 apart, which leaves a gap of 9; the third stands at 502.5 - 190
    // = 312.5. Sub-tabs touch each other, so the sixth is centred 35 + 5 * 183 + 91.5 = 1041.5
    // from the page's left edge.
    screen.expect(
        {{"page container", shop->getPage(), {kPageLeft + 1155.0f / 2, kPageBottom + kPageH / 2}, {1155, kPageH}},
         {"first left tab (offers)", shop->getTabs()->getTab(0), {kLeftTabW / 2, 502.5f}, {kLeftTabW, kLeftTabH}},
         {"third left tab (props), 95 lower each", shop->getTabs()->getTab(2), {kLeftTabW / 2, 502.5f - 190}, {}},
         {"outer frame", shop->getOuterFrame(), {kPageLeft + 1155.0f / 2, outerBottom + kPageH / 2}, {1155, kPageH}},
         {"inner frame (top 3 above the sub-tabs)",
          shop->getInnerFrame(),
          {kAny, innerTop - innerH / 2},
          {1095, innerH}},
         {"all sub-tab",
          shop->getSpriteTabs()->getTab(0),
          {kPageLeft + 35 + 91.5f, tabY + kSubTabH / 2},
          {183, kSubTabH}},
         {"sixth sub-tab", shop->getSpriteTabs()->getTab(5), {kPageLeft + 35 + 5 * 183 + 91.5f, kAny}, {}}});
    // The first card's button: 25 above the card's bottom, the card at the top of the first row.
    engine::Node* button = findTag(shop->getTable(), SceneDialogShop::TAG_CARD_BUTTON);
    // Cards come in order, so the first match inside the table is the button of card 0. It has to
    // exist before its position can be compared.
    ASSERT_NE(button, nullptr);
    // The table is inset by 17.5 at the top and bottom of the inner frame.
    const float tableTop = innerTop - innerH + 17.5f + (innerH - 35);
    // Five slots share the inner width, 219 each. The first button is centred 30 + 109.5 = 139.5
    // from the page's left edge.
    const float slotW = 1095.0f / 5;
    // A row is 390 high and a card 370, lying against the row's top, so the card's bottom is 20
    // above the row's. The button's centre is 25 higher, 345 below the table's top.
    screen.expect({{"first card's button",
                    button,
                    {kPageLeft + 30 + slotW / 2, tableTop - 390 + (390 - kCardH) + 25},
                    {kButtonW, kButtonH}}});
}

// Here the inner frame is centred in the outer one with 30 free on every side, unlike the sprite
// page, where the sub-tabs push it down.
inline void checkShopProps(const ScreenCheck& screen, engine::Node* node)
{
    auto* shop = static_cast<SceneDialogShop*>(node);
    EXPECT_EQ(shop->getShownList().size(), 7u);
    EXPECT_EQ(shop->getTable()->getDataSource()->numberOfCellsInTableView(shop->getTable()), 2) << "five and two";
    const float centreY = kPageBottom - 8 + kPageH / 2;
    screen.expect({{"inner frame", shop->getInnerFrame(), {kPageLeft + 1155.0f / 2, centreY}, {1095, kPageH - 60}}});
}

// The offers are two fixed cards and no table. Across the 1155 of the page they run 185 free, 300
// card, 185 free, 300 card, 185 free, so both margins and the gap are equal.
inline void checkShopSpecial(const ScreenCheck& screen, engine::Node* node)
{
    auto* shop = static_cast<SceneDialogShop*>(node);
    EXPECT_EQ(shop->getTable(), nullptr);
    screen.expect(
        {{"first offer", shop->getSpecialCard(0), {kPageLeft + 185 + 150, kPageBottom + 170 + 210}, {300, 420}},
         {"second offer", shop->getSpecialCard(1), {kPageLeft + 1155 - 485 + 150, kPageBottom + 380}, {300, 420}}});
}

// The pop-ups open over the shop, whose sheet holds the articles' pictures.
inline engine::Node* openPurchase()
{
    openShop(3);
    // The third prop is sold in both currencies, so the pop-up has both buttons, which
    // checkPurchase relies on.
    const QuorGameObjShopItem* item = GameShopManager::getInstance()->getShopItemByType(3)[2];  // unit 2
    return added(DialogPropInfo::create(*item));
}

inline void checkPurchase(const ScreenCheck& screen, engine::Node* node)
{
    auto* popup = static_cast<DialogPropInfo*>(node);
    // The panel is 480 high and centred, so its bottom is 240 below the middle. The inner frame
    // begins 100 above that to leave room for the buttons, and 80 stays free over it.
    const float bottom = H / 2 - 240;
    ASSERT_NE(popup->getGoldButton(), nullptr);
    // The buttons keep 35 on each side of the centre line, a gap of 70, so their centres are 135
    // to the left and right of it.
    screen.expect(
        {{"panel", popup->getPanel(), {W / 2, H / 2}, {530, 480}},
         {"inner frame", popup->getInnerFrame(), {W / 2, bottom + 100 + 150}, {480, 300}},
         {"diamond button", popup->getDiamondButton(), {W / 2 - 35 - kButtonW / 2, bottom + 48}, {kButtonW, kButtonH}},
         {"gold button", popup->getGoldButton(), {W / 2 + 35 + kButtonW / 2, bottom + 48}, {}},
         {"quantity box", popup->getEditBox(), {W / 2 + 25, kAny}, {220, 45}}});
}

// The item goes along with the sprite id, so the information also has purchase buttons. The
// attribute panel is opened through its click handler, which is called without a sender.
inline DialogSpriteInfo* openSpriteInfo(bool attributes)
{
    openShop(SceneDialogShop::TYPE_SPRITE);
    const QuorGameObjShopItem* item = GameShopManager::getInstance()->getShopItemByType(1)[0];  // 1002, unit 2
    auto* info = DialogSpriteInfo::create(1002, item);
    added(info);
    if (attributes) info->onClickShuxing(nullptr);
    return info;
}

inline void checkSpriteInfo(const ScreenCheck& screen, engine::Node* node, bool attributes)
{
    auto* info = static_cast<DialogSpriteInfo*>(node);
    const float left = W / 2 - 445, bottom = H / 2 - 655.0f / 2;
    // Gaps of 17 divide the frame: three across (51) leave 835 - 465 - 51 = 319 for a card's
    // width, and three down leave two cards of 199.5 in a height of 450.
    const float cardW = 835 - 465 - 51, cardH = 225 - 25.5f;
    // 27.5 is the frame's margin in the panel, (890 - 835) / 2, and 570 is the frame's top edge
    // above the panel's bottom, 655 - 85.
    const float cardX = left + 27.5f + 17 + 465 + 17 + cardW / 2, firstY = bottom + 570 - 17 - cardH / 2;
    EXPECT_EQ(info->getPreview()->getSkillId(), 301) << "the first skill plays at opening";
    EXPECT_EQ(info->isAttributePanelOpen(), attributes);
    screen.expect({{"panel", info->getPanel(), {W / 2, H / 2}, {890, 655}},
                   {"info frame", info->getInfoFrame(), {W / 2, bottom + 655 - 85 - 225}, {835, 450}},
                   {"preview", info->getPreview(), {left + 27.5f + 17 + 232.5f, kAny}, {465, kAny}},
                   {"diamond button (50 left of the centre)",
                    info->getDiamondButton(),
                    {W / 2 - 50 - kButtonW / 2, bottom + 60},
                    {kButtonW, kButtonH}},
                   {"gold button", info->getGoldButton(), {W / 2 + 50 + kButtonW / 2, bottom + 60}, {}}});
    // The open attribute panel takes the place of both cards and the gap between them, 2 * 199.5 +
    // 17 = 416 high, so its centre lies in the middle of that gap.
    if (attributes)
        screen.expect({{"attribute panel over both cards",
                        info->getAttributePanel(),
                        {cardX, firstY - cardH / 2 - 8.5f},
                        {cardW, 2 * cardH + 17}}});
    else
        screen.expect({{"first skill card", info->getSkillCard(0), {cardX, firstY}, {cardW, cardH}},
                       {"second skill card", info->getSkillCard(1), {cardX, firstY - cardH - 17}, {cardW, cardH}}});
}

// Articles, offers and the day's state are all seeded before the list is created over them.
inline engine::Node* openTopUp()
{
    shopseed::articles();
    shopseed::offers(shopseed::fiveOffers());
    shopseed::dayFirst(0);
    return added(SceneDialogCharge::create());
}

// Left panel and list frame share one centre height, the middle of the space under the title. The
// panel ends at 430 and the frame starts at W - 30 - (W - 490) = 460, which leaves 30 between
// them. The special area stands on the panel's bottom edge, with 120 free above it.
inline void checkTopUp(const ScreenCheck& screen, engine::Node* node)
{
    auto* list = static_cast<SceneDialogCharge*>(node);
    const float panelY = (H - kTitleH) / 2;
    EXPECT_EQ(list->getNormalList().size(), 4u);
    EXPECT_EQ(list->getTable()->getDataSource()->numberOfCellsInTableView(list->getTable()), 2);
    ASSERT_NE(list->getSpecialButton(), nullptr);
    screen.expect({{"left panel", list->getLeftPanel(), {30 + 200, panelY}, {400, 560}},
                   {"list frame", list->getListFrame(), {W - 30 - (W - 490) / 2, panelY}, {W - 490, 560}},
                   {"special area", list->getSpecialArea(), {230, panelY - 280 + 220}, {400, 440}},
                   {"special buy button", list->getSpecialButton(), {230, kAny}, {kButtonW, kButtonH}}});
}

// The close button's 64 square sits 10 inside the picture's left and top edges. The top-up button
// is 80 high with its centre at 42, so it ends 2 above the picture's bottom edge.
inline void checkFirstCharge(const ScreenCheck& screen, engine::Node* node)
{
    auto* promo = static_cast<DialogFirstCharge*>(node);
    screen.expect(
        {{"picture", promo->getPicture(), {W / 2, H / 2}, {800, 500}},
         {"close (top left)", promo->getBackButton(), {W / 2 - 400 + 32 + 10, H / 2 + 250 - 10 - 32}, {64, 64}},
         {"top-up (bottom centre)", promo->getChargeButton(), {W / 2, H / 2 - 250 + 42}, {220, 80}}});
}

}  // namespace shopgallery
