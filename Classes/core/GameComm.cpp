// Shared helpers: strings, files, servers, battle packing and geometry.
#include "core/GameComm.h"

#include "engine/Log.h"
#include "engine/base/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Sprite.h"

#include "core/GameVersion.h"
#include "core/NbxPhoneUtils.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kUpdatePort = 21200;
constexpr int kApplyUpdatePort = 6001;
// The work area the platform-login parts are copied through.
constexpr size_t kAccountPartMax = 511;
constexpr double kPi = 3.14159265358979323846;

// Built on first use, so a call during another file's static initialisation still finds a
// constructed string. getServer() and getUpdateServer() both read it, so one setServerAddress()
// moves both.
std::string& serverAddress()
{
    static std::string address = "127.0.0.1";
    return address;
}

}  // namespace

char* GameComm::mystrdup(const char* s)
{
    if (!s) return nullptr;
    // The terminator is counted and copied along. The block comes from malloc, so it must go to
    // free(), not delete[].
    const size_t size = std::strlen(s) + 1;
    char* copy = static_cast<char*>(std::malloc(size));
    if (copy) std::memcpy(copy, s, size);
    return copy;
}

std::string GameComm::getMd5Hex(std::string)
{
    return std::string();
}

std::string GameComm::getFileByLanguage(const char*)
{
    return std::string();
}

bool GameComm::hasInValidNumber(const char* s)
{
    if (!s) return false;
    // Signs, points and spaces count as invalid too: "-5" and "1.5" both give true.
    for (; *s; ++s) {
        if (*s < '0' || *s > '9') return true;
    }
    return false;
}

bool GameComm::checkOnlySpace(const char* s)
{
    // Null counts as blank, but a tab or a line break does not.
    if (!s) return true;
    for (; *s; ++s) {
        if (*s != ' ') return false;
    }
    return true;
}

std::string GameComm::getDBFilePath(const char* name)
{
    char version[16];
    // The version is part of the path, so a new application version starts with its own folder:
    // version 12 and name "a.db" give "12/data/a.db" under the writable path. 16 bytes hold any
    // 32-bit number with its slash and terminator.
    std::snprintf(version, sizeof(version), "%d/", NbxPhoneUtils::getApkVersion());
    return engine::FileUtils::getInstance()->getWritablePath() + version + "data/" + (name ? name : "");
}

void GameComm::saveSQLToWriteFile(const char* name, std::string destPath)
{
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string source = files->fullPathForFilename(name ? name : "");
    // A copy cut short by the death of its process left its temporary file behind.
    files->removeStaleTemporaries(destPath);
    // An existing destination is never overwritten, which keeps what was stored in it since the
    // first copy. The clean-up above comes before this return, so it also runs when there is
    // nothing to copy.
    if (source.empty() || !files->isFileExist(source) || files->isFileExist(destPath)) return;
    std::string contents;
    if (!files->readFile(source, &contents)) return;
    // Whole or not at all: a half-copied database would be taken for a good one at the next start.
    if (!files->writeFileAtomic(destPath, contents)) engine::log("can not create file %s", destPath.c_str());
}

std::string GameComm::getServer()
{
    return serverAddress();
}

std::string GameComm::getUpdateServer()
{
    return serverAddress();
}

void GameComm::setServerAddress(const std::string& address)
{
    serverAddress() = address;
}

int GameComm::getPort(bool testServer)
{
    return GameVersion::getInstance()->getLoginPort(testServer);
}

int GameComm::getUpdatePort()
{
    return isApply() ? kApplyUpdatePort : kUpdatePort;
}

int GameComm::getAppId()
{
    return NbxPhoneUtils::getAppId();
}

void GameComm::closeGame()
{
    engine::Director::getInstance()->end();
}

void GameComm::exitApp()
{
    engine::Director::getInstance()->end();
}

// Packing adds in unsigned arithmetic: the same bits as the plain sum, without signed overflow.
int GameComm::makeFightInfo(int mode, int room, int team)
{
    // Mode 3, room 2, team 1 give 3 + 512 + 65536 = 66051, which parseFightInfo() splits back into
    // the same three. A field above 255 carries into the next one: room 256 reads back as room 0
    // with team one higher.
    return static_cast<int>(static_cast<uint32_t>(mode) + static_cast<uint32_t>(room) * 256u +
                            static_cast<uint32_t>(team) * 65536u);
}

