// The result dialog's star plan: the times of the star sounds, the new grade and the continue button.
#include "fight/FightStarPlan.h"

#include <gtest/gtest.h>

namespace {

using namespace FightStarPlan;

TEST(FightStarPlanTest, SoundsNewGradeAndButtonTimes)
{
    struct Case {
        const char* name;
        Grade before, after;
        int perGrade, perStar, curGrade, curStar;
        std::vector<float> won, lost;
        float newGradeAt, buttonsAt;
    };
    const Grade three{1, 3}, one{1, 1}, five{1, 5}, counted{COUNT_GRADE_TYPE, 0};
    const Case cases[] = {
        {"unchanged", three, three, 2, 2, 2, 2, {}, {}, -1, 0},
        // 2 of 3 lit: the third lights at 1 s and ends at 1.5 s; the new grade's one star at 1 s more.
        {"promotion", three, one, 2, 2, 3, 1, {1.0f, 2.5f}, {}, 1.5f, 2.8f},
        {"promotion from a full row", three, one, 2, 3, 3, 0, {}, {}, 1.0f, 2.0f},
        // Both old stars fade at 1 s and 1.5 s; then five lit, the one at index 4 fades.
        {"demotion", three, five, 3, 2, 2, 4, {}, {1.0f, 1.5f, 3.0f}, 2.0f, 3.5f},
        {"demotion from no stars", three, five, 3, 0, 2, 5, {}, {}, 1.0f, 2.0f},
        {"up within a grade", five, five, 4, 1, 4, 3, {1.0f, 1.5f}, {}, -1, 2.0f},
        {"down within a grade", five, five, 4, 3, 4, 1, {}, {1.0f, 1.5f}, -1, 2.0f},
        // Counts beyond the slots are clamped: the last real slot continues.
        {"stars beyond the slots", three, three, 2, 1, 2, 9, {1.0f, 1.5f}, {}, -1, 2.0f},
        {"old counted grade", counted, one, 6, 12, 7, 1, {1.5f}, {}, 0.5f, 1.8f},
        {"new counted grade", three, counted, 2, 3, 6, 4, {}, {}, 1.0f, 1.3f},
        {"same counted grade", counted, counted, 6, 4, 6, 5, {}, {}, -1, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Timeline t = timeline(c.before, c.after, c.perGrade, c.perStar, c.curGrade, c.curStar);
        ASSERT_EQ(t.wonAt.size(), c.won.size());
        for (size_t i = 0; i < c.won.size(); ++i) EXPECT_FLOAT_EQ(t.wonAt[i], c.won[i]);
        ASSERT_EQ(t.lostAt.size(), c.lost.size());
        for (size_t i = 0; i < c.lost.size(); ++i) EXPECT_FLOAT_EQ(t.lostAt[i], c.lost[i]);
        EXPECT_FLOAT_EQ(t.newGradeAt, c.newGradeAt);
        EXPECT_FLOAT_EQ(t.buttonsAt, c.buttonsAt);
    }
}

TEST(FightStarPlanTest, RowsLightTheRightSlots)
{
    // Down within a grade, 3 -> 1: slots 2 and 1 go out, in that order.
    const Phase down = oldRow({1, 5}, 4, 3, 4, 1);
    ASSERT_EQ(down.steps.size(), 2u);
    EXPECT_EQ(down.lit, 3);
    EXPECT_EQ(down.steps[0].slot, 2);
    EXPECT_EQ(down.steps[1].slot, 1);
    // A demotion's new row starts all lit.
    const Phase fresh = newRow({1, 5}, true, 4);
    EXPECT_EQ(fresh.lit, 5);
    ASSERT_EQ(fresh.steps.size(), 1u);
    EXPECT_EQ(fresh.steps[0].slot, 4);
    EXPECT_FALSE(fresh.steps[0].won);
}

}  // namespace
