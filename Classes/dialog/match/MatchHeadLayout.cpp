// The head-row layout of the matchmaking overlay.
#include "dialog/match/MatchHeadLayout.h"

// Centres each row on the middle of the row node, stepping from the row's left end. Two frames in
// a row 600 wide get x = 300 - 145 + 72.5 = 227.5 and then 372.5.
engine::Vec2 MatchHeadLayout::place(int index, int count, float rowWidth, float frameHeight)
{
    const float centre = rowWidth / 2;
    if (count <= 3)
        return engine::Vec2(centre - count * kOneRowStep / 2 + kOneRowStep / 2 + index * kOneRowStep,
                            -frameHeight / 2 - 10);
    if (index < 3) return engine::Vec2(centre - 195 + kTwoRowStep / 2 + index * kTwoRowStep, -frameHeight / 2);
    // With five frames, two go below, and index 3 becomes the first of them.
    const int below = count - 3, j = index - 3;
    return engine::Vec2(centre - below * kTwoRowStep / 2 + kTwoRowStep / 2 + j * kTwoRowStep,
                        -3 * frameHeight / 2 - 40);
}
