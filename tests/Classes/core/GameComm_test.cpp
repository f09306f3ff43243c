/*
 * Pins down the static helpers of GameComm: packed integers, plane geometry, string handling, the
 * copying of packaged databases, and the server and shutdown calls. The pure helpers are checked
 * with tables of cases, where a trace or message names the failing row. The file and server tests
 * share a fixture that points the FileUtils singleton at a temporary folder and resets the other
 * singletons around each test. Many rows sit exactly on a boundary, because the helpers differ in
 * whether touching counts as a hit.
 */
#include "core/GameComm.h"

#include "engine/base/Director.h"
#include "engine/platform/FileUtils.h"
#include "host/JavaBridge.h"

#include "core/GameVersion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "support/LogCapture.h"
#include "support/TempDir.h"

using engine::Rect;
using engine::Vec2;

namespace {

// The turned-rectangle test passes its angles in radians, while getAngleBetweenToPoint answers in
// degrees.
constexpr float kPi = 3.14159265f;

TEST(GameCommPacking, FightPointsRoundTripAsUnsigned16BitPixels)
{
    // y goes in the high 16 bits and x in the low 16, so (640, 360) packs to 23592960 + 640 =
    // 23593600.
    EXPECT_EQ(GameComm::makeFightPt(640, 360), 360 * 65536 + 640);
    struct Case {
        int x, y;
    };
    // A y of 32768 or more sets the sign bit of the packed int, so unpacking must not let the sign
    // spread into y. The exact comparison is sound because a float holds every 16-bit integer
    // exactly.
    for (Case c : {Case{640, 360}, Case{0, 0}, Case{0, 65535}, Case{65535, 0}, Case{65535, 65535}, Case{1, 32768}}) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        const Vec2 p = GameComm::parseFightPt(GameComm::makeFightPt(c.x, c.y));
        EXPECT_EQ(p.x, static_cast<float>(c.x));
        EXPECT_EQ(p.y, static_cast<float>(c.y));
    }
    // All bits set reads back as the largest coordinates, never as negative ones.
    EXPECT_EQ(GameComm::makeFightPt(65535, 65535), -1);
}

TEST(GameCommPacking, FightInfoWord)
{
    // The mode takes bits 0 to 7, the room bits 8 to 15 and the team the bits from 16 up: 65536 +
    // 768 + 71 = 66375.
    EXPECT_EQ(GameComm::makeFightInfo(71, 3, 1), 65536 + 3 * 256 + 71);
    struct Case {
        int mode, room, team;
    };
    for (Case c : {Case{71, 3, 1}, Case{0, 0, 0}, Case{255, 255, 255}, Case{121, 0, 2}}) {
        // No 8-bit field can be -1, so a result that was left unwritten would show.
        int mode = -1, room = -1, team = -1;
        GameComm::parseFightInfo(GameComm::makeFightInfo(c.mode, c.room, c.team), mode, room, team);
        EXPECT_EQ(mode, c.mode);
        EXPECT_EQ(room, c.room);
        EXPECT_EQ(team, c.team);
    }
    // A word with bits above the team id still yields 8-bit fields.
    int mode, room, team;
    GameComm::parseFightInfo(-1, mode, room, team);
    EXPECT_EQ(mode, 255);
    EXPECT_EQ(room, 255);
    EXPECT_EQ(team, 255);
}

TEST(GameCommGeometry, AngleBetweenPoints)
{
    struct Case {
        Vec2 from, to;
        float degrees;
    };
    // Angles run counter-clockwise from the positive x axis, and the range breaks at straight
    // down, which is -90 and not 270. So (1, -1) gives -45, while (-1, -1) gives 225 and not -135.
    // Two equal points have no direction and give 0.
    const Case cases[] = {
        {{0, 0}, {1, 1}, 45},
        {{0, 0}, {-1, 1}, 135},
        {{0, 0}, {-1, -1}, 225},
        {{0, 0}, {1, -1}, -45},
        {{0, 0}, {0, 5}, 90},
        {{0, 0}, {0, -5}, -90},
        {{0, 0}, {-3, 0}, 180},
        {{0, 0}, {3, 0}, 0},
        {{0, 0}, {0, 0}, 0},
        {{10, 10}, {10, 10}, 0},
        {{10, 10}, {11, 11}, 45},
        {{2, 3}, {2, -7}, -90},
        {{0, 0}, {1, std::sqrt(3.0f)}, 60},
        {{0, 0}, {-std::sqrt(3.0f), -1}, 210},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.from.x << "," << c.from.y << ") -> (" << c.to.x << "," << c.to.y
                                        << ")");
        const float angle = GameComm::getAngleBetweenToPoint(c.from, c.to);
        EXPECT_NEAR(angle, c.degrees, 1e-3);
        EXPECT_GE(angle, -90.0f);
        EXPECT_LT(angle, 270.0f);
    }
}