void GameComm::parseFightInfo(int info, int& mode, int& room, int& team)
{
    const uint32_t word = static_cast<uint32_t>(info);
    // Bits 24 to 31 are ignored, so a team above 255 comes back cut to its low 8 bits.
    mode = static_cast<int>(word & 0xFF);
    room = static_cast<int>((word >> 8) & 0xFF);
    team = static_cast<int>((word >> 16) & 0xFF);
}

int GameComm::makeFightPt(int x, int y)
{
    // x must lie in 0..65535, or it disturbs y: x = -1, y = 5 packs to 0x4FFFF and reads back as
    // (65535, 4). From y = 32768 on the int is negative, which parseFightPt() undoes by shifting
    // an unsigned word.
    return static_cast<int>(static_cast<uint32_t>(x) + (static_cast<uint32_t>(y) << 16));
}

engine::Vec2 GameComm::parseFightPt(int pt)
{
    const uint32_t word = static_cast<uint32_t>(pt);
    return engine::Vec2(static_cast<float>(word & 0xFFFF), static_cast<float>(word >> 16));
}

bool GameComm::between(float a, float b, float c)
{
    // With b equal to c no value lies between them, so the result is false.
    return (a > b && a < c) || (a > c && a < b);
}

bool GameComm::detectIntersect(const engine::Vec2& p1, const engine::Vec2& p2, const engine::Vec2& q1,
                               const engine::Vec2& q2)
{
    // A vertical segment has no slope, so it is sorted out before the divisions by the x
    // difference. The test amounts to exact equality; a nearly vertical segment takes the general
    // path.
    const bool pVertical = std::fabs(p1.x - p2.x) <= 0.0f;
    const bool qVertical = std::fabs(q1.x - q2.x) <= 0.0f;
    if (pVertical) {
        if (qVertical) return false;
        // With p vertical the crossing can only be at p1.x. That x must lie inside q, and q's
        // height there must then lie inside p.
        if (!between(p1.x, q1.x, q2.x)) return false;
        const float k = (q2.y - q1.y) / (q2.x - q1.x);
        const float y = q1.y + k * (p1.x - q1.x);
        return between(y, p1.y, p2.y);
    }
    if (qVertical) {
        if (!between(q1.x, p1.x, p2.x)) return false;
        const float k = (p2.y - p1.y) / (p2.x - p1.x);
        const float y = p1.y + k * (q1.x - p1.x);
        return between(y, q1.y, q2.y);
    }
    const float k1 = (p2.y - p1.y) / (p2.x - p1.x);
    const float k2 = (q2.y - q1.y) / (q2.x - q1.x);
    if (std::fabs(k1 - k2) <= 0.0f) return false;
    // Solves p1.y + k1 * (x - p1.x) = q1.y + k2 * (x - q1.x) for x. For (0,0)-(4,4) and
    // (0,4)-(4,0), k1 = 1 and k2 = -1 give x = 4 / 2 = 2. Neither segment is vertical here, so
    // checking x against both is enough.
    const float x = ((q1.y - p1.y) - (k2 * q1.x - k1 * p1.x)) / (k1 - k2);
    return between(x, p1.x, p2.x) && between(x, q1.x, q2.x);
}

bool GameComm::segmentsIntr(const engine::Vec2& a, const engine::Vec2& b, const engine::Vec2& c, const engine::Vec2& d,
                            engine::Vec2& out)
{
    // Twice the signed areas of triangles abc and abd. Opposite signs put c and d on different
    // sides of line ab; a zero means an end point on the line, which counts as no crossing.
    // Parallel segments give equal areas and leave here too, with `out` untouched.
    const float abc = (a.x - c.x) * (b.y - c.y) - (a.y - c.y) * (b.x - c.x);
    const float abd = (a.x - d.x) * (b.y - d.y) - (a.y - d.y) * (b.x - d.x);
    if (abc * abd >= 0.0f) return false;
    const float cda = (c.x - a.x) * (d.y - a.y) - (c.y - a.y) * (d.x - a.x);
    // The four areas are linked, so the last one follows by addition. For a(0,0), b(4,4), c(0,4),
    // d(4,0): abc = 16, abd = -16, cda = -16 and cdb = 16.
    const float cdb = cda + abc - abd;
    if (cda * cdb >= 0.0f) return false;
    // The divisor cannot be zero, since abc and abd have opposite signs here. With the numbers
    // above t = -16 / -32 = 0.5, so `out` is (2,2).
    const float t = cda / (abd - abc);
    out = engine::Vec2(a.x + t * (b.x - a.x), a.y + t * (b.y - a.y));
    return true;
}

