// The gallery rows of the pre-battle sprite choices: the single form, the team form of a five-seat
// mode and the older form, each over seeded sprites and a room, with the positions of their blocks.
#pragma once

#include "tests/Classes/dialog/select/SelectRoleSeed.h"

#include "core/GameComm.h"
#include "data/GameUser.h"
#include "data/QuorGameObjSprite.h"
#include "dialog/select/SceneDialogSelectRole.h"
#include "dialog/select/SceneDialogSelectRoleSingle.h"
#include "dialog/select/SceneDialogSelectRoleTeam.h"
#include "engine/nodes/LayerColor.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemSprite.h"
#include "fight/SkillDisplayLayer.h"
#include "support/ScreenCheck.h"

namespace selectgallery {

using testsupport::kAny;
using testsupport::ScreenCheck;

// Builds the three pre-battle sprite choices over seeded data and checks where their blocks stand.
// Each open function seeds the managers first, then creates its screen and attaches it through
// added(); the matching check function casts the node back and compares it with positions computed
// from the view size. Coordinates grow upwards and every expected position is a block's centre.
// The constants below restate the layout's numbers, so a layout change has to be repeated here.
constexpr float W = ScreenCheck::kWidth;
constexpr float H = ScreenCheck::kHeight;
// Sample sizes: the title corner and its strip, the header, the cell, the card and the OK button.
constexpr float kTitleW = 300, kTitleH = 80, kStripW = 100, kHeaderW = 500, kHeaderH = 90;
constexpr float kCell = 110, kCardW = 240, kOldHeaderH = 80, kButtonW = 200, kButtonH = 76;
constexpr float kColumn = kTitleW + kStripW;       // the list column's width
// The 260 is the right column's width, which checkFrame() expects centred at W - 130. What remains
// between that and the 400 wide list column is the middle.
constexpr float kMiddle = W - kColumn - 260;       // the middle area's width
constexpr float kMiddleX = kColumn + kMiddle / 2;  // its centre
constexpr float kInfoY = H - kHeaderH - 95;        // the info node's bottom
// Two panels share the height below the info node, so raising kInfoY by 10 makes each panel 5
// higher.
constexpr float kPanelH = kInfoY / 2 - 70;         // a skill panel's height

inline void seed(int mode)
{
    // The owned reply names 1003 before 1001, yet checkSingle() expects 1001 to be selected. A
    // screen that simply took the reply's first entry would fail there.
    selectseed::sprites({1001, 1002, 1003, 1004, 1005}, {{1003, 3, 120}, {1001, 1, 15}}, {1002});
    selectseed::modes();
    selectseed::room(
        mode, {{0, selectseed::kOwnId, "Swift Fox", 0}, {1, 20002, "Calm Owl", 1004}, {2, 20003, "Bold Hare", 0}}, 45);
    // The same id sits in seat 0 of the room and in the seeded replies, which ties the player to
    // that seat.
    GameManager::getInstance()->getGameUser()->setUserId(selectseed::kOwnId);
}

inline engine::Node* added(engine::Node* screen)
{
    GameComm::addDialogSceneToMainLayer(screen);
    return screen;
}

inline engine::Node* openSingle()
{
    seed(41);
    return added(SceneDialogSelectRoleSingle::create(false));
}
// Mode 61 has five seat cards but seed() fills only three seats, so the cards of seats 3 and 4 are
// laid out without a record.
inline engine::Node* openTeam()
{
    seed(61);
    return added(SceneDialogSelectRoleTeam::create());
}
inline engine::Node* openOlder()
{
    seed(41);
    auto* dialog = SceneDialogSelectRole::create();
    // The older form gets its pick from this click, before it is attached; checkOlder() relies on
    // it when it compares the picked id with the first list item.
    if (dialog) dialog->onClickSelectRole(dialog->getListItem(0));
    return added(dialog);
}

// The blocks both forms share.
inline void checkFrame(const ScreenCheck& screen, const SelectRoleBase* dialog)
{
    // Rows are 120 apart, so the first row's centre lies 60 under the 10 margin below the title.
    const float firstRowY = H - kTitleH - 10 - 60;
    // Two cells share a row, centred at a quarter and three quarters of the column: x 100 and 300.
    // The fifth sprite has index 4, so it opens the third row, 2 * 120 = 240 lower. The button
    // menu fills 0 to 140, and the lower skill panel starts at 150.
    screen.expect(
        {{"title corner", dialog->getTitle(), {kTitleW / 2, H - kTitleH / 2}, {kTitleW, kTitleH}},
         {"list column", dialog->getListColumn(), {kColumn / 2, (H - kTitleH) / 2}, {kColumn, H - kTitleH}},
         {"first sprite", dialog->getListItem(0), {kColumn / 4, firstRowY}, {kCell, kCell}},
         {"second sprite (right cell)", dialog->getListItem(1), {3 * kColumn / 4, firstRowY}, {}},
         {"fifth sprite (left cell, third row)", dialog->getListItem(4), {kColumn / 4, firstRowY - 240}, {}},
         {"right column", dialog->getRightColumn(), {W - 130, H / 2}, {260, H}},
         {"header", dialog->getHeader(), {kMiddleX, H - kHeaderH / 2}, {kHeaderW, kHeaderH}},
         {"info lines", dialog->getInfoNode(), {kMiddleX, kInfoY + 95.0f / 2}, {kMiddle, 95}},
         {"button menu", dialog->getButtonMenu(), {kMiddleX, 70}, {kMiddle, 140}},
         {"lower skill panel", dialog->getSkillNode2(), {kMiddleX, 150 + kPanelH / 2}, {kMiddle - 100, kPanelH}},
         {"upper skill panel (10 above)",
          dialog->getSkillNode1(),
          {kMiddleX, 150 + kPanelH + 10 + kPanelH / 2},
          {kMiddle - 100, kPanelH}}});
}

// The cast is unchecked, so the node has to come from openSingle().
inline void checkSingle(const ScreenCheck& screen, engine::Node* node)
{
    auto* dialog = static_cast<SceneDialogSelectRoleSingle*>(node);
    checkFrame(screen, dialog);
    EXPECT_EQ(dialog->getSelectedSpriteId(), 1001) << "the first owned sprite";
    // The button's centre at 38 + 30 = 68 leaves 30 free below it. The card's centre is half its
    // height under the view's top, so it touches the top edge.
    screen.expect(
        {{"enter", dialog->getEnterButton(), {kMiddleX, kButtonH / 2 + 30}, {kButtonW, kButtonH}},
         {"own card (a fifth of the column)", dialog->getCardItem(), {W - 130, H - H / 10}, {kCardW, H / 5}}});
}

inline void checkTeam(const ScreenCheck& screen, engine::Node* node)
{
    auto* dialog = static_cast<SceneDialogSelectRoleTeam*>(node);
    checkFrame(screen, dialog);
    // Five cards take H - 15 and the four gaps of 3 take 12, which leaves 3 below the last card.
    const float card = (H - 15) / 5;
    screen.expect({{"lock", dialog->getLockButton(), {kMiddleX, kButtonH / 2 + 30}, {kButtonW, kButtonH}},
                   {"seat 0", dialog->getSeatCard(0), {W - 130, H - card / 2}, {kCardW, card}},
                   {"seat 1 (3 below)", dialog->getSeatCard(1), {W - 130, H - card / 2 - (card + 3)}, {}},
                   {"seat 4 (the last)", dialog->getSeatCard(4), {W - 130, H - card / 2 - 4 * (card + 3)}, {}}});
    EXPECT_FALSE(dialog->getUnlockButton()->isVisible());
}

inline void checkOlder(const ScreenCheck& screen, engine::Node* node)
{
    auto* dialog = static_cast<SceneDialogSelectRole*>(node);
    // No right column is taken off here, so header, preview and button are centred in all the
    // space beside the list.
    const float width = W - kColumn;
    EXPECT_EQ(dialog->getPickedSpriteId(), SelectRoleBase::spriteOf(dialog->getListItem(0))->id);
    screen.expect(
        {{"list column", dialog->getListColumn(), {kColumn / 2, (H - kTitleH) / 2}, {kColumn, H - kTitleH}},
         {"header", dialog->getHeader(), {kColumn + width / 2, H - kOldHeaderH / 2}, {}},
         {"preview", dialog->getPreview(), {kColumn + width / 2, (H - kOldHeaderH) / 2}, {width, H - kOldHeaderH}},
         {"enter", dialog->getEnterButton(), {kColumn + width / 2, kButtonH / 2 + 30}, {kButtonW, kButtonH}}});
}

}  // namespace selectgallery
