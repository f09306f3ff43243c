/*
 * Draws 1000 floats twice from one seed and checks that both runs match, stay in range and spread
 * out.
 */
#include "engine/base/Random.h"

#include <gtest/gtest.h>

#include <vector>

TEST(Random, SeededSequencesRepeatAndStayInTheHalfOpenUnitRange)
{
    engine::seedRandom(1234);
    std::vector<float> first;
    for (int i = 0; i < 1000; ++i) first.push_back(engine::random01());
    engine::seedRandom(1234);
    int buckets[10] = {};
    for (int i = 0; i < 1000; ++i) {
        float r = engine::random01();
        EXPECT_EQ(r, first[static_cast<size_t>(i)]);
        // Fatal checks, since a value outside the range would index past buckets.
        ASSERT_GE(r, 0.0f);
        ASSERT_LT(r, 1.0f);
        ++buckets[static_cast<int>(r * 10)];
    }
    // Roughly uniform: every tenth of the range is hit.
    for (int b : buckets) EXPECT_GT(b, 50);
}
