// The skill buttons' and the aim indicator's rules as tables.
#include "data/QuorGameObjAppearType.h"
#include "fight/FightAimMath.h"
#include "fight/FightSkillRules.h"

#include <gtest/gtest.h>

namespace {

using namespace FightSkillRules;

TEST(FightSkillRules, ThePushSetsTheStatusByActionAndCdType)
{
    // For actions 0 to 2 the new status depends on the action and cdType alone; the current one
    // counts only where it is kept. Action 0 gives 2 for cdType 1, 3 for cdType 2 and otherwise 1,
    // as cdType 7 shows. Actions 1 and 2 give 1 when cdType equals the action, else 0.
    struct Case {
        int current, action, cdType, expected;
    } cases[] = {
        {0, -1, 1, 0}, {3, -5, 2, 3},                              // negative: unchanged
        {0, 0, 1, 2},  {0, 0, 2, 3},  {0, 0, 0, 1}, {4, 0, 7, 1},  // use
        {2, 1, 1, 1},  {2, 1, 2, 0},  {2, 1, 0, 0},                // second press, time-down phase
        {3, 2, 2, 1},  {3, 2, 1, 0},                               // second press, explode phase
        {2, 3, 1, 2},  {1, 9, 2, 1},                               // 3 and above: unchanged
    };
    for (const Case& c : cases)
        EXPECT_EQ(statusAfterPush(c.current, c.action, c.cdType), c.expected)
            << "status " << c.current << " action " << c.action << " cdtype " << c.cdType;
}

TEST(FightSkillRules, AReleaseSendsThePhaseOfItsStatus)
{
    // Indexed by status. It fits the push table: action 0 with cdType 1 leads to status 2, whose
    // release sends action 1, and cdType 2 leads to status 3, which sends 2. Status 1 gives -1,
    // which is no phase, and a push with a negative action changes nothing.
    const int expected[] = {0, -1, 1, 2, 0};
    for (int status = 0; status <= 4; ++status) EXPECT_EQ(actionForStatus(status), expected[status]) << status;
}

TEST(FightSkillRules, OnlyMoreThanTwentyPointsIsADragAndItsDirectionIsCutTowardZero)
{
    const engine::Vec2 start(100, 100);
    // Exactly 20 points is still a press; the distance must be greater.
    EXPECT_FALSE(isDrag(start, engine::Vec2(120, 100)));
    EXPECT_FALSE(isDrag(start, engine::Vec2(114, 114)));  // 19.8
    EXPECT_TRUE(isDrag(start, engine::Vec2(120.5f, 100)));
    EXPECT_TRUE(isDrag(start, engine::Vec2(100, 79)));
    // The last two rows show the cut: atan2(1, 10) is 5.71 degrees and gives 5, and its mirror
    // image gives -5, where rounding down would give -6.
    struct Case {
        float dx, dy;
        int degrees;
    } cases[] = {{1, 0, 0},  {0, 1, 90},     {-1, 0, 180}, {0, -1, -90},
                 {1, 1, 45}, {-1, -1, -135}, {10, 1, 5},   {10, -1, -5}};
    for (const Case& c : cases) EXPECT_EQ(directionOf(engine::Vec2(c.dx, c.dy)), c.degrees) << c.dx << "," << c.dy;
}

TEST(FightSkillRules, TheKnobStaysOnItsCircle)
{
    const engine::Vec2 centre(50, 50);
    // A point inside the circle comes back unchanged, so exact equality holds.
    EXPECT_EQ(keepWithin(engine::Vec2(60, 50), centre, 30), engine::Vec2(60, 50));
    const engine::Vec2 pulled = keepWithin(engine::Vec2(150, 50), centre, 30);
    EXPECT_FLOAT_EQ(pulled.x, 80);
    EXPECT_FLOAT_EQ(pulled.y, 50);
    // The offset (-30, -40) is 50 long. Cut to 10 it becomes (-6, -8), which keeps its direction
    // and gives (44, 42).
    const engine::Vec2 diagonal = keepWithin(engine::Vec2(50 - 30, 50 - 40), centre, 10);
    EXPECT_NEAR(diagonal.x, 44, 1e-4);
    EXPECT_NEAR(diagonal.y, 42, 1e-4);
    // An offset of length 0 has no direction to scale along; the centre must come back, not a
    // division by zero.
    EXPECT_EQ(keepWithin(centre, centre, 0), centre);
}

TEST(FightSkillRules, ABulletTipShowsAtMostOnceInTwoSeconds)
{
    // The gap must be more than 2 whole seconds: 97 to 100 is due, 98 to 100 is not. A last time
    // of 0 gets no special treatment, as 2 after 0 is still too early.
    struct Case {
        int now, last;
        bool due;
    } cases[] = {{100, 0, true}, {100, 97, true}, {100, 98, false}, {100, 100, false}, {2, 0, false}, {3, 0, true}};
    for (const Case& c : cases) EXPECT_EQ(bulletTipDue(c.now, c.last), c.due) << c.now << " after " << c.last;
}

TEST(FightSkillRules, TheChargeFillsOverItsReachAndAPerdisOfZeroOrLessHasNoFill)
{
    QuorGameObjAppearType appear;
    appear.type = 4;
    appear.mindis = 100;
    appear.maxdis = 400;
    appear.perdis = 150;
    // The fill takes (400 - 100) / 150 = 2 s. After 1 s the reach is 100 + 150 = 250; after 5 s it
    // would be 850 and is held at maxdis.
    EXPECT_FLOAT_EQ(chargeSeconds(&appear), 2);
    EXPECT_FLOAT_EQ(chargeReach(&appear, 1), 250);
    EXPECT_FLOAT_EQ(chargeReach(&appear, 5), 400);
    // A perdis of 0 would divide by zero and a negative one would give a negative time, so both
    // count as no fill.
    for (int perdis : {0, -10}) {
        appear.perdis = perdis;
        EXPECT_EQ(chargeSeconds(&appear), 0) << perdis;
    }
    EXPECT_EQ(chargeSeconds(nullptr), 0);
    EXPECT_EQ(chargeReach(nullptr, 3), 0);
}

TEST(FightAimMath, TheIndicatorSitsAheadByAppearType)
{
    using namespace FightAimMath;
    // arrow half width 20, long 300, wide 100, distance 500.
    struct Case {
        // For a circle, type 1 is the arrow's half width, 2 adds half the long (20 + 150) and 3
        // half the wide (20 + 50). Other values such as 75 are the offset itself. A box adds half
        // its reach, here 500 / 2, to the same offset: 250 + 170 = 420 for type 2 and 250 - 30 =
        // 220 for -30.
        int indicate, type;
        float expected;
    } cases[] = {
        {INDICATE_CIRCLE, 0, 0},   {INDICATE_CIRCLE, 4, 0},  {INDICATE_CIRCLE, 1, 20},
        {INDICATE_CIRCLE, 2, 170}, {INDICATE_CIRCLE, 3, 70}, {INDICATE_CIRCLE, 75, 75},
        {INDICATE_BOX, 0, 250},    {INDICATE_BOX, 2, 420},   {INDICATE_BOX, -30, 220},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(indicatorOffset(c.indicate, c.type, 20, 300, 100, 500), c.expected)
            << "indicate " << c.indicate << " type " << c.type;
    // Integer halving of the box's reach: 301 gives 150.
    EXPECT_FLOAT_EQ(indicatorOffset(INDICATE_BOX, 0, 0, 301, 10, 0), 150);
    const engine::Vec2 up = ahead(engine::Vec2(10, 10), 100, 90);
    EXPECT_NEAR(up.x, 10, 1e-3);
    EXPECT_NEAR(up.y, 110, 1e-3);
}

TEST(FightAimMath, TheNearestEnemyWinsTiesGoToTheLaterAndNoneGivesTheFallback)
{
    using namespace FightAimMath;
    const engine::Vec2 me(100, 100);
    // With no enemies the third argument comes back as it is.
    EXPECT_EQ(nearestDirection(me, {}, 37), 37);
    // The nearer enemy, 50 points up, is listed second, so the whole list has to be searched.
    EXPECT_EQ(nearestDirection(me, {{100, 300}, {100, 150}}, 0), 90);
    EXPECT_EQ(nearestDirection(me, {{150, 100}, {50, 100}}, 0), 180) << "a tie goes to the later one";
    // The same tie in the other order gives the other direction, so the result depends on the
    // order of the list.
    EXPECT_EQ(nearestDirection(me, {{50, 100}, {150, 100}}, 0), 0);
    EXPECT_EQ(nearestDirection(me, {{100, 40}}, 0), -90);
}

}  // namespace
