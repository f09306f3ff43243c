/*
 * Checks, without drawing, how a plist entry is read into a frame and whether a frame's rect fits
 * inside a sheet of a given size.
 */
#include "engine/render/SpriteSheetFrame.h"

#include <gtest/gtest.h>

using engine::SpriteSheetFrame;
using engine::Value;
using engine::ValueMap;

TEST(SpriteSheetFrame, FramesWithNumbersThatAreNotFiniteOrSizesBelowZeroAreRefused)
{
    struct Case {
        const char* frame;
        const char* offset;
        bool read;
    };
    // Only the first case is valid. 1e40 is an ordinary number in the text but exceeds the float
    // range, so it counts as not finite.
    const Case cases[] = {
        {"{{2,3},{10,20}}", "{1,-1}", true},    {"{{-nan,3},{10,20}}", "{0,0}", false},
        {"{{2,3},{10,+inf}}", "{0,0}", false},  {"{{1e40,3},{10,20}}", "{0,0}", false},
        {"{{2,3},{10,20}}", "{-nan,0}", false}, {"{{2,3},{-1,20}}", "{0,0}", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame + std::string(" ") + c.offset);
        ValueMap entry{{"frame", Value(c.frame)}, {"offset", Value(c.offset)}, {"sourceSize", Value("{10,20}")}};
        SpriteSheetFrame frame;
        EXPECT_EQ(engine::readSpriteSheetFrame(entry, 2, &frame), c.read);
    }
}

TEST(SpriteSheetFrame, ARotatedFrameTakesItsHeightAcrossTheSheet)
{
    SpriteSheetFrame frame;
    frame.rect = engine::Rect(10, 0, 30, 5);
    EXPECT_TRUE(engine::spriteSheetFrameFits(frame, 40, 5));
    frame.rotated = true;
    // Turned, the frame is 5 wide and 30 high, reaching (15,30): too tall for 40 x 5, an exact fit
    // for 15 x 30.
    EXPECT_FALSE(engine::spriteSheetFrameFits(frame, 40, 5));
    EXPECT_TRUE(engine::spriteSheetFrameFits(frame, 15, 30));
    frame.rect.origin.x = -1;
    EXPECT_FALSE(engine::spriteSheetFrameFits(frame, 100, 100));
}
