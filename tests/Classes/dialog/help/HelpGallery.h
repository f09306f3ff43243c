// The gallery's rows for the help: its first page with the tips, arrows and page dots, and its first
// prop tab over the sample props (copied from the sample "data/localdata.db" as the login does) with
// their effects playing (over the sample pictures of scripts/make_sample_resources).
#pragma once

#include "core/GameComm.h"
#include "data/GameSkillManager.h"
#include "data/PlayerLocalDataManager.h"
#include "dialog/LobbyFrame.h"
#include "dialog/TabStrip.h"
#include "dialog/help/SceneDialogHelp.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/NineSliceSprite.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemSprite.h"
#include "engine/ui/TableView.h"
#include "engine/ui/TableViewCell.h"
#include "msg_skilleffect.pb.h"
#include "particle/ParticleEffect.h"
#include "support/ScreenCheck.h"

namespace helpgallery {

using testsupport::kAny;
using testsupport::ScreenCheck;

// Opens the help in two states, its first page and its first prop tab, and checks where the parts
// land on the window. Each state has an opener that returns the dialog and a checker that takes it
// back as a plain node. The expected rectangles are worked out here from the picture sizes and the
// panel's place, not read from the dialog, so a layout change shows up as a difference. New sample
// pictures of another size need the constants changed with them.
constexpr float W = ScreenCheck::kWidth;

// Sample sizes these rows rely on.
constexpr float kPageW = 960, kPageH = 580;   // other/help_desc%d.png
constexpr float kArrowW = 60, kArrowH = 100;  // help_arrow.png
// The dots are expected at half this size, 20 by 20.
constexpr float kDot = 40;                    // help_page0.png, help_page1.png
constexpr float kPointerH = 24;               // comm/guidept.png
constexpr float kTabW = 160, kTabH = 86;      // comm_img_28.png

// The panel and its content node on the window.
constexpr float kPanelX = W - 40 - 1160.0f / 2, kPanelY = 10 + 640.0f / 2;
// The content is 100 narrower and 10 lower than the 1160 by 640 panel and shares its centre.
constexpr float kContentW = 1060, kContentH = 630;
// With the panel's centre at 10 + 320 = 330, the content's bottom is 330 - 315 = 15.
constexpr float kContentLeft = kPanelX - kContentW / 2, kContentBottom = kPanelY - kContentH / 2;

inline engine::Node* openHelp()
{
    // Opened outside the guide and without a closing callback.
    SceneDialogHelp* help = SceneDialogHelp::create(false, nullptr);
    GameComm::addDialogSceneToMainLayer(help);
    return help;
}

// The node must come from openHelp, because the cast isn't checked. The ASSERT macros return from
// this function alone, which is why it has to be void.
inline void checkPages(const ScreenCheck& screen, engine::Node* node)
{
    auto* help = static_cast<SceneDialogHelp*>(node);
    engine::Node* content = help->getContent();
    engine::Node* picture = content->getChildByTag(SceneDialogHelp::TAG_PAGE_PICTURE);
    ASSERT_NE(picture, nullptr);
    // The first tip: its pointer, flipped, hangs below the point it touches.
    const Help_Desc_Info& first = SceneDialogHelp::pageTips(0).at(0);
    // A tip is a bubble and a pointer, both children of the picture. The pointer is the first
    // sprite that isn't a nine-slice, and stopping at the first keeps it on the tip that pageTips
    // lists first.
    const engine::Node* pointer = nullptr;
    for (engine::Node* child : picture->getChildren())
        if (!pointer && dynamic_cast<engine::Sprite*>(child) && !dynamic_cast<engine::NineSliceSprite*>(child))
            pointer = child;
    // The two arrows share a menu, and their tags -1 and +1 are the page steps they make.
    const engine::Node* arrows = nullptr;
    for (engine::Node* child : content->getChildren())
        if (dynamic_cast<engine::Menu*>(child)) arrows = child;
    ASSERT_NE(arrows, nullptr);
    // Tip coordinates count from the picture's lower left corner, so they need this offset to
    // become window coordinates. The bottom is 330 - 290 = 40.
    const float pictureLeft = kPanelX - kPageW / 2, pictureBottom = kPanelY - kPageH / 2;
    const float arrowY = kContentBottom + kContentH / 2;
    // The pointer's centre lies half its height down and 15 back up, so 12 - 15 puts it 3 above
    // the tip's point. Dots are 40 apart starting 100 left of the middle, which puts the third at
    // -100 + 80 = -20. Tabs step down by 95, so the last is at 502.5 - 285 = 217.5.
    screen.expect({{"panel", help->getPanel(), {kPanelX, kPanelY}, {1160, 640}},
                   {"content", content, {kPanelX, kPanelY}, {kContentW, kContentH}},
                   {"page picture", picture, {kPanelX, kPanelY}, {kPageW, kPageH}},
                   {"first tip's pointer",
                    pointer,
                    {pictureLeft + first.x, pictureBottom + first.y - kPointerH / 2 + 15},
                    {kAny, kPointerH}},
                   {"back arrow (35 past the content's left edge)",
                    arrows->getChildByTag(-1),
                    {kContentLeft + kArrowW / 2 - 35, arrowY},
                    {kArrowW, kArrowH}},
                   {"forward arrow",
                    arrows->getChildByTag(+1),
                    {kContentLeft + kContentW - kArrowW / 2 + 35, arrowY},
                    {kArrowW, kArrowH}},
                   {"first dot",
                    content->getChildByTag(SceneDialogHelp::TAG_PAGE_DOT),
                    {kContentLeft + kContentW / 2 - 100, kContentBottom + kDot / 2 + 5},
                    {kDot / 2, kDot / 2}},
                   {"third dot",
                    content->getChildByTag(SceneDialogHelp::TAG_PAGE_DOT + 2),
                    {kContentLeft + kContentW / 2 - 20, kContentBottom + kDot / 2 + 5},
                    {}},
                   {"current-page dot (on the first)",
                    content->getChildByTag(SceneDialogHelp::TAG_CURRENT_DOT),
                    {kContentLeft + kContentW / 2 - 100, kContentBottom + kDot / 2 + 5},
                    {kDot / 2, kDot / 2}},
                   {"help tab", help->getLeftTabs()->getTab(0), {kTabW / 2, 502.5f}, {kTabW, kTabH}},
                   {"last prop tab", help->getLeftTabs()->getTab(3), {kTabW / 2, 502.5f - 3 * 95}, {}}});
    screen.expectInside("page picture", picture, "panel", help->getPanel());
}

// The first prop tab, the props and their effects as a player who logged in has them.
inline engine::Node* openProps()
{
    engine::FileUtils* files = engine::FileUtils::getInstance();
    // The empty name yields the database directory itself, which must exist before the copy below
    // can be written.
    files->createDirectory(GameComm::getDBFilePath(""));
    GameComm::saveSQLToWriteFile("data/localdata.db", GameComm::getDBFilePath("localdata.db"));
    // Reads the props from the copy just made, so it has to follow the copy and come before the
    // prop tab is selected.
    PlayerLocalDataManager::getInstance()->loadPropInfoDB();
    qv::rsp_skill_effect effects;
    effects.set_userid(10001);
    // The effect id ties a prop to its record, and the second value is the name of the particle
    // effect to play. Both are 80 by 80.
    for (const auto& e : {std::make_pair(200003, "dj_jsf"), std::make_pair(200004, "dj_syf")}) {
        qv::obj_skill_effect* row = effects.add_effects();
        row->set_effectid(e.first);
        row->set_showfile(e.second);
        row->set_long_(80);
        row->set_wide(80);
    }
    GameSkillManager::getInstance()->onRspSkillEffect(effects);
    auto* help = static_cast<SceneDialogHelp*>(openHelp());
    // Tab 0 is the help pages, so tab 1 is the first prop type. The prop table exists only once
    // such a tab is selected.
    help->getLeftTabs()->select(1, true);
    return help;
}

inline void checkProps(const ScreenCheck& screen, engine::Node* node)
{
    auto* help = static_cast<SceneDialogHelp*>(node);
    auto* table = dynamic_cast<engine::TableView*>(help->getContent()->getChildByTag(SceneDialogHelp::TAG_PROP_TABLE));
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->getCellCount(), 2) << "the sample table has two props of the first type";
    engine::TableViewCell* first = table->cellAtIndex(0);
    ASSERT_NE(first, nullptr) << "the first row is in view";
    // The cell's first child is the row's background, and the other parts of the row are children
    // of that.
    engine::Node* background = first->getChildren().at(0);
    const engine::Node* area = nullptr;
    const engine::Node* effect = nullptr;
    for (engine::Node* child : background->getChildren()) {
        // The text area has no tag; its z-order of 1 tells it from its siblings.
        if (child->getLocalZOrder() == 1) area = child;
        if (dynamic_cast<ParticleEffect*>(child)) effect = child;
    }
    // The table is 1060 - 20 = 1040 wide and 630 - 50 = 580 high, centred in the content.
    const float tableW = kContentW - 20, tableH = kContentH - 50;
    // The table's top is at 15 + 25 + 580 = 620, and the first row's centre lies half a row below
    // it.
    const float rowY = kContentBottom + 25 + tableH - SceneDialogHelp::PROP_ROW_HEIGHT / 2;
    // Two fifths of 1040 gives a text area 416 wide.
    const float rowLeft = kPanelX - tableW / 2, areaW = tableW * 2 / 5;
    // The area's centre within the row is 1040 - 208 - 20 = 812. The effect is then expected at
    // 812 / 2 - 416 / 4 = 302 from the row's left.
    const float areaX = tableW - areaW / 2 - 20;
    screen.expect(
        {{"prop table", table, {kPanelX, kPanelY}, {tableW, tableH}},
         {"first row's background (at the table's top)", background, {kPanelX, rowY}, {tableW, 310}},
         {"text area (20 from the row's right)", area, {rowLeft + areaX, rowY}, {areaW, 290}},
         {"speed prop's effect (left of the text, at 1.5)", effect, {rowLeft + areaX / 2 - areaW / 4, rowY}, {}}});
    screen.expectApart("effect", effect, "text area", area);
}

}  // namespace helpgallery
