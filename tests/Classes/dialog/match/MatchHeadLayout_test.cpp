// The matchmaking overlay's head row: one row of up to three, then three on top and the rest below.
#include "dialog/match/MatchHeadLayout.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Compares the frame positions and the scale rule of MatchHeadLayout with a table of hand-worked
// values for one to six frames in a single fixed size.
TEST(MatchHeadLayout, PlacesOneToSixFrames)
{
    const float W = 590, h = 110;
    struct Case {
        int count;
        std::vector<engine::Vec2> places;
    };
    // A row is centred on x 295, half of W, by its own count. Neighbours stand 145 apart up to
    // three frames and 130 apart from four, so the two lower frames of five sit at 295 - 65 and
    // 295 + 65.
    const Case cases[] = {
        {1, {{295, -65}}},
        {2, {{222.5f, -65}, {367.5f, -65}}},
        {3, {{150, -65}, {295, -65}, {440, -65}}},
        {4, {{165, -55}, {295, -55}, {425, -55}, {295, -205}}},
        {5, {{165, -55}, {295, -55}, {425, -55}, {230, -205}, {360, -205}}},
        {6, {{165, -55}, {295, -55}, {425, -55}, {165, -205}, {295, -205}, {425, -205}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        for (int i = 0; i < c.count; ++i) {
            const engine::Vec2 at = MatchHeadLayout::place(i, c.count, W, h);
            EXPECT_FLOAT_EQ(at.x, c.places[static_cast<size_t>(i)].x) << "frame " << i;
            EXPECT_FLOAT_EQ(at.y, c.places[static_cast<size_t>(i)].y) << "frame " << i;
        }
        EXPECT_EQ(MatchHeadLayout::resetsScale(c.count), c.count <= 3);
    }
}

}  // namespace