// Both bounds are excluded and may come in either order, so equal bounds contain nothing.
TEST(GameCommGeometry, Between)
{
    EXPECT_TRUE(GameComm::between(1, 0, 2));
    EXPECT_TRUE(GameComm::between(1, 2, 0));
    EXPECT_FALSE(GameComm::between(0, 0, 2));
    EXPECT_FALSE(GameComm::between(2, 0, 2));
    EXPECT_FALSE(GameComm::between(3, 0, 2));
    EXPECT_FALSE(GameComm::between(1, 1, 1));
}

TEST(GameCommGeometry, SegmentCrossing)
{
    struct Case {
        const char* name;
        Vec2 p1, p2, q1, q2;
        bool crosses;
        Vec2 at;  // where, when they cross
    };
    // Only a crossing strictly inside both segments counts; a shared end, a touch or an overlap
    // does not. In "first vertical", x = 1 on the line y = x / 4 gives (1, 0.25). In the "misses"
    // row that same point lies below the vertical segment, which starts at y = 1. In "would cross
    // if longer", the lines meet at (1.5, 1.5), past the first segment's end at (1, 1).
    const Case cases[] = {
        {"x shape", {0, 0}, {2, 2}, {0, 2}, {2, 0}, true, {1, 1}},
        {"shared end point", {0, 0}, {1, 1}, {1, 1}, {2, 0}, false, {}},
        {"end point on the other", {0, 0}, {2, 0}, {1, 0}, {1, 2}, false, {}},
        {"parallel", {0, 0}, {2, 0}, {0, 1}, {2, 1}, false, {}},
        {"collinear overlap", {0, 0}, {2, 0}, {1, 0}, {3, 0}, false, {}},
        {"apart", {0, 0}, {1, 1}, {2, 0}, {3, -1}, false, {}},
        {"would cross if longer", {0, 0}, {1, 1}, {3, 0}, {2, 1}, false, {}},
        {"first vertical", {1, -1}, {1, 1}, {0, 0}, {2, 0.5f}, true, {1, 0.25f}},
        {"first vertical, misses", {1, 1}, {1, 3}, {0, 0}, {2, 0.5f}, false, {}},
        {"second vertical", {0, 0}, {4, 2}, {2, -3}, {2, 3}, true, {2, 1}},
        {"both vertical", {1, 0}, {1, 2}, {1, 1}, {1, 3}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GameComm::detectIntersect(c.p1, c.p2, c.q1, c.q2), c.crosses);
        // Swapping the two segments must not change the answer, so each vertical case is also
        // tried in the other role.
        EXPECT_EQ(GameComm::detectIntersect(c.q1, c.q2, c.p1, c.p2), c.crosses);
        // A marker that is no expected crossing, so a write to the output on a miss is noticed.
        Vec2 out(-99, -99);
        EXPECT_EQ(GameComm::segmentsIntr(c.p1, c.p2, c.q1, c.q2, out), c.crosses);
        if (c.crosses) {
            EXPECT_NEAR(out.x, c.at.x, 1e-4);
            EXPECT_NEAR(out.y, c.at.y, 1e-4);
        } else {
            EXPECT_EQ(out, Vec2(-99, -99)) << "left untouched";
        }
    }
}