bool GameComm::pointInPolygon(const engine::Vec2& p, const engine::Vec2* v, int n)
{
    if (!v || n <= 0) return false;
    bool inside = false;
    // j trails i by one vertex and starts at the last, so the closing edge is included.
    for (int i = 0, j = n - 1; i < n; j = i++) {
        // Counts the edges crossed by a ray from p towards +x; an odd count means inside. A
        // horizontal edge fails the first test, so the division never sees a zero. For the square
        // 0..4 and p (1,2) only the edge at x = 4 lies to the right, so p is inside.
        if ((v[i].y > p.y) != (v[j].y > p.y) && (v[j].x - v[i].x) * (p.y - v[i].y) / (v[j].y - v[i].y) + v[i].x > p.x)
            inside = !inside;
    }
    return inside;
}

float GameComm::pointLineDistance(const engine::Vec2& p, const engine::Vec2& a, const engine::Vec2& b, bool segment)
{
    const engine::Vec2 d = b - a;
    const float len2 = d.x * d.x + d.y * d.y;
    engine::Vec2 nearest = a;
    // A line through one point has no direction: measure to the point, as for a zero-length segment.
    if (len2 > 0.0f) {
        // t is where the foot of the perpendicular falls, 0 at a and 1 at b. For a(0,0), b(10,0),
        // p(13,4) t is 1.3: the segment measures to b and gives 5, the line gives 4. With t below
        // 0 on a segment, nearest stays a.
        const float t = ((p.x - a.x) * d.x + (p.y - a.y) * d.y) / len2;
        if (!segment || (t >= 0.0f && t <= 1.0f))
            nearest = a + d * t;
        else if (t > 1.0f)
            nearest = b;
    }
    const float dx = p.x - nearest.x, dy = p.y - nearest.y;
    return std::sqrt(dx * dx + dy * dy);
}

bool GameComm::polygonCircle(const engine::Vec2& c, float r, const engine::Vec2* v, int n)
{
    // Catches a circle lying wholly inside the polygon, where every edge may be farther away than
    // r.
    if (pointInPolygon(c, v, n)) return true;
    if (!v) return false;
    for (int i = 0; i < n; ++i) {
        const engine::Vec2& previous = v[i == 0 ? n - 1 : i - 1];
        if (pointLineDistance(c, previous, v[i], true) < r) return true;
    }
    return false;
}

bool GameComm::CircleIntersetsRect(const engine::Vec2& c, float r, const engine::Rect& rect)
{
    const float minX = rect.getMinX(), maxX = rect.getMaxX(), minY = rect.getMinY(), maxY = rect.getMaxY();
    const float r2 = r * r;
    const engine::Vec2 corners[] = {{minX, minY}, {maxX, minY}, {minX, maxY}, {maxX, maxY}};
    // Corners are compared exactly and first, as they are the only possible contact when the
    // centre is outside the rectangle's span on both axes.
    for (const engine::Vec2& corner : corners) {
        const float dx = corner.x - c.x, dy = corner.y - c.y;
        if (dx * dx + dy * dy <= r2) return true;
    }
    // The gap to the nearest edge is taken in whole pixels.
    if (c.y >= minY && c.y <= maxY) {
        if (c.x < minX) {
            // Dropping the fraction makes the sides slightly generous: with r = 10 a gap of 10.9
            // counts as 10 and touches, while 11 does not.
            if (std::trunc(minX - c.x) <= r) return true;
        } else if (c.x > maxX) {
            if (std::trunc(c.x - maxX) <= r) return true;
        } else {
            return true;
        }
    }
    if (c.x >= minX && c.x <= maxX) {
        if (c.y < minY) return std::trunc(minY - c.y) <= r;
        if (c.y > maxY) return std::trunc(c.y - maxY) <= r;
        return true;
    }
    return false;
}

