#include "data/GameRecordIndex.h"

#include <gtest/gtest.h>

namespace {

struct Row {
    int id = 0;
    int serial = 0;
};

}  // namespace

TEST(GameRecordIndex, FindsWhatTheListsFirstMatchFindsForEveryKeyPattern)
{
    // Sequential ids, ids sharing their low bits, negative and zero ids, and far more rows than the
    // room made up front (so the table grows while rows are added).
    const struct {
        const char* name;
        int first, step, count, room;
    } cases[] = {
        {"sequential", 1, 1, 1000, 1000},
        {"multiples of 4096", 0, 4096, 500, 0},
        {"negative", -5000, 7, 800, 10},
        {"one row", 42, 1, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameRecordList<Row> list;
        for (int i = 0; i < c.count / 2; ++i) *list.emplace() = Row{c.first + i * c.step, i};
        // A duplicate already in the list: the first one is the one found.
        if (c.count > 1) *list.emplace() = Row{c.first, -1};
        GameRecordIndex<Row> index(
            list, [](const Row& r) { return r.id; }, c.room);
        for (int i = c.count / 2; i < c.count; ++i) {
            const int id = c.first + i * c.step;
            ASSERT_EQ(index.find(id), nullptr);
            Row* added = list.emplace();
            *added = Row{id, i};
            index.add(id, added);
            // A later row with a key already held does not replace the first.
            Row* again = list.emplace();
            *again = Row{id, -2};
            index.add(id, again);
        }
        for (int i = 0; i < c.count; ++i) {
            const int id = c.first + i * c.step;
            ASSERT_EQ(index.find(id), list.find([id](const Row& r) { return r.id == id; })) << id;
            ASSERT_EQ(index.find(id)->serial, i);
        }
        EXPECT_EQ(index.find(c.first + c.count * c.step), nullptr);
        EXPECT_EQ(index.find(c.first - c.step), nullptr);
    }
}