TEST(GameCommGeometry, PointInPolygonAndCircleTouchingPolygon)
{
    const Vec2 square[] = {{0, 0}, {4, 0}, {4, 4}, {0, 4}};
    // An L: the square without its top-right quarter.
    const Vec2 ell[] = {{0, 0}, {4, 0}, {4, 2}, {2, 2}, {2, 4}, {0, 4}};
    EXPECT_TRUE(GameComm::pointInPolygon({2, 2}, square, 4));
    EXPECT_FALSE(GameComm::pointInPolygon({5, 2}, square, 4));
    EXPECT_FALSE(GameComm::pointInPolygon({2, -0.5f}, square, 4));
    EXPECT_TRUE(GameComm::pointInPolygon({1, 3}, ell, 6));
    EXPECT_FALSE(GameComm::pointInPolygon({3, 3}, ell, 6));
    // An empty or null polygon contains no point.
    EXPECT_FALSE(GameComm::pointInPolygon({2, 2}, square, 0));
    EXPECT_FALSE(GameComm::pointInPolygon({2, 2}, nullptr, 4));

    // A centre inside touches even with radius 0.
    EXPECT_TRUE(GameComm::polygonCircle({2, 2}, 0, square, 4));
    // Outside: an edge strictly closer than the radius.
    EXPECT_TRUE(GameComm::polygonCircle({5, 2}, 1.5f, square, 4));
    EXPECT_FALSE(GameComm::polygonCircle({5, 2}, 1.0f, square, 4));
    // (3, 3) lies in the notch of the L, 1 away from both inner edges, so 1.1 reaches them. (3.5,
    // 3.5) is 1.5 away from both, out of reach for 1.0.
    EXPECT_TRUE(GameComm::polygonCircle({3, 3}, 1.1f, ell, 6));
    EXPECT_FALSE(GameComm::polygonCircle({3.5f, 3.5f}, 1.0f, ell, 6));
    // The closing edge (last vertex to first) counts too.
    EXPECT_TRUE(GameComm::polygonCircle({-0.5f, 2}, 1.0f, square, 4));
    EXPECT_FALSE(GameComm::polygonCircle({2, 2}, 10, square, 0));
}

TEST(GameCommGeometry, PointLineDistance)
{
    struct Case {
        Vec2 p, a, b;
        bool segment;
        float distance;
    };
    // With the segment flag set, the nearest point is clamped to the ends: (3, 4) lies past (1,
    // 0), so the distance is sqrt(2 * 2 + 4 * 4). Without it, the endless x axis is 4 away. A
    // zero-length pair has no direction, so both modes fall back to the distance to a.
    const Case cases[] = {
        {{0, 5}, {-1, 0}, {1, 0}, true, 5}, {{3, 4}, {0, 0}, {1, 0}, true, std::sqrt(20.0f)},  // past b: to b
        {{-3, 4}, {0, 0}, {1, 0}, true, 5},                                                    // before a: to a
        {{3, 4}, {0, 0}, {1, 0}, false, 4},                                                    // the line goes on
        {{3, 4}, {0, 0}, {0, 0}, true, 5},                                                     // zero length: to a
        {{3, 4}, {0, 0}, {0, 0}, false, 5}, {{1, 1}, {0, 0}, {2, 2}, true, 0},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(GameComm::pointLineDistance(c.p, c.a, c.b, c.segment), c.distance, 1e-5)
            << "(" << c.p.x << "," << c.p.y << ") segment " << c.segment;
    }
}

TEST(GameCommGeometry, CircleAndRectangle)
{
    const Rect rect(0, 0, 10, 10);
    struct Case {
        const char* name;
        Vec2 centre;
        float radius;
        bool touches;
    };
    // The gap to a side is cut to a whole number before it is compared, and a gap equal to the
    // radius touches. A gap of 2.5 becomes 2 and is reached by radius 2, while 3.5 becomes 3 and
    // is missed by 2.9. At the corner, (-1, -1) is about 1.41 away and (-2, -2) about 2.83.
    const Case cases[] = {
        {"centre inside", {5, 5}, 0, true},
        {"near a corner", {-1, -1}, 1.5f, true},
        {"off a corner", {-2, -2}, 2, false},
        {"left, gap truncated to 2", {-2.5f, 5}, 2, true},
        {"left, gap 3", {-3.5f, 5}, 2.9f, false},
        {"right", {11, 5}, 1, true},
        {"above, gap truncated to 2", {5, 12.9f}, 2, true},
        {"below", {5, -3}, 2.5f, false},
        {"on the edge", {10, 5}, 0, true},
    };
    for (const Case& c : cases) EXPECT_EQ(GameComm::CircleIntersetsRect(c.centre, c.radius, rect), c.touches) << c.name;
}

