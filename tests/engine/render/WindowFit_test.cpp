/*
 * Checks, from a table of wanted sizes and available areas, that fitting a window shrinks it by
 * one factor for both sides.
 */
#include "engine/render/WindowFit.h"

#include <gtest/gtest.h>

using engine::Size;

TEST(WindowFit, ALargerWindowShrinksToTheAreaKeepingItsShape)
{
    struct Case {
        Size wanted, area, got;
    };
    // The smaller of the two ratios is the factor, and fractions are cut off. For 2668 x 1500 in
    // 1920 x 1050 the ratios are about 0.72 and 0.7, so the width becomes 2668 * 0.7 = 1867.6,
    // giving 1867.
    const Case cases[] = {
        {{1334, 750}, {1920, 1050}, {1334, 750}},                                       // fits: unchanged
        {{1920, 1050}, {1920, 1050}, {1920, 1050}},                                     // exactly
        {{2668, 1500}, {1920, 1050}, {1867, 1050}},                                     // too tall: the height decides
        {{4000, 1000}, {1920, 1050}, {1920, 480}},                                      // too wide: the width decides
        {{3000, 3000}, {1280, 720}, {720, 720}},    {{5000, 1}, {100, 100}, {100, 1}},  // never below one pixel
        {{1334, 750}, {0, 0}, {1334, 750}},                                             // area unknown: unchanged
    };
    for (const Case& c : cases) {
        Size got = engine::fitWindowInside(c.wanted, c.area);
        EXPECT_EQ(got, c.got) << c.wanted.width << " x " << c.wanted.height << " in " << c.area.width << " x "
                              << c.area.height << " gave " << got.width << " x " << got.height;
    }
}
