// The battle's pure rules as tables: map choice, tiles, scene children, camera, push filters, steering
// and the match countdown.
#include "fight/FightCountdownPlan.h"
#include "fight/FightHandler.h"
#include "fight/FightMapMath.h"
#include "fight/FightPushRules.h"

#include "engine/nodes/Node.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// A positive override wins over everything, then a positive listed id, then the fallback of the
// mode. Listed 7 with override 104 gives 104, so the override beats the list. Zero and negative
// values count as not set: listed 5 with override -1 gives 5, and listed -3 in mode 61 falls
// through to 101.
TEST(FightMapMath, MapIdComesFromTheModeListThenTheOverrideThenTheModesFallback)
{
    struct Case {
        int listed, override, mode, expected;
    };
    const Case cases[] = {
        {0, 0, 41, 100},   {0, -1, 81, 102},  {0, 0, 111, 101}, {0, 0, 71, 103}, {0, 0, 51, 102},
        {0, 0, 101, 102},  {0, 0, 61, 101},   {0, 0, 91, 101},  {0, 0, 0, 103},  {7, 0, 41, 7},
        {7, 104, 41, 104}, {0, 104, 41, 104}, {-3, 0, 61, 101}, {5, -1, 61, 5},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FightMapMath::chooseMapId(c.listed, c.override, c.mode), c.expected)
            << "listed " << c.listed << " override " << c.override << " mode " << c.mode;
}

// Tile indices are padded to two digits while the map id is written as it is, so 2 and 1 on map
// 100 become __02x01 and 10 stays 10. The names must match the files on disk exactly.
TEST(FightMapMath, SceneAndTileNames)
{
    EXPECT_EQ(FightMapMath::sceneFileName(102), "102/map102.csb");
    EXPECT_EQ(FightMapMath::tileName(100, 0, 0), "map/100/__00x00.jpg");
    EXPECT_EQ(FightMapMath::tileName(100, 2, 1), "map/100/__02x01.jpg");
    EXPECT_EQ(FightMapMath::tileName(7, 10, 3), "map/7/__10x03.jpg");
}

// Counts are whole tiles that fit, rounded down: 1300 / 512 is 2.5, so 2 columns.
TEST(FightMapMath, TileGridsAndCentres)
{
    struct Case {
        float w, h;
        int columns, rows;
        int row, column;
        float cx, cy;
    };
    const engine::Size tile(512, 512);
    const Case cases[] = {
        // 1300 x 1100: 2 x 2, the strips x 1024..1300 and y 1024..1100 stay uncovered.
        {1300, 1100, 2, 2, 0, 0, 256, 768},
        {1300, 1100, 2, 2, 1, 0, 256, 256},
        {1300, 1100, 2, 2, 1, 1, 768, 256},
        // 1536 x 1024: 3 columns, 2 rows; row 0 is the top.
        {1536, 1024, 3, 2, 0, 2, 1280, 768},
        {1536, 1024, 3, 2, 1, 2, 1280, 256},
        // 1024 x 1536: 2 columns, 3 rows.
        {1024, 1536, 2, 3, 0, 0, 256, 1280},
        {1024, 1536, 2, 3, 2, 1, 768, 256},
        // Smaller than a tile: nothing to lay.
        {500, 300, 0, 0, 0, 0, 256, -256},
    };
    for (const Case& c : cases) {
        const FightMapMath::TileGrid grid = FightMapMath::tileGrid(engine::Size(c.w, c.h));
        EXPECT_EQ(grid.columns, c.columns) << c.w << "x" << c.h;
        EXPECT_EQ(grid.rows, c.rows) << c.w << "x" << c.h;
        // Rows count from the top but y grows upward, so the row is turned over: x is column * 512
        // + 256 and y is (rows - row) * 512 - 256. Row 0 of 3 gives 1536 - 256 = 1280, row 2 gives
        // 256.
        const engine::Vec2 centre = FightMapMath::tileCentre(c.row, c.column, c.rows, tile);
        // An empty grid has no tile to place, so the centre computed for it is not compared.
        if (c.rows == 0) continue;
        EXPECT_FLOAT_EQ(centre.x, c.cx) << c.w << "x" << c.h << " row " << c.row << " column " << c.column;
        EXPECT_FLOAT_EQ(centre.y, c.cy) << c.w << "x" << c.h << " row " << c.row << " column " << c.column;
    }
}

