// Shared helpers every subsystem calls: strings and files, the servers and platform facts, the packing of
// battle positions and of the fight-info word, the plane geometry of the battle, the platform-login result
// and the bullet row of the waiting overlay; the lobby's helpers (dialog layer, red notice dots, the currency
// bar, decorative effects, mode checks, the data clean-up). Static functions only; main thread.
#pragma once

#include "engine/base/Geometry.h"

#include <functional>
#include <string>

namespace engine {
class Menu;
class Node;
class Ref;
class Sprite;
}  // namespace engine
class GameLobbyLink;

class GameComm {
public:
    // --- Strings, files, platform facts -----------------------------------------------------------
    // A heap copy of `s` (malloc'd, the caller frees it); null when `s` is null or memory runs out.
    static char* mystrdup(const char* s);
    // Both give the empty text.
    static std::string getMd5Hex(std::string text);
    static std::string getFileByLanguage(const char* name);
    // True when `s` holds any character outside '0'..'9'; false for the empty text.
    static bool hasInValidNumber(const char* s);
    // True when `s` is empty or holds spaces only.
    static bool checkOnlySpace(const char* s);
    // The writable folder + "<application version>/data/" + name: where local databases and files live.
    static std::string getDBFilePath(const char* name);
    // Copies the packaged file `name` (resolved through the search paths) to `destPath` unless
    // `destPath` exists; the copy is written whole through a temporary file. A missing source copies
    // nothing; an unwritable destination logs "can not create file <destPath>".
    static void saveSQLToWriteFile(const char* name, std::string destPath);

    // The address of the login and of the update server: the one configured server address.
    static std::string getServer();
    static std::string getUpdateServer();
    // Configures the server address (default "127.0.0.1").
    static void setServerAddress(const std::string& address);
    // The login port (GameVersion::getLoginPort).
    static int getPort(bool testServer);
    // 6001 when isApply(), else 21200.
    static int getUpdatePort();
    // A build switch; false in this build.
    static bool isApply() { return false; }
    // The platform id sent to the servers: 1.
    static int getPlatId() { return 1; }
    // NbxPhoneUtils::getAppId().
    static int getAppId();
    // Always true.
    static bool isNetworkAvailable() { return true; }
    // Both end the engine's main loop, which quits the application.
    static void closeGame();
    static void exitApp();

    // --- Battle packing ---------------------------------------------------------------------------
    // mode + room * 256 + team * 65536.
    static int makeFightInfo(int mode, int room, int team);
    // Each field masked to 8 bits.
    static void parseFightInfo(int info, int& mode, int& room, int& team);
    // x + (y << 16): both in whole map pixels, unsigned 16-bit.
    static int makeFightPt(int x, int y);
    // (pt & 0xFFFF, pt >> 16), both taken as unsigned.
    static engine::Vec2 parseFightPt(int pt);

    // --- Geometry (map pixels, y upwards) ---------------------------------------------------------
    // True when a lies strictly between b and c, in either order.
    static bool between(float a, float b, float c);
    // True when segment p1-p2 crosses segment q1-q2; touching at an end point, parallel and
    // vertical-on-vertical segments do not cross.
    static bool detectIntersect(const engine::Vec2& p1, const engine::Vec2& p2, const engine::Vec2& q1,
                                const engine::Vec2& q2);
    // True, with the crossing point in `out`, when segment a-b crosses segment c-d.
    static bool segmentsIntr(const engine::Vec2& a, const engine::Vec2& b, const engine::Vec2& c, const engine::Vec2& d,
                             engine::Vec2& out);
    // True when `point` lies inside the polygon of `count` vertices (crossing-number test).
    static bool pointInPolygon(const engine::Vec2& point, const engine::Vec2* vertices, int count);
    // The distance from `point` to the line through a and b, or to the segment a-b when `segment`; a
    // zero-length segment (or line) measures the distance to a.
    static float pointLineDistance(const engine::Vec2& point, const engine::Vec2& a, const engine::Vec2& b,
                                   bool segment);
    // True when the circle touches the polygon: its centre is inside, or an edge is closer than radius.
    static bool polygonCircle(const engine::Vec2& centre, float radius, const engine::Vec2* vertices, int count);
    // True when the circle touches the axis-aligned rectangle.
    static bool CircleIntersetsRect(const engine::Vec2& centre, float radius, const engine::Rect& rect);
    // True when the circle touches the rectangle turned by `angle` radians about its centre.
    static bool CircleIntersetsRotateRect(const engine::Vec2& centre, float radius, const engine::Rect& rect,
                                          float angle);
    // The direction from `from` to `to` in degrees counter-clockwise from +x, from -90 (included) up to
    // 270 (excluded); identical points give 0. Callers that need 0..360 add 360 to negative values.
    static float getAngleBetweenToPoint(const engine::Vec2& from, const engine::Vec2& to);

