// The fighter's pure rules: the dead-reckoning step with sliding, the health bar's fill, numbers and
// ticks, visibility levels, status bits, buffs and move-skill timings.
#include <gtest/gtest.h>

#include "fight/FightMemberMath.h"

#include <cmath>

namespace {

using engine::Rect;
using engine::Vec2;
namespace M = FightMemberMath;

// x 100..300, y 100..200.
const Rect kBuilding(100, 100, 200, 100);

// Each case takes one step of 300 * 0.1 = 30 points and says which parts of it survive. A blocked
// axis drops to 0 while the other keeps its full length, which is what makes the fighter slide.
// The fighter has some reach of its own: going 315 from (200, 230) lowers y only to about 209,
// above the roof at 200, and is blocked already.
TEST(FightMemberMath, TheStepSlidesAlongBuildingsAndKeepsWhatMovesAway)
{
    struct Case {
        const char* what;
        Vec2 from;
        float direction;
        // True if this part of the step equals that of the free step, false if the building
        // cancels it.
        bool keepsX;
        bool keepsY;
    };
    const Case cases[] = {
        {"straight down onto the roof", {200, 230}, 270, true, false},
        {"down-right onto the roof slides right", {200, 230}, 315, true, false},
        {"up from the roof goes on", {200, 230}, 90, true, true},
        {"up-right against the left wall keeps going up", {70, 150}, 45, false, true},
        {"left away from the left wall goes on", {70, 150}, 180, true, true},
        {"up onto the floor from below", {200, 70}, 90, true, false},
        {"left into the right wall", {330, 150}, 180, false, true},
        {"down-right past the top-left corner slides along the roof", {80, 220}, 315, true, false},
    };
    for (const Case& c : cases) {
        // Turns degrees into radians. The free step is worked out here on its own, so that
        // slideStep is compared with plain trigonometry: at 315 it is about (21.2, -21.2).
        const float a = c.direction * 0.0174533f;
        const Vec2 free(30 * std::cos(a), 30 * std::sin(a));
        const Vec2 step = M::slideStep(c.from, c.direction, 300, 0.1f, {kBuilding});
        // A tolerance is needed because cosine and sine of rounded radians do not come out as
        // exactly 0 at right angles.
        EXPECT_NEAR(step.x, c.keepsX ? free.x : 0, 1e-3) << c.what;
        EXPECT_NEAR(step.y, c.keepsY ? free.y : 0, 1e-3) << c.what;
    }
}

TEST(FightMemberMath, WithoutBuildingsTheStepIsSpeedTimesTimeAlongTheDirection)
{
    // With latency on, a millisecond comes off the frame time, so the step is about 4.7 points.
    // With it off, the last check gets the full 300 / 60 = 5.
    const Vec2 step = M::slideStep(Vec2(500, 500), 0, 300, M::stepSeconds(1.0f / 60, true), {});
    EXPECT_NEAR(step.x, 300 * (1.0f / 60 - 0.001f), 1e-4);
    EXPECT_NEAR(step.y, 0, 1e-4);
    EXPECT_NEAR(M::slideStep(Vec2(500, 500), 90, 300, M::stepSeconds(1.0f / 60, false), {}).y, 5, 1e-4);
}

TEST(FightMemberMath, StepTimeNeverRunsBackwards)
{
    struct Case {
        float dt;
        bool latency;
        float seconds;
    };
    // Taking 0.001 from 0.0005 would give a negative time and move the fighter backwards, so the
    // result stops at 0. A negative frame time ends at 0 as well, even without latency.
    const Case cases[] = {
        {0.016f, true, 0.015f}, {0.016f, false, 0.016f}, {0.0005f, true, 0}, {0, true, 0}, {-0.01f, false, 0}};
    for (const Case& c : cases) EXPECT_NEAR(M::stepSeconds(c.dt, c.latency), c.seconds, 1e-6) << c.dt;
    EXPECT_EQ(M::slideStep(Vec2(500, 500), 0, 300, M::stepSeconds(0.0005f, true), {}), Vec2(0, 0));
}

TEST(FightMemberMath, FillAndNumbers)
{
    struct Fill {
        int hp, max;
        float percent;
    };
    // The fill is kept between 0 and 100: -20 gives 0 and 900 of 500 gives 100. A maximum of 0 or
    // less gives an empty bar, so it never serves as a divisor.
    const Fill fills[] = {{500, 500, 100}, {250, 500, 50}, {-20, 500, 0}, {900, 500, 100}, {100, 0, 0}, {0, -5, 0}};
    for (const Fill& f : fills) EXPECT_FLOAT_EQ(M::hpFill(f.hp, f.max), f.percent) << f.hp << "/" << f.max;

    struct Number {
        int delta;
        bool local;
        bool shown;
    };
    // A loss shows for anyone, a gain only for the local fighter, and a change of 0 for nobody.
    const Number numbers[] = {{-50, false, true},  {-50, true, true}, {100, true, true},
                              {100, false, false}, {0, true, false},  {0, false, false}};
    for (const Number& n : numbers) EXPECT_EQ(M::showsJumpNumber(n.delta, n.local), n.shown) << n.delta << n.local;
}

TEST(FightMemberMath, TicksCutTheBarInto350HpSegments)
{
    struct Case {
        int max;
        std::vector<float> xs;
    };
    // The segments are equal parts of the bar, with the count rounded up: 1000 / 350 gives 3 parts
    // of 80 / 3, not parts of 28. For the same reason 351 already makes two halves with a tick at
    // 40, while 350 is one part without a tick.
    const Case cases[] = {
        {350, {}}, {700, {40}}, {1000, {80.0f / 3, 160.0f / 3}}, {0, {}}, {-350, {}}, {351, {40}},
    };
    for (const Case& c : cases) {
        const std::vector<float> xs = M::tickPositions(c.max, 80, 0);
        // Asserted, because the loop below reads both lists by the same index.
        ASSERT_EQ(xs.size(), c.xs.size()) << c.max;
        for (size_t i = 0; i < xs.size(); ++i) EXPECT_NEAR(xs[i], c.xs[i], 1e-3) << c.max;
    }
    // The middle tick of a bar 80 wide is at 40, and half of the tick width 4 moves it to 42.
    EXPECT_NEAR(M::tickPositions(700, 80, 4).front(), 42, 1e-4) << "a tick sits half its width right";
}

TEST(FightMemberMath, VisibilityLevels)
{
    EXPECT_EQ(M::opacityOf(0), 0);
    EXPECT_EQ(M::opacityOf(1), 150);
    EXPECT_EQ(M::opacityOf(2), 255);
    // The level is overridden only while the move skill runs; the same sprite keeps level 2
    // outside it, and sprite 1001 keeps its level during one.
    EXPECT_EQ(M::effectiveTranslucent(2, 1014, true), 0) << "sprite 1014 vanishes in a move skill";
    EXPECT_EQ(M::effectiveTranslucent(2, 1014, false), 2);
    EXPECT_EQ(M::effectiveTranslucent(1, 1001, true), 1);
}

TEST(FightMemberMath, StatusBitsGiveTheirChildTagAndHold)
{
    struct Case {
        int bit;
        int tag;
        bool holds;
    };
    // The order of the rows counts: the table is compared entry by entry, so moving or inserting a
    // status there needs the same change here.
    const Case cases[] = {{0x10, 300001, false},   {0x1, 300006, true},     {0x2, 300003, true},
                          {0x40, 300004, true},    {0x80, 300005, false},   {0x200, 300007, true},
                          {0x400, 300008, false},  {0x1000, 300009, false}, {0x4000, 300010, false},
                          {0x8000, 300011, false}, {0x10000, 300012, false}};
    const auto& table = M::statusEffects();
    ASSERT_EQ(table.size(), std::size(cases));
    for (size_t i = 0; i < table.size(); ++i) {
        EXPECT_EQ(table[i].bit, cases[i].bit) << "applied in order";
        EXPECT_EQ(table[i].tag, cases[i].tag) << cases[i].bit;
        EXPECT_EQ(M::isHeld(cases[i].bit), cases[i].holds) << cases[i].bit;
    }
    // 0x8 holds although it has no row in the table above, so holding cannot be read from the
    // table alone.
    EXPECT_TRUE(M::isHeld(0x8)) << "death holds";
    // One holding bit is enough: 0x2 holds even next to 0x400, which does not hold by itself.
    EXPECT_TRUE(M::isHeld(0x400 | 0x2));
    EXPECT_FALSE(M::isHeld(0x400 | 0x100));
}

TEST(FightMemberMath, BuffsActivateWhenEveryBitIsSetAndSitByPositionType)
{
    // A buff of several bits needs them all: 0x6 is covered by 0x7 and by 0x6, but 0x4 lacks the
    // bit 0x2.
    EXPECT_TRUE(M::isBuffActive(0x6, 0x7));
    EXPECT_TRUE(M::isBuffActive(0x6, 0x6));
    EXPECT_FALSE(M::isBuffActive(0x6, 0x4));
    EXPECT_FALSE(M::isBuffActive(0x6, 0));

    struct Case {
        int type;
        float direction;
        Vec2 at;
    };
    const float r = 40;
    // With radius 40, type 1 sits 30 above the edge at 70, and types 2 and 3 on the edge below and
    // to the right. Type 4 stays behind the fighter: at (-40, 0) when it faces 0 and at (0, -40)
    // when it faces 90. Types 0, 5 and 9 sit at the centre.
    const Case cases[] = {{1, 0, {0, 70}},   {2, 0, {0, -40}}, {3, 0, {40, 0}}, {4, 0, {-40, 0}},
                          {4, 90, {0, -40}}, {5, 90, {0, 0}},  {0, 0, {0, 0}},  {9, 45, {0, 0}}};
    for (const Case& c : cases) {
        const Vec2 at = M::buffOffset(c.type, r, c.direction);
        EXPECT_NEAR(at.x, c.at.x, 1e-3) << c.type << " at " << c.direction;
        EXPECT_NEAR(at.y, c.at.y, 1e-3) << c.type << " at " << c.direction;
    }
    EXPECT_TRUE(M::followsDirection(4));
    // Type 5 turns with the fighter although its offset is zero.
    EXPECT_TRUE(M::followsDirection(5));
    EXPECT_FALSE(M::followsDirection(1));
}

TEST(FightMemberMath, MoveSkillTimings)
{
    struct Case {
        const char* what;
        float distance;
        int actionMs, maxMove;
        float extra;
        M::MoveTiming timing;
    };
    // The move takes distance / reach * action time: 200 / 400 * 0.5 = 0.25 s, which leaves 0.25 s
    // after it. At 800 it takes 1 s and the rest is 0, not negative, while the phase stays at 0.5.
    // The extra wait is added to the phase: 0.75 + 0.5 = 1.25. A reach of 0 or less makes the move
    // instant and leaves the whole phase as rest.
    const Case cases[] = {
        {"a dash of 200 at 400 per 0.5 s", 200, 500, 400, 0, {0, 0.25f, 0.25f, 0.5f}},
        {"the long dash waits 0.75 s more", 200, 500, 400, 0.75f, {0.75f, 0.25f, 0.25f, 1.25f}},
        {"beyond its reach it runs past the phase", 800, 500, 400, 0, {0, 1.0f, 0, 0.5f}},
        {"no reach jumps", 200, 500, 0, 0, {0, 0, 0.5f, 0.5f}},
        {"no time jumps", 200, 0, 400, 0, {0, 0, 0, 0}},
        {"a negative time is no time", 200, -300, 400, 0, {0, 0, 0, 0}},
        {"a negative reach jumps", 200, 500, -400, 0, {0, 0, 0.5f, 0.5f}},
    };
    for (const Case& c : cases) {
        const M::MoveTiming t = M::moveTiming(c.distance, c.actionMs, c.maxMove, c.extra);
        EXPECT_NEAR(t.extra, c.timing.extra, 1e-5) << c.what;
        EXPECT_NEAR(t.move, c.timing.move, 1e-5) << c.what;
        EXPECT_NEAR(t.after, c.timing.after, 1e-5) << c.what;
        EXPECT_NEAR(t.phase, c.timing.phase, 1e-5) << c.what;
    }
    EXPECT_EQ(M::waitSeconds(-100), 0);
    // These sit on the limits: two characters are no particle name but three are, and the bare
    // word "sound" is no sound name while one more character makes it one.
    EXPECT_FALSE(M::isParticleName("ab"));
    EXPECT_TRUE(M::isParticleName("abc"));
    EXPECT_FALSE(M::isSoundName("sound"));
    EXPECT_TRUE(M::isSoundName("sound1"));
}

}  // namespace