// Roles come in blocks of 10000 tags, and the table checks both ends of each block. The map size
// tag, 5555, lies below the first block, and anything outside the blocks, negative tags included,
// is Other.
TEST(FightMapMath, ChildrenAreClassifiedByTag)
{
    using Role = FightMapMath::ChildRole;
    struct Case {
        int tag;
        Role role;
        int z;  // from a child that had z 3
    };
    const Case cases[] = {
        {5555, Role::MapSize, 3}, {9999, Role::Other, 3},  {10000, Role::Building, 3}, {19999, Role::Building, 3},
        {20000, Role::Above, 7},  {29999, Role::Above, 7}, {30000, Role::Below, 0},    {39999, Role::Below, 0},
        {40000, Role::Bush, 3},   {49999, Role::Bush, 3},  {50000, Role::Other, 3},    {-1, Role::Other, 3},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FightMapMath::classifyTag(c.tag), c.role) << c.tag;
        // The role decides the drawing order: from z 3, Above goes up to 7 and Below down to 0,
        // while the other roles keep what the scene gave them.
        EXPECT_EQ(FightMapMath::zOrderOf(FightMapMath::classifyTag(c.tag), 3), c.z) << c.tag;
    }
}

TEST(FightMapMath, MapSizeIsTheSizeChildsOrTheRoots)
{
    engine::Node* root = engine::Node::create();
    // A created node is released automatically unless someone holds it. The retain keeps the root
    // alive for the test and is paired with the release at the end; its child goes with it.
    root->retain();
    root->setContentSize(engine::Size(2000, 1500));
    // Without a size child the content size of the root counts. Once the child is added below, its
    // size takes over although the root still says 2000 by 1500.
    EXPECT_EQ(FightMapMath::mapSizeOf(root).width, 2000);
    engine::Node* sizer = engine::Node::create();
    sizer->setContentSize(engine::Size(1300, 1100));
    root->addChild(sizer, 0, FightMapMath::TAG_MAP_SIZE);
    EXPECT_EQ(FightMapMath::mapSizeOf(root).width, 1300);
    EXPECT_EQ(FightMapMath::mapSizeOf(root).height, 1100);
    // A missing scene gives a size of 0 instead of a crash.
    EXPECT_EQ(FightMapMath::mapSizeOf(nullptr).width, 0);
    root->release();
}