TEST(GameCommGeometry, CircleAndTurnedRectangle)
{
    // A flat bar 10 x 2 centred at (5, 1).
    const Rect bar(0, 0, 10, 2);
    struct Case {
        const char* name;
        Vec2 centre;
        float radius, angle;
        bool touches;
    };
    // The bar turns about its own centre, so upright it covers x 4 to 6 and y -4 to 6. That puts
    // (5, 5.5) inside it and (5, 7) exactly 1 past its end. Unlike CircleIntersetsRect, a distance
    // equal to the radius does not touch here, hence the pair of radii 1 and 1.01.
    const Case cases[] = {
        {"unturned, above", {5, 3}, 1.5f, 0, true},
        {"unturned, distance equals radius", {5, 3}, 1, 0, false},
        {"unturned, far above", {5, 5.5f}, 1, 0, false},
        {"upright, far above is inside", {5, 5.5f}, 1, kPi / 2, true},
        {"upright, just past its end", {5, 7}, 1, kPi / 2, false},
        {"upright, reaching its end", {5, 7}, 1.01f, kPi / 2, true},
        {"upright, beside", {7, 1}, 0.9f, kPi / 2, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GameComm::CircleIntersetsRotateRect(c.centre, c.radius, bar, c.angle), c.touches) << c.name;
    }
}

TEST(GameCommStrings, NumbersSpacesAndCopies)
{
    struct Case {
        const char* text;
        bool invalidNumber, onlySpace;
    };
    // A number is invalid as soon as it holds anything but digits, signs and spaces included, so
    // the empty text passes. Only the blank character counts as space: a tab does not, and the
    // empty text again passes for want of a counterexample.
    const Case cases[] = {
        {"", false, true},   {"   ", true, true}, {"12", false, false}, {"12a", true, false},
        {" 1", true, false}, {"-1", true, false}, {"\t", true, false},  {"007", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GameComm::hasInValidNumber(c.text), c.invalidNumber) << '"' << c.text << '"';
        EXPECT_EQ(GameComm::checkOnlySpace(c.text), c.onlySpace) << '"' << c.text << '"';
    }

    char* copy = GameComm::mystrdup("player01");
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(copy, "player01");
    // The caller owns the copy and releases it with free, not delete.
    std::free(copy);
    EXPECT_EQ(GameComm::mystrdup(nullptr), nullptr);
    EXPECT_EQ(GameComm::getMd5Hex("abc"), "");
    EXPECT_EQ(GameComm::getFileByLanguage("a.png"), "");
}

TEST(GameCommStrings, PlatformLoginResult)
{
    struct Case {
        std::string text, first, second, third;
    };
    const std::string longPart(600, 'a');
    // The text is split at the first two bars only, so later bars stay in the third part. The
    // first two parts are cut to 511 characters, and the third is still found after such a cut.
    const Case cases[] = {
        {"1|2|player01", "1", "2", "player01"},
        {"1|2|pl|ay|er", "1", "2", "pl|ay|er"},
        {"1|2|", "1", "2", ""},
        {"||", "", "", ""},
        {"3|4", "3", "4", ""},
        {"5", "5", "", ""},
        {"", "", "", ""},
        {longPart + "|" + longPart + "|name", std::string(511, 'a'), std::string(511, 'a'), "name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 20));
        // Starting from "x" shows that a part missing from the text is set to empty and does not
        // keep its old value.
        std::string first = "x", second = "x", third = "x";
        // The third part comes before the second in the argument list; all three are strings, so
        // the compiler would not notice a swap.
        GameComm::decode3rdAccount(c.text.c_str(), first, third, second);
        EXPECT_EQ(first, c.first);
        EXPECT_EQ(second, c.second);
        EXPECT_EQ(third, c.third);
    }
    // With null text, unlike empty text, the outputs keep what they held.
    std::string first = "f", second = "s", third = "t";
    GameComm::decode3rdAccount(nullptr, first, third, second);
    EXPECT_EQ(first + second + third, "fst");
}

// Gives each test its own writable folder and package folder, so file helpers can be run for real.
class GameCommFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Java values or a GameVersion left from an earlier test could change the version, and
        // with it the 1001 in the expected paths.
        host::JavaBridge::shared().clear();
        GameVersion::removeSelf();
        files()->setWritablePath(m_dir.file("writable"));
        files()->createDirectory(m_dir.file("writable"));
        files()->createDirectory(m_dir.file("package/data"));
        // Packaged names are resolved against this folder, so "data/grade.db" means
        // package/data/grade.db.
        files()->setSearchPaths({m_dir.file("package")});
    }
    void TearDown() override
    {
        // These singletons outlive the fixture, and m_dir is destroyed after this method, so they
        // must not carry its paths into the next test.
        GameVersion::removeSelf();
        engine::FileUtils::destroyInstance();
        engine::Director::destroyInstance();
    }
    static engine::FileUtils* files() { return engine::FileUtils::getInstance(); }

    testsupport::TempDir m_dir;
};