bool GameComm::CircleIntersetsRotateRect(const engine::Vec2& c, float r, const engine::Rect& rect, float angle)
{
    const float x = rect.origin.x, y = rect.origin.y, w = rect.size.width, h = rect.size.height;
    const float mx = x + w / 2, my = y + h / 2;
    const float cs = std::cos(angle), sn = std::sin(angle);
    // The circle's centre is turned about the rectangle's middle instead of the rectangle, which
    // then stays axis-aligned. Turning the centre counter-clockwise by `angle` (y upwards) matches
    // a rectangle turned clockwise by it.
    const float tx = cs * (c.x - mx) - sn * (c.y - my) + mx;
    const float ty = sn * (c.x - mx) + cs * (c.y - my) + my;
    // Clamping gives the rectangle's point nearest to the turned centre. A centre inside is its
    // own nearest point, so the distance is 0 and any positive radius touches.
    const float nx = std::fmin(std::fmax(tx, x), x + w);
    const float ny = std::fmin(std::fmax(ty, y), y + h);
    const double dx = static_cast<double>(tx) - nx, dy = static_cast<double>(ty) - ny;
    return std::sqrt(dx * dx + dy * dy) < r;
}

float GameComm::getAngleBetweenToPoint(const engine::Vec2& from, const engine::Vec2& to)
{
    const float dx = to.x - from.x, dy = to.y - from.y;
    if (dx == 0.0f && dy == 0.0f) return 0.0f;
    if (dx == 0.0f) return dy > 0.0f ? 90.0f : -90.0f;
    if (dy == 0.0f) return dx < 0.0f ? 180.0f : 0.0f;
    // Works on absolute differences, giving 0 to 90 degrees, and the signs then choose the
    // quadrant: a step of (-1,-1) gives 180 + 45 = 225, (1,-1) gives -45. The axis cases above
    // keep dx from being zero here.
    const float t = static_cast<float>(std::atan(std::fabs(dy) / std::fabs(dx)) * 180.0 / kPi);
    if (dx > 0.0f) return dy > 0.0f ? t : -t;
    return dy > 0.0f ? 180.0f - t : 180.0f + t;
}

void GameComm::decode3rdAccount(const char* text, std::string& first, std::string& third, std::string& second)
{
    if (!text) return;
    // A copy, so `text` may point into one of the strings written below. Mind the parameter order,
    // first, third, second: a swapped call still compiles.
    const std::string whole(text);
    const size_t bar1 = whole.find('|');
    const size_t bar2 = bar1 == std::string::npos ? std::string::npos : whole.find('|', bar1 + 1);
    // Without a bar, bar1 is npos, the largest size_t, so the minimum is the 511-byte limit and
    // first takes the text up to it.
    first = whole.substr(0, std::min(bar1, kAccountPartMax));
    if (bar1 == std::string::npos) {
        second.clear();
        third.clear();
        return;
    }
    const size_t secondEnd = bar2 == std::string::npos ? whole.size() : bar2;
    // For "ab|cd|ef|g" the bars are at 2 and 5: second is 2 bytes from 3, "cd", and third is
    // "ef|g", which keeps its later bars and is not cut.
    second = whole.substr(bar1 + 1, std::min(secondEnd - bar1 - 1, kAccountPartMax));
    third = bar2 == std::string::npos ? std::string() : whole.substr(bar2 + 1);
}

void GameComm::createWaitEffect(engine::Sprite* bar, int id)
{
    if (!bar) return;
    char name[64];
    std::snprintf(name, sizeof(name), "other/fight_bullet_%d.png", id);
    engine::Sprite* probe = engine::Sprite::create(name);
    // Without the picture the row would be dozens of empty sprites; the texture cache has logged why.
    if (!probe || !probe->getTexture()) return;
    const float iw = probe->getContentSize().width, ih = probe->getContentSize().height;
    const float width = bar->getContentSize().width, height = bar->getContentSize().height;
    const float cell = iw + 4;
    // A bar 450 wide with pictures 36 wide has cells of 40 and (450 - 50) / 40 = 10 bullets, with
    // centres from 45 to 405. A bar too narrow for one cell gives zero or less, and the loop adds
    // nothing.
    const int count = static_cast<int>((width - 50) / cell);
    const float row = count * cell;
    // The inner quotient stays below 2, so it truncates to 1 for a height of 2 or more and to 0
    // below that. Height 30 gives 60 / 32, cut to 1, and tag 32. Every bullet of the row carries
    // the same tag.
    const int tag = static_cast<int>(static_cast<int>(2 * ih / (ih + 2)) * (ih + 2));
    for (int i = 0; i < count; ++i) {
        // The sprite loaded for measuring becomes the first bullet, so it is not created twice.
        engine::Sprite* bullet = i == 0 ? probe : engine::Sprite::create(name);
        bullet->setPosition(width / 2 - row / 2 + cell / 2 + i * cell, height / 2);
        bullet->setTag(tag);
        bar->addChild(bullet);
    }
}
