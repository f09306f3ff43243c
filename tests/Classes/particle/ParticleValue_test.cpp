// Sampling of the particle values: curves, gradients and random ranges.
#include "engine/base/Random.h"
#include "particle/GradientColorValue.h"
#include "particle/RangedNumericValue.h"
#include "particle/ScaledNumericValue.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Checks how curves, gradients and random ranges are sampled, and that copies share no lists.
// curve() and gradient() build active values by appending points and values in argument order
// without comparing their lengths, which lets the case table hold empty and uneven lists. Each
// table row samples one curve and one gradient at the same percent. The later tests cover the
// inactive flag, the open and closed ends of random ranges, and copying and assignment.
ScaledNumericValue curve(std::initializer_list<float> timeline, std::initializer_list<float> scaling)
{
    ScaledNumericValue v;
    v.setActive(true);
    for (float t : timeline) v.addTimeline(t);
    for (float s : scaling) v.addScaling(s);
    return v;
}

GradientColorValue gradient(std::initializer_list<float> timeline, std::initializer_list<engine::Color4F> colors)
{
    GradientColorValue v;
    v.setActive(true);
    for (float t : timeline) v.addTimeline(t);
    for (const engine::Color4F& c : colors) v.addColor(c);
    return v;
}

}  // namespace

TEST(ParticleValueTest, ScaleAndColorSampling)
{
    // The alphas differ from 1 to tell the two kinds of result apart: a colour mixed inside a
    // segment is expected with alpha 1, a stored colour returned as it is keeps 0.5 or 0.25.
    const engine::Color4F red(1, 0, 0, 0.5f), blue(0, 0, 1, 0.25f);
    struct Case {
        const char* what;
        ScaledNumericValue value;
        GradientColorValue colors;
        float percent;
        float scale;
        engine::Color4F color;
    } cases[] = {
        {"inside the first segment",
         curve({0, 0.5f, 1}, {1, 0, 1}),
         gradient({0, 1}, {red, blue}),
         0.25f,
         0.5f,
         {0.75f, 0, 0.25f, 1}},
        {"a point equal to percent starts the next segment",
         curve({0, 0.5f, 1}, {1, 0, 1}),
         gradient({0, 0.5f, 1}, {red, blue, red}),
         0.5f,
         0.0f,
         {0, 0, 1, 1}},
        {"the last point gives the last value as stored", curve({0, 0.5f, 1}, {1, 0, 1}), gradient({0, 1}, {red, blue}),
         1.0f, 1.0f, blue},
        {"past the end", curve({0, 0.5f, 1}, {1, 0, 1}), gradient({0, 1}, {red, blue}), 1.5f, 1.0f, blue},
        {"before the first point extrapolates",
         curve({0, 1}, {0, 1}),
         gradient({0, 1}, {red, blue}),
         -0.5f,
         -0.5f,
         {1.5f, 0, -0.5f, 1}},
        {"midway", curve({0, 1}, {2, 4}), gradient({0, 1}, {red, blue}), 0.5f, 3.0f, {0.5f, 0, 0.5f, 1}},
        {"a single point", curve({0}, {7}), gradient({0}, {red}), 0.9f, 7.0f, red},
        {"no points", curve({}, {}), gradient({}, {}), 0.5f, 0.0f, {0, 0, 0, 0}},
        {"equal points do not divide by zero",
         curve({0.8f, 0.8f}, {3, 5}),
         gradient({0.8f, 0.8f}, {red, blue}),
         0.1f,
         3.0f,
         {1, 0, 0, 1}},
        {"fewer values than points stay in the lists", curve({0, 0.5f, 1}, {2}), gradient({0, 0.5f, 1}, {red}), 0.7f,
         2.0f, red},
    };
    // In the first row 0.25 is halfway through the segment from 0 to 0.5, so the scale falls from
    // 1 to 0.5, while the gradient's segment runs from 0 to 1 and gives three quarters red, one
    // quarter blue. At -0.5 the first segment is extended without clamping, hence red 1.5 and blue
    // -0.5.
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(c.value.getScale(c.percent), c.scale) << c.what;
        engine::Color4F got = c.colors.getColor(c.percent);
        EXPECT_FLOAT_EQ(got.r, c.color.r) << c.what;
        EXPECT_FLOAT_EQ(got.g, c.color.g) << c.what;
        EXPECT_FLOAT_EQ(got.b, c.color.b) << c.what;
        EXPECT_FLOAT_EQ(got.a, c.color.a) << c.what;
        // A NaN already fails the comparison of r above; this line names the cause, such as
        // dividing by the zero length between two equal points.
        EXPECT_FALSE(std::isnan(got.r)) << c.what;
    }
}

TEST(ParticleValueTest, InactiveValuesSampleZero)
{
    ScaledNumericValue v = curve({0, 1}, {5, 5});
    v.setActive(false);
    v.setAlwaysActive(true);
    // The curve looks at its own flag, as loading sets it for always-active values.
    EXPECT_TRUE(v.isActive());
    // Both points hold 5, so a 0 can come only from the cleared flag, even though isActive() is
    // true here.
    EXPECT_EQ(v.getScale(0.5f), 0.0f);
    GradientColorValue g = gradient({0}, {engine::Color4F(1, 1, 1, 1)});
    g.setActive(false);
    // Alpha is 0 as well, the same result as for a gradient without points.
    EXPECT_EQ(g.getColor(0.0f), engine::Color4F(0, 0, 0, 0));
}

TEST(ParticleValueTest, RandomRanges)
{
    // A fixed seed makes the 200 draws below the same on each run.
    engine::seedRandom(7);
    RangedNumericValue fixed;
    fixed.setLow(5, 5);
    RangedNumericValue down;
    // The bounds are given in falling order and must be used that way, not swapped.
    down.setLow(10, 0);
    ScaledNumericValue high;
    high.setHigh(-2, 2);
    for (int i = 0; i < 200; ++i) {
        EXPECT_EQ(fixed.newLowValue(), 5.0f);
        float d = down.newLowValue();
        EXPECT_LE(d, 10.0f);
        // The second bound is the open end in either direction: 10 may be drawn here but 0 may
        // not, just as -2 may be drawn below but 2 may not. That fits first + (second - first) * r
        // with r from 0 up to but not including 1.
        EXPECT_GT(d, 0.0f);
        float h = high.newHighValue();
        EXPECT_GE(h, -2.0f);
        EXPECT_LT(h, 2.0f);
    }
}

TEST(ParticleValueTest, CopiesAreIndependent)
{
    ScaledNumericValue a = curve({0, 1}, {1, 2});
    a.setRelative(true);
    ScaledNumericValue b = a;
    // Grows the copy alone; if the two shared their lists, a would show three points as well.
    b.addTimeline(2);
    b.addScaling(3);
    EXPECT_EQ(a.getTimeline().size(), 2u);
    EXPECT_EQ(b.getTimeline().size(), 3u);
    EXPECT_TRUE(b.isRelative());
    // Going through a reference assigns b to itself without the compiler's warning about
    // self-assignment.
    const ScaledNumericValue& self = b;
    b = self;
    // An assignment that cleared its own lists before copying would leave nothing here.
    EXPECT_EQ(b.getScaling().size(), 3u);
    a = b;
    // Assignment replaces the old lists; appending to them would give five values instead of
    // three.
    EXPECT_EQ(a.getScaling().size(), 3u);
}
