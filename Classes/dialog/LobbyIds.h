// The tags, button tags, text ids and sound ids that more than one file of the flow and the lobby
// uses, named once. A screen's own tags stay in its own header.
#pragma once

// --- Scenes and the layers every scene shares -------------------------------------------------
constexpr int TAG_DIALOG_WAITING = 9100000;    // the waiting overlay on a scene's root layer
constexpr int TAG_TOAST = 9100001;             // a toast on a scene's root layer
constexpr int TAG_SCENE_MAIN_LAYER = 9100002;  // every scene's root layer
constexpr int TAG_SCENE_WELCOME = 9100019;
constexpr int TAG_SCENE_LOGIN = 9100020;
constexpr int TAG_SCENE_MAIN = 9100021;
constexpr int TAG_SCENE_FIGHT = 9100022;

// --- Lobby dialogs, looked up in dialogLayer -----------------------------------------------------
constexpr int TAG_DIALOG_TEAM = 9100004;
constexpr int TAG_DIALOG_FRIEND = 9100005;
constexpr int TAG_DIALOG_PRIVATE_CHAT = 9100006;
constexpr int TAG_DIALOG_INVITE = 9100007;
constexpr int TAG_DIALOG_MATCH = 9100008;  // the normal matchmaking overlay only
constexpr int TAG_DIALOG_SHOP = 9100009;
constexpr int TAG_DIALOG_CHARGE = 9100010;
constexpr int TAG_DIALOG_RANK = 9100011;
constexpr int TAG_DIALOG_MODEL_CHOSE = 9100012;
constexpr int TAG_DIALOG_HELP = 9100013;
constexpr int TAG_DIALOG_SELECT_ROLE = 9100014;  // the older sprite choice
constexpr int TAG_DIALOG_SELECT_ROLE_SINGLE = 9100015;
constexpr int TAG_DIALOG_SELECT_ROLE_TEAM = 9100016;
constexpr int TAG_DIALOG_WORLD_MSG = 9100017;  // the lobby's world-chat panel
constexpr int TAG_DIALOG_WORLD_MSG_IN_TEAM = 8011000;
constexpr int TAG_DIALOG_RECONNECT = 9100018;

// --- The lobby's buttons (SceneMain::onMenuCallback, LobbyScreenTable) ---------------------------
constexpr int BTN_PROFILE = 100001;  // the player badge
constexpr int BTN_RANK = 100006;
constexpr int BTN_COMING_SOON = 100007;  // no button: a toast
constexpr int BTN_SHOP = 100008;
constexpr int BTN_UPSTAR = 100009;
constexpr int BTN_FRIEND = 100010;
constexpr int BTN_MAIL = 100012;
constexpr int BTN_GOLD_PLUS = 100014;
constexpr int BTN_CHARGE = 100015;  // the top-up button and the strip's diamond "+"
constexpr int BTN_STONE_PLUS = 100016;
constexpr int BTN_SETTINGS = 100017;
constexpr int BTN_CDKEY = 100019;
constexpr int BTN_FIRST_CHARGE = 100020;
constexpr int BTN_SHARE = 100021;
constexpr int BTN_HELP = 100022;
constexpr int BTN_CHECK_IN = 100023;
constexpr int BTN_CHAT_STRIP = 100024;
constexpr int BTN_SEVEN_DAY = 100025;
constexpr int BTN_TASK = 100026;
constexpr int BTN_LEVEL_AWARD = 100027;
constexpr int BTN_MATCH_41 = 101000;
constexpr int BTN_MATCH_11 = 101001;  // no button
constexpr int BTN_MATCH_21 = 101002;  // no button
constexpr int BTN_MODEL_CHOSE = 101003;
constexpr int BTN_TEAM_51 = 101004;
constexpr int BTN_TEAM_61 = 101005;