TEST_F(GameCommFilesTest, DatabasePathsLieInTheVersionedDataFolder)
{
    // Without the Java side the application version is 1001.
    EXPECT_EQ(GameComm::getDBFilePath("article.db"), m_dir.file("writable/1001/data/article.db"));
}

TEST_F(GameCommFilesTest, PackagedFileIsCopiedOnceAndNeverOverwritten)
{
    // The length 9 is given because the text holds a zero byte; without it the string would end
    // after "SQLite" and the test could not show that the copy is binary.
    ASSERT_TRUE(files()->writeFileAtomic(m_dir.file("package/data/grade.db"), std::string("SQLite\0db", 9)));
    files()->createDirectory(m_dir.file("writable/1001/data"));
    const std::string dest = GameComm::getDBFilePath("grade.db");

    GameComm::saveSQLToWriteFile("data/grade.db", dest);
    EXPECT_EQ(files()->getStringFromFile(dest), std::string("SQLite\0db", 9));

    ASSERT_TRUE(files()->writeFileAtomic(dest, "the player's rows"));
    // The destination now exists, so this second call must leave the changed rows alone.
    GameComm::saveSQLToWriteFile("data/grade.db", dest);
    EXPECT_EQ(files()->getStringFromFile(dest), "the player's rows");

    // Nothing packaged: nothing made.
    const std::string other = GameComm::getDBFilePath("npc.db");
    GameComm::saveSQLToWriteFile("data/npc.db", other);
    EXPECT_FALSE(files()->isFileExist(other));
}

TEST_F(GameCommFilesTest, UnwritableDestinationIsLogged)
{
    ASSERT_TRUE(files()->writeFileAtomic(m_dir.file("package/data/grade.db"), "rows"));
    // A plain file stands where the destination's folder should be, so creating the database fails
    // whatever rights the test runs with.
    ASSERT_TRUE(files()->writeFileAtomic(m_dir.file("blocker"), "a file, not a folder"));
    testsupport::LogCapture log;
    const std::string dest = m_dir.file("blocker/grade.db");
    GameComm::saveSQLToWriteFile("data/grade.db", dest);
    EXPECT_EQ(log.count("can not create file " + dest), 1);
}

TEST_F(GameCommFilesTest, ServersAndPorts)
{
    EXPECT_FALSE(GameComm::isApply());
    EXPECT_EQ(GameComm::getUpdatePort(), 21200);
    EXPECT_EQ(GameComm::getPort(false), 11001);
    EXPECT_EQ(GameComm::getPort(true), 1001);
    EXPECT_EQ(GameComm::getPlatId(), 1);
    EXPECT_EQ(GameComm::getAppId(), 1001);
    EXPECT_EQ(GameComm::getServer(), GameComm::getUpdateServer());
    // The address is shared by both getters and outlasts the test, so it is put back at the end.
    // EXPECT checks carry on after a failure, so the restore still runs; an ASSERT here could skip
    // it.
    const std::string before = GameComm::getServer();
    GameComm::setServerAddress("login.example.test");
    EXPECT_EQ(GameComm::getServer(), "login.example.test");
    EXPECT_EQ(GameComm::getUpdateServer(), "login.example.test");
    GameComm::setServerAddress(before);
}

TEST_F(GameCommFilesTest, ClosingTheGameEndsTheMainLoop)
{
    engine::Director* director = engine::Director::getInstance();
    EXPECT_FALSE(director->isEnded());
    GameComm::closeGame();
    // The end is checked only after one more step of the director, since the loop may still have
    // to finish its frame.
    director->step(0.016f);
    EXPECT_TRUE(director->isEnded());
}

}  // namespace