    // --- Platform-login result --------------------------------------------------------------------
    // Splits "A|B|C" into first = A, second = B and third = everything after the second '|'. A and B are
    // cut to 511 bytes. With one '|' third is empty; with none, first is the text (cut) and the others
    // empty. A null text leaves all three unchanged.
    static void decode3rdAccount(const char* text, std::string& first, std::string& third, std::string& second);

    // --- Waiting overlay --------------------------------------------------------------------------
    // Fills `bar` with a centred row of "other/fight_bullet_<id>.png" images, 4 points apart, leaving 50
    // points of the bar's width free. A missing image adds nothing (the texture
    // cache logs it).
    static void createWaitEffect(engine::Sprite* bar, int id);

    // --- Lobby ------------------------------------------------------------------------------------
    static constexpr int TAG_NOTICE_RED = 555555;
    static constexpr int TAG_SCENE_MAIN_LAYER = 9100002;
    static constexpr int TAG_DIALOG_WAITING = 9100000;
    // The article the currency bar's third counter shows: the star-up stone.
    static constexpr int ARTICLE_STAR_STONE = 840001;

    // The lobby registered with GameLobbyLink, or null while there is none.
    static GameLobbyLink* getMainLayer();
    // Adds a full-screen dialog to the lobby's dialog layer at z = its child count + 1, so the newest
    // is on top. Nothing when `dialog` is null, there is no lobby, or the lobby has no dialog layer.
    static void addDialogSceneToMainLayer(engine::Node* dialog);

    // Adds the sprite "notice_red.png" tagged TAG_NOTICE_RED at `position` (node space) unless `node`
    // already has a child with that tag; nothing for a null node.
    static void addNoticeRed(engine::Node* node, const engine::Vec2& position);
    // Removes (with cleanup) node's child tagged TAG_NOTICE_RED; nothing when null or absent.
    static void removeNoticeRed(engine::Node* node);
    // True when the running scene's main layer holds the waiting overlay.
    static bool isExistWaitDialog();

    // The currency bar of the lobby screens, with its right edge at x: diamonds (money), gold left of
    // them and, unless either stone tag is -1, star-up stones left of the gold. Frames and labels go on
    // `layer`, the plus buttons (and the touch area over the diamond frame) into `menu`, each item
    // calling `callback`. The labels ("%d", tagged as given) are found by their tags for later updates.
    // The gold and stone buttons are hidden, the diamond one when its tag is -1. Nothing without
    // a layer or a menu.
    static void createGoldAndDiamond(float x, float y, int goldLabelTag, int moneyLabelTag, engine::Node* layer,
                                     int goldButtonTag, int moneyButtonTag, engine::Menu* menu,
                                     const std::function<void(engine::Ref*)>& callback, int stoneLabelTag,
                                     int stoneButtonTag);
    // Decorates a scene dialog's background with the lobby's particle effects and the fading moon.
    static void createUIEffect(engine::Sprite* background);

    // The name of a star-up attribute kind: text type + 163 of table 0.
    static std::string getSpanTypeName(int type);
    // The scale at which the sprite selection screens show a sprite's figure.
    static float getDisplaySkillInSelect(int spriteId);
    // True when the first mode with that id among the hall's groups is open (status 1) and the
    // player's level reaches its grade; otherwise a toast on the running scene says why (text 225 of
    // table 0 for an unknown or closed mode, texts 407, the grade and 408 for too low a level) and the
    // result is false.
    static bool canEnterMode(int modeId);
    // Hands the player's data to the platform account service when the channel asks for it.
    static void savePlayerInfoTo3rd();
    // Removes the data and player managers (the lobby's teardown); the hall, presence and user stay.
    // The next getInstance() of a removed manager builds a fresh, empty one.
    static void clearAllData();

private:
    GameComm() = delete;
};
