/*
 * Checks the oriented box overlap test, which projects two boxes on their edge normals and looks
 * for an axis where the projections leave a gap. Small builders make plain and turned boxes, a
 * table runs pairs of them in both directions, and further tests look at the axes and projections
 * directly. The vector helpers beneath are checked last, on results that can be worked out by
 * hand.
 */
#include "core/CustomOBB.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Corners go in order around the outline, because neighbouring corners form the edges whose
// normals become the axes.
CustomOBB box(VECTOR2 a, VECTOR2 b, VECTOR2 c, VECTOR2 d)
{
    CustomOBB obb;
    obb.setVertex(0, a);
    obb.setVertex(1, b);
    obb.setVertex(2, c);
    obb.setVertex(3, d);
    return obb;
}

// An axis-aligned w x h box with its lower left corner at (x, y).
CustomOBB rect(float x, float y, float w, float h)
{
    return box({x, y}, {x + w, y}, {x + w, y + h}, {x, y + h});
}

// A square of half-size `half` around (cx, cy), turned by `degrees`.
CustomOBB turned(float cx, float cy, float half, float degrees)
{
    const float r = degrees * 3.14159265f / 180.0f;
    const float c = std::cos(r), s = std::sin(r);
    CustomOBB obb;
    const float corners[4][2] = {{-half, -half}, {half, -half}, {half, half}, {-half, half}};
    for (int i = 0; i < 4; ++i) {
        const float x = corners[i][0], y = corners[i][1];
        // Rotates the corner about the origin, then moves it to the centre. With half 1 and 45
        // degrees, corner (-1, -1) lands at about (0, -1.414), so the square becomes a diamond.
        obb.setVertex(i, cx + x * c - y * s, cy + x * s + y * c);
    }
    return obb;
}

}  // namespace

// Touching counts as a collision. The diamond's upper right edge is the line x + y = 1.414, while
// the nearest corner of the square at (1, 1) has the sum 2, so they are apart. Its right tip at x
// = 1.414 does pass the left side of the square starting at x = 1.3.
TEST(CustomOBB, OverlapTable)
{
    const struct {
        const char* name;
        CustomOBB a;
        CustomOBB b;
        bool collide;
    } cases[] = {
        {"overlapping squares", rect(0, 0, 1, 1), rect(0.5f, 0.5f, 1, 1), true},
        {"sharing one edge", rect(0, 0, 1, 1), rect(1, 0, 1, 1), true},
        {"sharing one corner", rect(0, 0, 1, 1), rect(1, 1, 1, 1), true},
        {"apart along x", rect(0, 0, 1, 1), rect(1.01f, 0, 1, 1), false},
        {"apart along y", rect(0, 0, 1, 1), rect(0, -2, 1, 1), false},
        {"one inside the other", rect(0, 0, 10, 10), rect(4, 4, 1, 1), true},
        // The corners' bounding boxes overlap, but a diamond's edge separates them.
        {"diamond near a corner, apart", turned(0, 0, 1, 45), rect(1.0f, 1.0f, 1, 1), false},
        {"diamond reaching into a square", turned(0, 0, 1, 45), rect(1.3f, -0.5f, 1, 1), true},
        {"two turned boxes apart", turned(0, 0, 1, 30), turned(3, 0, 1, 60), false},
        {"two turned boxes crossing", turned(0, 0, 1, 30), turned(1.8f, 0, 1, 60), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Asked both ways, so an answer that depended on which box is the caller would show.
        EXPECT_EQ(c.a.isCollidWithOBB(&c.b), c.collide);
        EXPECT_EQ(c.b.isCollidWithOBB(&c.a), c.collide);
    }
}

TEST(CustomOBB, AZeroLengthEdgeGivesAnAxisThatNeverSeparates)
{
    // Corners 0 and 1 coincide: the first axis is not a number, the other axes still decide.
    const CustomOBB degenerate = box({0, 0}, {0, 0}, {1, 1}, {0, 1});
    VECTOR2 axes[4];
    degenerate.getAxies(axes);
    EXPECT_TRUE(std::isnan(axes[0].x) && std::isnan(axes[0].y));
    const Projection nan = degenerate.getProjection(axes[0]);
    const Projection any(5.0f, 6.0f);
    // Comparisons with a NaN are false, so overlap() has to look for a proven gap. A test for
    // proven contact would turn this axis into a false separation.
    EXPECT_TRUE(nan.overlap(&any));
    EXPECT_TRUE(any.overlap(&nan));

    const CustomOBB near = rect(0.5f, 0.5f, 1, 1);
    const CustomOBB far = rect(5, 5, 1, 1);
    EXPECT_TRUE(degenerate.isCollidWithOBB(&near));
    // The remaining axes still separate a box that is really away, so the bad axis does not make
    // everything collide.
    EXPECT_FALSE(degenerate.isCollidWithOBB(&far));
}

TEST(CustomOBB, AxesAreUnitEdgeNormalsAndProjectionsSpanTheCorners)
{
    const CustomOBB r = rect(0, 0, 2, 1);
    VECTOR2 axes[4];
    r.getAxies(axes);
    // Edge 0 runs from (0,0) to (2,0): corner 0 minus corner 1 is (-2, 0), its normal (0, -1).
    EXPECT_FLOAT_EQ(axes[0].x, 0.0f);
    EXPECT_FLOAT_EQ(axes[0].y, -1.0f);
    for (const VECTOR2& axis : axes) EXPECT_FLOAT_EQ(Vec2Length(axis), 1.0f);
    // Along x the corners of the 2 x 1 box project to 0, 2, 2 and 0, giving the range 0 to 2.
    const Projection p = r.getProjection(MAKE_VECTOR2(1, 0));
    EXPECT_FLOAT_EQ(p.getMin(), 0.0f);
    EXPECT_FLOAT_EQ(p.getMax(), 2.0f);
}

TEST(CustomVector, CrossProductsAndNormalisation)
{
    VECTOR3 z;
    Vec3Cross(z, MAKE_VECTOR3(1, 0, 0), MAKE_VECTOR3(0, 1, 0));
    EXPECT_FLOAT_EQ(z.z, 1.0f);
    VECTOR4 w;
    Vec4Cross(w, MAKE_VECTOR4(0, 1, 0, 1), MAKE_VECTOR4(0, 0, 1, 1));
    EXPECT_FLOAT_EQ(w.x, 1.0f);
    // The fourth component comes out 0 although both inputs carry 1: the result is a direction,
    // not a point.
    EXPECT_FLOAT_EQ(w.w, 0.0f);
    VECTOR2 v = MAKE_VECTOR2(3, 4);
    // Input and output are the same vector, so the length has to be taken before either component
    // is overwritten. For (3, 4) it is 5, giving 0.6 and 0.8.
    Vec2Normalize(v, v);
    EXPECT_FLOAT_EQ(v.x, 0.6f);
    EXPECT_FLOAT_EQ(v.y, 0.8f);
}
