// The rows of the lobby's button table. One row per line, a blank line between rows, so that screens
// arriving in parallel touch separate lines.
#include "dialog/LobbyScreenTable.h"

#include "engine/Log.h"

#include "Widget/DialogSetting.h"
#include "Widget/DialogWaiting.h"
#include "core/GameComm.h"
#include "data/GamePresenceManager.h"
#include "data/PlayerCommManager.h"
#include "data/PlayerInviteManager.h"
#include "dialog/LobbyIds.h"
#include "scene/SceneUtil.h"

#include "dialog/friends/DialogWorldMsg.h"
#include "dialog/friends/SceneDialogFriend.h"
#include "dialog/reward/DialogCDKey.h"
#include "dialog/reward/DialogCheckIn.h"
#include "dialog/reward/DialogSevenDay.h"
#include "dialog/share/DialogShare.h"

#include "dialog/upstar/SceneDialogUpStar.h"

#include "dialog/charge/DialogFirstCharge.h"
#include "dialog/charge/SceneDialogCharge.h"
#include "dialog/help/SceneDialogHelp.h"
#include "dialog/mail/SceneDialogMail.h"
#include "dialog/match/DialogModelChose.h"
#include "dialog/profile/SceneDialogRole.h"
#include "dialog/rank/SceneDialogRank.h"
#include "dialog/shop/SceneDialogShop.h"
#include "dialog/task/DialogTask.h"

namespace {

// Turns a button tag into an action: open() looks the tag up in kRows through find() and calls the
// row's function pointer, which builds a dialog for addDialog(), calls a screen's own open(), or
// sends a request. The match and team-room rows share one path: check the mode, show the waiting
// dialog, zero the three ids on the shared GamePresenceManager, then send. The zeroing comes
// before the request so that ids left from an earlier room or team are gone by then.
void clearPresence()
{
    GamePresenceManager* presence = GamePresenceManager::getInstance();
    presence->modelId = 0;
    presence->roomId = 0;
    presence->teamId = 0;
}

// The mode is a template argument because a row holds a plain function pointer without parameters
// or captures; matchMode<41> and matchMode<11> are thus two separate functions that fit the table.
template <int Mode> void matchMode()
{
    // Checked first, so a refused mode leaves the presence ids as they were and puts up no waiting
    // dialog.
    if (!GameComm::canEnterMode(Mode)) return;
    DialogWaiting::show();
    clearPresence();
    GamePresenceManager::getInstance()->onReqMatchGame(Mode, -1);
}

// Takes the same steps in the same order as matchMode, but the request goes to
// PlayerInviteManager.
template <int Mode> void openTeamRoom()
{
    if (!GameComm::canEnterMode(Mode)) return;
    DialogWaiting::show();
    clearPresence();
    PlayerInviteManager::getInstance()->onReqOptTeamRoom(0, Mode);
}

// Gives a row a non-null pointer that does nothing: open() then returns true and logs nothing,
// whereas a null pointer would be reported as a missing screen.
void nothing() {}

// The lambdas must stay without captures, or they no longer convert to the function pointer in
// LobbyScreenRow. Row order matters only if a tag appears twice, as find() stops at the first
// match.
const LobbyScreenRow kRows[] = {
    {BTN_PROFILE, [] { LobbyScreenTable::addDialog(SceneDialogRole::create()); }},

    {BTN_RANK, [] { LobbyScreenTable::addDialog(SceneDialogRank::create()); }},

    {BTN_COMING_SOON, [] { SceneUtil::toast(SceneUtil::str(TEXT_COMING_SOON)); }},

    {BTN_SHOP, [] { LobbyScreenTable::addDialog(SceneDialogShop::create()); }},

    {BTN_UPSTAR, [] { LobbyScreenTable::addDialog(SceneDialogUpStar::create()); }},

    {BTN_FRIEND, [] { SceneDialogFriend::open(); }},

    {BTN_MAIL, [] { LobbyScreenTable::addDialog(SceneDialogMail::create()); }},

    {BTN_GOLD_PLUS, nothing},

    {BTN_CHARGE, [] { LobbyScreenTable::addDialog(SceneDialogCharge::create()); }},

    {BTN_STONE_PLUS, nothing},

    {BTN_SETTINGS, [] { LobbyScreenTable::addDialog(DialogSetting::create()); }},

    {BTN_CDKEY, [] { LobbyScreenTable::addDialog(DialogCDKey::create()); }},

    {BTN_FIRST_CHARGE, [] { LobbyScreenTable::addDialog(DialogFirstCharge::create()); }},

    {BTN_SHARE, [] { LobbyScreenTable::addDialog(DialogShare::create()); }},

    {BTN_HELP, [] { LobbyScreenTable::addDialog(SceneDialogHelp::create(false, nullptr)); }},

    {BTN_CHECK_IN, [] { LobbyScreenTable::addDialog(DialogCheckIn::create()); }},

    {BTN_CHAT_STRIP, [] { DialogWorldMsg::open(); }},

    {BTN_SEVEN_DAY, [] { LobbyScreenTable::addDialog(DialogSevenDay::create()); }},

    {BTN_TASK, [] { LobbyScreenTable::addDialog(DialogTask::create()); }},

    {BTN_LEVEL_AWARD,
     [] {
         DialogWaiting::show();
         PlayerCommManager::getInstance()->onReqTakeLevelAward();
     }},

    {BTN_MATCH_41, matchMode<41>},

    {BTN_MATCH_11, matchMode<11>},

    {BTN_MATCH_21, matchMode<21>},

    {BTN_MODEL_CHOSE, [] { LobbyScreenTable::addDialog(DialogModelChose::create()); }},

    {BTN_TEAM_51, openTeamRoom<51>},

    {BTN_TEAM_61, openTeamRoom<61>},
};

}  // namespace

// A linear search. The pointer it returns leads into the constant table, so it stays valid for the
// whole run and must not be deleted.
const LobbyScreenRow* LobbyScreenTable::find(int buttonTag)
{
    for (const LobbyScreenRow& row : kRows)
        if (row.tag == buttonTag) return &row;
    return nullptr;
}

bool LobbyScreenTable::open(int buttonTag)
{
    const LobbyScreenRow* row = find(buttonTag);
    // An unknown tag and a row with a null function end the same way, and the test order keeps a
    // null row from being dereferenced.
    if (!row || !row->open) {
        engine::log("lobby: the screen of button %d is not part of this build", buttonTag);
        return false;
    }
    row->open();
    // True means that the row's function ran, not that a screen appeared: for BTN_MATCH_11 the
    // result is true even when canEnterMode(11) refuses.
    return true;
}

void LobbyScreenTable::addDialog(engine::Node* dialog)
{
    GameComm::addDialogSceneToMainLayer(dialog);
}
