// The gallery's rows for the matching screens, the mode picker, the team room and the invitations:
// how each opens over the seeded lobby and where its key elements sit (over the sample pictures of
// scripts/make_sample_resources).
#pragma once

#include "tests/Classes/dialog/team/TeamSeed.h"

#include "Widget/WidgetRichText.h"
#include "Widget/WidgetTimeDown.h"
#include "core/GameComm.h"
#include "data/PlayerInviteManager.h"
#include "dialog/LobbyIds.h"
#include "dialog/TabStrip.h"
#include "dialog/match/DialogMatchGame.h"
#include "dialog/match/DialogModelChose.h"
#include "dialog/team/DialogInvite.h"
#include "dialog/team/DialogPopInvite.h"
#include "dialog/team/SceneDialogTeam.h"
#include "engine/ui/MenuItem.h"
#include "msg_presentgame.pb.h"
#include "support/ScreenCheck.h"

namespace matchgallery {

using testsupport::kAny;
using testsupport::ScreenCheck;

// Builders and checks come in pairs: a builder seeds the data its screen needs, creates the
// screen, adds it through GameComm and returns it; its check casts the node back and compares
// positions and sizes with values worked out from the window and the sample pictures. The casts
// are not verified at run time, so a check must get the node of its own builder. Expected points
// are element centres with y pointing up, which is why an edge distance comes with half an
// element's size. The picture sizes below have to agree with the sample pictures.
constexpr float W = ScreenCheck::kWidth;
constexpr float H = ScreenCheck::kHeight;

// Sample sizes these rows rely on.
constexpr float kMatchBgW = 700, kMatchBgH = 500;  // other/matchbg.png
constexpr float kHeadFrame = 120;                  // comm_img_10.png (the battle result's size)
constexpr float kClose = 64;                       // comm_img_3.png
constexpr float kPickerW = 1100, kPickerH = 650;   // model_chose0.png
constexpr float kModeButton = 250;                 // model_chose2..6.png
constexpr float kSeat = 190;                       // team_img_1.png
constexpr float kTitleBarH = 90;                   // other/commTitleBg.png
constexpr float kChatH = 70;                       // team_img_5.png
constexpr float kLeaveW = 80, kLeaveH = 64;        // comm_img_25.png
constexpr float kOkW = 200, kOkH = 76;             // comm_img_1.png, comm_img_2.png

// Hands its argument back as a plain Node, so a builder can end with this one call. A builder that
// still has to feed its screen keeps its own typed pointer and calls this first.
inline engine::Node* added(engine::Node* screen)
{
    GameComm::addDialogSceneToMainLayer(screen);
    return screen;
}

inline engine::Node* matchOverlay()
{
    auto* overlay = DialogMatchGame::create(41);
    added(overlay);
    qv::rsp_match_game match;
    match.set_result(true);
    match.set_matchtime(5);
    // Five members fill two rows of heads, three and then two. The check reads children 0, 2, 3
    // and 4 of the head row, so fewer members would leave it without the nodes it asks for.
    for (int id = 1; id <= 5; ++id) {
        qv::obj_match_member* member = match.add_members();
        member->set_userid(20000 + id);
        member->set_nick("Player " + std::to_string(id));
        member->set_icon(1);
    }
    overlay->onRspMatch(match);
    return overlay;
}

inline void checkMatchOverlay(const ScreenCheck& screen, engine::Node* node)
{
    auto* overlay = static_cast<DialogMatchGame*>(node);
    const float bgTop = H / 2 + kMatchBgH / 2, panelY = bgTop - 85 - DialogMatchGame::PANEL_HEIGHT / 2;
    // Top edge of the first head row. The panel height cancels out: it is bgTop - 85 - 75, so 160
    // below the background's top. Heads stand 130 apart and each row is centred, so a row of three
    // ends at -130 and 130 from the middle and a row of two sits at -65 and 65. The second row's
    // centre is one scaled head plus 40 lower.
    const float rowY = panelY - DialogMatchGame::PANEL_HEIGHT / 2 + DialogMatchGame::PANEL_HEIGHT - 40 - 35;
    const float h = kHeadFrame * DialogMatchGame::NEW_HEAD_SCALE;
    engine::Node* row = overlay->getHeadRow();
    screen.expect(
        {{"background", overlay->getBackground(), {W / 2, H / 2}, {kMatchBgW, kMatchBgH}},
         {"panel (top 85 below the background's)",
          overlay->getPanel(),
          {W / 2, panelY},
          {DialogMatchGame::PANEL_WIDTH, DialogMatchGame::PANEL_HEIGHT}},
         {"mode image (23 below the top)", overlay->getModeImage(), {W / 2, bgTop - 23}, {240, 60}},
         {"cancel (top right)",
          overlay->getCancelButton(),
          {W / 2 + kMatchBgW / 2 - kClose / 2, bgTop - kClose / 2},
          {kClose, kClose}},
         {"first head (top row)", row->getChildren()[0], {W / 2 - 130, rowY - h / 2}, {h, h}},
         {"third head", row->getChildren()[2], {W / 2 + 130, rowY - h / 2}, {h, h}},
         {"fourth head (second row, centred)", row->getChildren()[3], {W / 2 - 65, rowY - 1.5f * h - 40}, {h, h}},
         {"fifth head", row->getChildren()[4], {W / 2 + 65, rowY - 1.5f * h - 40}, {h, h}}});
    // Texts get looser checks than pictures: the label only has to stay within the panel, and the
    // title clear of the timer.
    screen.expectInside("match time", overlay->getMatchTimeLabel(), "panel", overlay->getPanel());
    screen.expectApart("title", overlay->getTitle(), "timer", overlay->getTimeDown());
}

inline engine::Node* tutorialOverlay()
{
    return added(DialogMatchGame::createForGuide());
}

inline void checkTutorialOverlay(const ScreenCheck& screen, engine::Node* node)
{
    auto* overlay = static_cast<DialogMatchGame*>(node);
    const float top = H / 2 + DialogMatchGame::GUIDE_HEIGHT / 2;
    const float panelY = top - 85 - DialogMatchGame::PANEL_HEIGHT / 2;
    // The row starts 95 below the panel's top, which makes it 180 below the frame's top. The
    // single head is expected at its full 120, without NEW_HEAD_SCALE.
    const float rowY = panelY + DialogMatchGame::PANEL_HEIGHT / 2 - 50 - 45;
    screen.expect({{"frame",
                    overlay->getBackground(),
                    {W / 2, H / 2},
                    {DialogMatchGame::GUIDE_WIDTH, DialogMatchGame::GUIDE_HEIGHT}},
                   {"panel", overlay->getPanel(), {W / 2, panelY}, {DialogMatchGame::PANEL_WIDTH, kAny}},
                   {"own head (centred under the title)",
                    overlay->getHeadRow()->getChildren()[0],
                    {W / 2, rowY + 0.5f - kHeadFrame / 2},
                    {kHeadFrame, kHeadFrame}}});
    // The tutorial form has no cancel button, so code that handles both forms must allow for null
    // here.
    EXPECT_EQ(overlay->getCancelButton(), nullptr);
}

inline engine::Node* modePicker()
{
    // Mode 121 differs from the others in its last value, 8 instead of 1, and is the one the check
    // expects to be disabled. The check looks buttons up by mode id, so 91, 111, 101 and 121 have
    // to stay in this list.
    teamseed::modes({{91, 1, 5, 1}, {81, 1, 3, 1}, {111, 1, 3, 1}, {101, 1, 3, 1}, {121, 1, 3, 8}});
    return added(DialogModelChose::create());
}

inline void checkModePicker(const ScreenCheck& screen, engine::Node* node)
{
    auto* picker = static_cast<DialogModelChose*>(node);
    // Buttons are 250 wide with a gap of 35, so columns start 285 apart: the third one's centre is
    // left + 172 + 570 + 125 = left + 867. The first row's centre is at bottom + 502 and the
    // second's at bottom + 367 - 125 = bottom + 242, which leaves 10 between the rows.
    const float left = W / 2 - kPickerW / 2, bottom = H / 2 - kPickerH / 2, b = kModeButton;
    screen.expect(
        {{"background", picker->getBackground(), {W / 2, H / 2}, {kPickerW, kPickerH}},
         {"mode 91 (first row)", picker->getModeButton(91), {left + 172 + b / 2, bottom + 377 + b / 2}, {b, b}},
         {"mode 111 (third)", picker->getModeButton(111), {left + 172 + 2 * (b + 35) + b / 2, kAny}, {}},
         {"mode 101 (second row)", picker->getModeButton(101), {left + 172 + b / 2, bottom + 367 - b + b / 2}, {b, b}},
         {"mode 121 (locked, beside it)", picker->getModeButton(121), {left + 172 + b + 35 + b / 2, kAny}, {}},
         {"back (top left)", picker->getBackButton(), {left + 10 + 45, bottom + kPickerH - 10 - 30}, {90, 60}},
         {"confirm (bottom)", picker->getSureButton(), {W / 2, bottom + 2 + 38}, {220, 76}}});
    EXPECT_FALSE(picker->getModeButton(121)->isEnabled());
}

// The room of `modeId` with the player as captain and the friend seated.
inline engine::Node* teamRoom(int modeId)
{
    // Data comes before the screen: modes, the player's id, friends and the manager's room are all
    // in place when SceneDialogTeam is created.
    teamseed::allModes();
    GameManager::getInstance()->getGameUser()->setUserId(teamseed::kMe);
    teamseed::friends({{20002, 2, true, "Rival"}, {30003, 2, true, "Calm Owl"}});
    PlayerInviteManager::getInstance()->onRspTeamRoom(
        teamseed::room(0, modeId, {{teamseed::kMe, 0, 0}, {20002, 0, 2}}));
    auto* room = SceneDialogTeam::create(modeId);
    added(room);
    // Same mode and members as the manager's room above; only the first argument changes, from 0
    // to 2.
    room->refrshData(teamseed::room(2, modeId, {{teamseed::kMe, 0, 0}, {20002, 0, 2}}));
    return room;
}

// `five` has to match the mode the room was built with, as it selects both the seat layout and the
// expected count.
inline void checkTeamRoom(const ScreenCheck& screen, engine::Node* node, bool five)
{
    auto* room = static_cast<SceneDialogTeam*>(node);
    const float pw = SceneDialogTeam::SEAT_PANEL_WIDTH, ph = SceneDialogTeam::SEAT_PANEL_HEIGHT;
    // Midway between the title bar and the chat bar, with 10 added to each limit: bars of 90 and
    // 70 give H - 80 and 80, so the centre is H / 2. A change to one bar alone moves it by half
    // the difference.
    const float panelY = (H - kTitleBarH + 10 + kChatH + 10) / 2, panelBottom = panelY - ph / 2;
    // The panel begins 20 left of the window, so its centre is at pw / 2 - 20, which is w / 2.
    // Seats and match button are placed around that line.
    const float w = pw - 40;
    engine::Node* seats = room->getSeatMenu();
    auto seat = [&](int i) { return seats->getChildByTag(SceneDialogTeam::TAG_SEAT_FIRST + i); };
    // Half the distance between the two upper seats. With five, 115 puts seats of 190 side by side
    // with a gap of 40, and the third opens the lower row at -235; with three, the third sits
    // alone on the centre line.
    const float up = five ? 115 : 235;
    screen.expect(
        {{"seat panel (20 past the left edge)", room->getSeatPanel(), {-20 + pw / 2, panelY}, {pw, ph}},
         {"invitation panel (at the right edge, 28 lower)",
          room->getInvitePanel(),
          {W - SceneDialogTeam::INVITE_PANEL_WIDTH / 2, panelY - 28},
          {SceneDialogTeam::INVITE_PANEL_WIDTH, SceneDialogTeam::INVITE_PANEL_HEIGHT}},
         {"first seat", seat(0), {w / 2 - up, panelBottom + 370}, {kSeat, kSeat}},
         {"second seat", seat(1), {w / 2 + up, panelBottom + 370}, {kSeat, kSeat}},
         {"third seat", seat(2), {five ? w / 2 - 235 : w / 2, panelBottom + 165}, {kSeat, kSeat}},
         {"leave (top right)",
          room->getButton(SceneDialogTeam::TAG_LEAVE),
          {W - 25 - kLeaveW / 2, H - 5 - kLeaveH / 2},
          {kLeaveW, kLeaveH}},
         {"world chat (bottom left)", room->getButton(SceneDialogTeam::TAG_WORLD_CHAT), {20 + 45, 10 + 35}, {90, 70}},
         {"match (the seat menu's bottom centre)",
          room->getButton(SceneDialogTeam::TAG_MATCH),
          {w / 2, panelBottom},
          {220, 80}}});
    EXPECT_EQ(room->getSeatCount(), five ? 5 : 3);
    screen.expectInside("tab content", room->getTabNode(), "invitation panel", room->getInvitePanel());
    screen.expectApart("friends tab", room->getTabs()->getTab(0), "nearby tab", room->getTabs()->getTab(1));
}

inline engine::Node* invitation()
{
    auto* box = DialogInvite::create(20002, 77,
                                     "Rival invites you to a team battle of five against five.\nJoin now and "
                                     "bring your best sprite.\nThe room stays open for a while.\nSee you there!");
    box->setTag(TAG_DIALOG_INVITE);
    return added(box);
}

inline void checkInvitation(const ScreenCheck& screen, engine::Node* node)
{
    auto* box = static_cast<DialogInvite*>(node);
    // The measured text height goes through the dialog's own two formulas, so the wording can
    // change without new numbers here.
    const float textH = box->getTipText()->getContentSize().height;
    const float boxH = DialogInvite::boxHeightFor(textH), innerH = DialogInvite::innerHeightFor(textH);
    const float bottom = H / 2 - boxH / 2;
    screen.expect({{"box", box->getBox(), {W / 2, H / 2}, {DialogInvite::BOX_WIDTH, boxH}},
                   {"inner panel (92 below the top)",
                    box->getInnerPanel(),
                    {W / 2, bottom + boxH - 92 - innerH / 2},
                    {DialogInvite::INNER_WIDTH, innerH}},
                   {"refuse (left of the centre line)",
                    box->getRefuseButton(),
                    {W / 2 - 25 - kOkW / 2, bottom + 56},
                    {kOkW, kOkH}},
                   {"accept (right of it)", box->getAcceptButton(), {W / 2 + 25 + kOkW / 2, bottom + 56}, {kOkW, kOkH}},
                   {"close",
                    box->getCloseButton(),
                    {W / 2 + DialogInvite::BOX_WIDTH / 2 - 20 - kClose / 2, bottom + boxH - 31},
                    {kClose, kClose}}});
    screen.expectInside("text", box->getTipText(), "inner panel", box->getInnerPanel());
}

inline engine::Node* nameMenu()
{
    auto* popUp = DialogPopInvite::create(30003, "Calm Owl");
    // This is the pop-up's lower left corner: the check expects the panel's centre half a panel to
    // the right and up. It repeats 600 and 300, so change both together.
    popUp->setPosition(600, 300);
    return added(popUp);
}

inline void checkNameMenu(const ScreenCheck& screen, engine::Node* node)
{
    auto* popUp = static_cast<DialogPopInvite*>(node);
    const float pw = DialogPopInvite::PANEL_WIDTH, ph = DialogPopInvite::PANEL_HEIGHT;
    // Fits the button picture to the panel with 5 left on either side, and the same factor applies
    // to its height. A panel 210 wide would give exactly 1.
    const float scale = (pw - 10) / kOkW;
    screen.expect(
        {{"panel", popUp->getPanel(), {600 + pw / 2, 300 + ph / 2}, {pw, ph}},
         {"add friend (upper)",
          popUp->getAddFriendButton(),
          {600 + pw / 2, 300 + ph * 3 / 4},
          {kOkW * scale, kOkH * scale}},
         {"invite (lower)", popUp->getInviteButton(), {600 + pw / 2, 300 + ph / 4}, {kOkW * scale, kOkH * scale}}});
}

}  // namespace matchgallery