// --- Texts of table 0 that many screens show ----------------------------------------------------
constexpr int TEXT_ENTER = 0;
constexpr int TEXT_OK = 47;
constexpr int TEXT_CANCEL = 53;
constexpr int TEXT_COMING_SOON = 225;
constexpr int TEXT_LEFT_TEAM = 89;       // toast: the captain closed the team room
constexpr int TEXT_NETWORK_BREAK = 54;   // the network-break box
constexpr int TEXT_SERVER_DOWN = 55;     // the server-down and server-restart boxes
constexpr int TEXT_EXIT_QUESTION = 102;  // the lobby's exit box
constexpr int TEXT_REJOINING = 104;      // the battle rejoin overlay
constexpr int TEXT_GUIDE_MATCH = 109;    // tutorial bubbles
constexpr int TEXT_GUIDE_UPSTAR = 401;
constexpr int TEXT_GUIDE_REAL_MATCH = 402;
constexpr int TEXT_USER_ID = 42;           // the badge: before the player's id
constexpr int TEXT_LEVEL_LOCK = 409;       // a mode button: after the level it needs
constexpr int TEXT_CHAT_INVITE = 366;      // a world-chat invitation line: the join link
constexpr int TEXT_NOTICE_TITLE = 301;     // the announcement board
constexpr int TEXT_SHARE_NOTE = 358;       // the share picker's note
constexpr int TEXT_UPSTAR_NEXT = 162;      // the star upgrade button: another star to win
constexpr int TEXT_UPSTAR_TOP = 163;       // the star upgrade button: the highest star
constexpr int TEXT_UPDATE_PROGRESS = 294;  // the update box: before the progress figures
constexpr int TEXT_UPDATE_DONE = 297;
constexpr int TEXT_LOGIN_FAILED = 196;   // the login scene's quit box
constexpr int TEXT_ACCOUNT_GUEST = 337;  // the login scene's account choice
constexpr int TEXT_ACCOUNT_PLATFORM = 338;
constexpr int TEXT_UPDATE_UNIT_MB = 295;
constexpr int TEXT_UPDATE_UNIT_KB = 296;
constexpr int TEXT_ACCOUNT_LOGIN = 76;  // the account box's buttons
constexpr int TEXT_ACCOUNT_REGISTER = 77;
constexpr int TEXT_ACCOUNT_NAME_EMPTY = 78;  // the account box's toasts
constexpr int TEXT_ACCOUNT_PASSWORD_EMPTY = 79;
constexpr int TEXT_ACCOUNT_REGISTERED = 81;
constexpr int TEXT_REGISTER_REFUSED = 82;  // the account box and the login scene
constexpr int TEXT_ACCOUNT_LOGIN_REFUSED = 84;
constexpr int TEXT_ACCOUNT_NOT_KEPT = 420;    // the login scene: the account could not be kept here
constexpr int TEXT_ACCOUNT_RETRY = 421;       // its retry button
constexpr int TEXT_ACCOUNT_UNREADABLE = 422;  // the login scene: replace an unreadable account?

// --- Texts of the reward screens (table 0) ------------------------------------------------------
constexpr int TEXT_CHECKIN_DAY_BEFORE = 246;  // "%s%d%s": before and after the day's number
constexpr int TEXT_CHECKIN_DAY_AFTER = 247;
constexpr int TEXT_SEVEN_NOT_OPEN = 258;        // today's seven-day reward cannot be taken
constexpr int TEXT_SEVEN_DAY_TITLE_BASE = 385;  // + day index 1..7: the card's title
constexpr int TEXT_SEVEN_TAKEN = 397;
constexpr int TEXT_SEASON_OLD_SUMMARY = 283;  // "%s %s ,%s %d": 283, old grade, 284, star total
constexpr int TEXT_SEASON_OLD_SUMMARY_STARS = 284;
constexpr int TEXT_SEASON_NEW_SUMMARY = 285;  // "%s %s": 285, new grade
constexpr int TEXT_SEASON_OLD_TITLE = 286;
constexpr int TEXT_SEASON_NEW_TITLE = 287;
constexpr int TEXT_CDKEY_HINT = 289;  // the hint, and the toast for an empty code

// --- Texts of the rankings and tasks (table 0) ----------------------------------------------------
constexpr int TEXT_RANK_NO_ENTRY = 235;  // a ranking row without an entry
constexpr int TEXT_RANK_GRADE_TAB = 207;
constexpr int TEXT_RANK_FOG_TAB = 340;
constexpr int TEXT_RANK_MASTERY_TAB = 239;
constexpr int TEXT_RANK_STAR_TAB = 281;
constexpr int TEXT_RANK_SHOW = 254;  // a sprite card's ranking button
constexpr int TEXT_TASK_ACTIVITY = 404;
constexpr int TEXT_TASK_PROGRESS = 405;
constexpr int TEXT_TASK_NO_ROAD = 406;  // a go button without a destination in this version

// --- Texts of the help (table 0) ------------------------------------------------------------------
constexpr int TEXT_HELP_PAGES_TAB = 317;
constexpr int TEXT_HELP_PROPS_1_TAB = 159;
constexpr int TEXT_HELP_PROPS_2_TAB = 319;
constexpr int TEXT_HELP_PROPS_3_TAB = 160;
constexpr int TEXT_HELP_GUIDE_BACK = 339;  // the guide's bubble on the back button

// --- Sounds (GameAudioManager's table) ------------------------------------------------------------
constexpr int SOUND_CLICK = 0;
constexpr int SOUND_CLOSE = 1;
constexpr int SOUND_BUY = 2;
constexpr int SOUND_ADD_FRIEND = 3;
constexpr int SOUND_DELETE = 4;
constexpr int SOUND_CANCEL = 5;
constexpr int SOUND_UPSTAR = 7;  // a successful star upgrade
constexpr int SOUND_TAKE = 8;
constexpr int SOUND_SEND = 9;
constexpr int SOUND_BACK_TO_LOBBY = 10;
constexpr int SOUND_OK = 11;
constexpr int SOUND_REWARDS = 97;
constexpr int SOUND_STAR_UP = 99;  // a star won, and the new season

// --- Friends and chat ---------------------------------------------------------------------------
constexpr int SOUND_OK_FRIEND = 12;  // the add-friend pop-ups' OK (the same file as SOUND_OK)