TEST(FightMapMath, CameraKeepsThePointInViewAndTheMapOnTheWindow)
{
    // A 1334-point window over a 3000-point map (per axis).
    struct Case {
        float point, expected;
    };
    // The offset is half the window minus the point, 667 - point, clamped to the range from 1334 -
    // 3000 = -1666 to 0. Point 668 gives -1, point 2333 gives exactly -1666, and from 2334 on the
    // clamp holds, even for a point beyond the map.
    const Case cases[] = {
        {100, 0},
        {666, 0},
        {667, 0},
        {668, -1},
        {1500, 667 - 1500},
        {2333, 667 - 2333},
        {2334, 1334 - 3000},
        {2990, 1334 - 3000},
        {4000, 1334 - 3000},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(FightMapMath::cameraOffsetAxis(c.point, 1334, 3000), c.expected) << c.point;
    // The axes are independent: x is clamped at the far edge, while y = 100 is below half the
    // window height of 375 and stays at 0.
    const engine::Vec2 both =
        FightMapMath::cameraOffset(engine::Vec2(2990, 100), engine::Size(1334, 750), engine::Size(3000, 2000));
    EXPECT_FLOAT_EQ(both.x, 1334 - 3000);
    EXPECT_FLOAT_EQ(both.y, 0);
}

TEST(FightPushRules, MoveAndRevisePushFilters)
{
    struct Direction {
        int value;
        bool stop;
    };
    // Both 0 and 360 are real directions; any value outside that range means stop, including -90,
    // which is not wrapped to 270.
    for (const Direction& d : {Direction{-1, true}, Direction{400, true}, Direction{361, true}, Direction{360, false},
                               Direction{0, false}, Direction{90, false}, Direction{-90, true}})
        EXPECT_EQ(FightPushRules::isStopDirection(d.value), d.stop) << d.value;

    struct Point {
        float x, y;
        bool usable, inside;
    };
    const engine::Size map(1300, 1100);
    // The two filters answer different questions, so passing one says nothing about the other. A
    // usable point needs both coordinates above 0, so (0, 0) is inside the map yet unusable, while
    // (1301, 10) is usable but outside. The map edges themselves count as inside.
    const Point points[] = {
        {640, 360, true, true},   {0, 0, false, true},     {0, 50, false, true},    {50, 0, false, true},
        {1300, 1100, true, true}, {1301, 10, true, false}, {10, 1101, true, false}, {-1, 10, false, false},
    };
    for (const Point& p : points) {
        EXPECT_EQ(FightPushRules::isUsablePoint(engine::Vec2(p.x, p.y)), p.usable) << p.x << "," << p.y;
        EXPECT_EQ(FightPushRules::isInsideMap(engine::Vec2(p.x, p.y), map), p.inside) << p.x << "," << p.y;
    }
    // Unlike the integer stop check, this one takes fractions, and half a degree beyond either end
    // is already refused.
    for (float d : {-0.5f, 360.5f}) EXPECT_FALSE(FightPushRules::isUsableDirection(d)) << d;
    for (float d : {0.0f, 180.0f, 360.0f}) EXPECT_TRUE(FightPushRules::isUsableDirection(d)) << d;
}

// With d as the stick angle, read as 0 to 360, minus the effect angle, the result is 1 for d above
// 180 or from -180 up to but not including 0, and -1 otherwise. This picks the shorter way round:
// stick 270 against effect 0 gives d = 270 and turns by 1.
TEST(FightHandlerRules, SteeringTurnsTheEffectTowardTheStick)
{
    struct Case {
        float x, y, effect;
        int current, expected;
    };
    // The sine and cosine of 45 degrees, so the diagonal stick positions have length 1.
    const float r = std::sqrt(0.5f);
    const Case cases[] = {
        {0, 0, 90, 1, 1},                       // resting stick keeps the current side
        {0, 0, 90, -1, -1},  {1, 0, 90, 0, 1},  // stick at 0, effect at 90: d = -90
        {0, 1, 0, 0, -1},                       // stick at 90, effect at 0: d = 90
        {0, -1, 0, 0, 1},                       // stick at -90 read as 270: d = 270 > 180
        {0, -1, 180, 0, -1},                    // d = 90
        {-1, 0, 0, 0, -1},                      // stick at 180: d = 180 (boundary, -1)
        {1, 0, 180, 0, 1},                      // d = -180 (boundary, +1)
        {1, 0, 270, 0, -1},                     // d = -270 < -180
        {r, r, 45, 0, -1},                      // d = 0
        {-r, -r, 0, 0, 1},                      // stick at 225: d = 225
    };
    for (const Case& c : cases)
        EXPECT_EQ(FightHandler::getSkillDirForConsoleMove(c.x, c.y, c.effect, c.current), c.expected)
            << "stick (" << c.x << ", " << c.y << ") effect " << c.effect;
}

// Long times are shown by a timer and short ones by a number, and the plan says what to create,
// correct or remove to get there. A display up to 2 s off is left alone; from 3 s off it is set
// again.
TEST(FightCountdownPlanTable, TimerAndNumbersWithTheirTolerances)
{
    using N = FightCountdownPlan::Number;
    using T = FightCountdownPlan::Timer;
    struct Case {
        const char* what;
        int remaining;
        FightCountdownState state;
        bool removeTimer, removeNumber;
        N number;
        T timer;
    };
    // The state lists whether a number is shown, its value, whether a timer runs, and its value.
    // With 3 s left, a number at 5 and a timer at 11, the number is within tolerance and stays
    // while the timer goes. With nothing left, even a running timer is not touched.
    const Case cases[] = {
        {"over", 0, {false, 0, true, 50}, false, false, N::Keep, T::Keep},
        {"fresh long", 120, {}, false, false, N::Keep, T::Create},
        {"fresh short", 7, {}, false, false, N::Create, T::Keep},
        {"timer within 1 s", 121, {false, 0, true, 120}, false, false, N::Keep, T::Keep},
        {"timer 2 s off", 122, {false, 0, true, 120}, false, false, N::Keep, T::Keep},
        {"timer 3 s off", 123, {false, 0, true, 120}, false, false, N::Keep, T::SetFrom},
        {"timer to number", 5, {false, 0, true, 60}, true, false, N::Create, T::Keep},
        {"number within 1 s", 6, {true, 5, false, 0}, false, false, N::Keep, T::Keep},
        {"number 2 s off", 7, {true, 5, false, 0}, false, false, N::Keep, T::Keep},
        {"number 3 s off", 8, {true, 5, false, 0}, false, false, N::Show, T::Keep},
        {"number with a timer 2 s off", 3, {true, 5, true, 11}, true, false, N::Keep, T::Keep},
        {"number back to timer", 40, {true, 5, false, 0}, false, true, N::Keep, T::Create},
        {"number back to a timer that runs", 40, {true, 5, true, 39}, false, true, N::Keep, T::Keep},
    };
    for (const Case& c : cases) {
        const FightCountdownPlan plan = planCountdown(c.remaining, c.state);
        EXPECT_EQ(plan.removeTimer, c.removeTimer) << c.what;
        EXPECT_EQ(plan.removeNumber, c.removeNumber) << c.what;
        EXPECT_EQ(plan.number, c.number) << c.what;
        EXPECT_EQ(plan.timer, c.timer) << c.what;
        // The value matters just when the plan acts, so for a plan that changes nothing it is not
        // compared.
        if (!plan.changesNothing()) {
            EXPECT_EQ(plan.value, c.remaining) << c.what;
        }
    }
}

}  // namespace
