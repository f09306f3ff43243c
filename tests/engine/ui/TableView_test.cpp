/*
 * Checks which rows a table view shows, where it puts them and how it reuses their cells. Rows
 * acts as both data source and delegate, and counts the cells asked for and made, so tests can
 * tell reuse from creation. makeTable() puts a table over the shared rows into a running scene,
 * and visible() lists the rows that have a cell. Cells in use sit in the container, and those out
 * of use wait in a spare queue for the data source to take. After changing the row count, a test
 * must tell the table, by a reload or by inserting or removing a cell.
 */
#include "engine/ui/TableView.h"

#include <gtest/gtest.h>

#include <map>

#include "engine/EngineTestFixture.h"
#include "engine/input/EventDispatcher.h"
#include "engine/ui/TableViewCell.h"
#include "engine/ui/TableViewDataSource.h"
#include "engine/ui/TableViewDelegate.h"

namespace {

using engine::EventTouch;
using engine::Size;
using engine::TableView;
using engine::TableViewCell;
using engine::Vec2;

// Rows of 100 x 40 in a 100 x 200 view: five rows show at a time.
class Rows : public engine::TableViewDataSource, public engine::TableViewDelegate {
public:
    int numberOfCellsInTableView(TableView*) override { return count; }
    Size tableCellSizeForIndex(TableView*, int) override { return Size(100, 40); }
    // A spare cell may still carry the size and tag of its last row, so both are set on each
    // request. The tag, 1000 plus the row, lets a test see that a reused cell was filled for the
    // right row.
    TableViewCell* tableCellAtIndex(TableView* table, int idx) override
    {
        ++asked;
        TableViewCell* cell = table->dequeueCell();
        if (!cell) {
            cell = TableViewCell::create();
            ++made;
        }
        cell->setContentSize(Size(100, 40));
        cell->setTag(1000 + idx);
        return cell;
    }
    void tableCellTouched(TableView*, TableViewCell* cell) override { touched.push_back(cell->getIdx()); }

    int count = 50;
    // asked rises on each request, but made only when there was no spare cell, so the difference
    // is the number of reuses.
    int asked = 0;
    int made = 0;
    std::vector<int> touched;
};

class TableViewTest : public EngineTest {
protected:
    TableView* makeTable(TableView::VerticalFillOrder order = TableView::VerticalFillOrder::TopDown)
    {
        scene = runScene();
        TableView* table = TableView::create(&rows, Size(100, 200));
        table->setVerticalFillOrder(order);
        table->setDelegate(&rows);
        table->setPosition(100, 100);
        scene->addChild(table);
        director()->step(0);
        return table;
    }
    std::vector<int> visible(TableView* table)
    {
        std::vector<int> idx;
        for (int i = 0; i < rows.count; ++i)
            if (table->cellAtIndex(i)) idx.push_back(i);
        return idx;
    }
    void touch(EventTouch::EventCode code, float x, float y)
    {
        director()->getEventDispatcher()->handleTouch(code, 1, Vec2(x, y));
    }

    Rows rows;
    engine::Scene* scene = nullptr;
};

TEST_F(TableViewTest, TopDownStartsAtTheFirstRowAtTheTop)
{
    TableView* table = makeTable();
    EXPECT_EQ(table->getContainer()->getContentSize(), Size(100, 2000));
    // 50 rows of 40 make 2000 points, and 200 - 2000 = -1800 brings their top into view. Row 0
    // lies at 2000 - 40 = 1960, which is 1960 - 1800 = 160 inside the view.
    EXPECT_EQ(table->getContentOffset(), Vec2(0, 200 - 2000));
    EXPECT_EQ(visible(table), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(table->cellAtIndex(0)->getPosition(), Vec2(0, 1960));
    EXPECT_EQ(table->cellAtIndex(4)->getPosition(), Vec2(0, 1800));
    // The cell shows where the view is: row 0 fills the view's top 40 points.
    Vec2 world = table->cellAtIndex(0)->convertToWorldSpace(Vec2(0, 0));
    EXPECT_EQ(world, Vec2(100, 100 + 160));
}

TEST_F(TableViewTest, BottomUpStartsWithTheFirstRowAtTheBottom)
{
    TableView* table = makeTable(TableView::VerticalFillOrder::BottomUp);
    EXPECT_EQ(table->getContentOffset(), Vec2(0, 0));
    EXPECT_EQ(visible(table), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(table->cellAtIndex(0)->getPosition(), Vec2(0, 0));
    // Row 1 covers y 40..80 when rows are stacked from the bottom, so 45 falls in it.
    EXPECT_EQ(table->indexFromOffset(Vec2(10, 45)), 1);
}

TEST_F(TableViewTest, ScrollingReusesCellsAndShowsTheRowsInView)
{
    TableView* table = makeTable();
    int madeAtStart = rows.made;
    EXPECT_EQ(madeAtStart, 5);

    struct Case {
        float offsetY;
        std::vector<int> rows;
    };
    // Offsets from the top (-1800) downwards; a row that only touches the edge isn't shown.
    const Case cases[] = {
        {-1800 + 400, {10, 11, 12, 13, 14}},
        {-1800 + 420, {10, 11, 12, 13, 14, 15}},
        {0, {45, 46, 47, 48, 49}},
        {-1800, {0, 1, 2, 3, 4}},
    };
    // At 420 points from the top the view covers 420..620 of the list, so rows 10 and 15 each show
    // half and six cells are needed. At 400 it covers 400..600 and five are enough.
    for (const Case& c : cases) {
        table->setContentOffset(Vec2(0, c.offsetY));
        EXPECT_EQ(table->getContentOffset().y, c.offsetY);
        EXPECT_EQ(visible(table), c.rows) << c.offsetY;
        for (int idx : c.rows) EXPECT_EQ(table->cellAtIndex(idx)->getTag(), 1000 + idx);
    }
    // One spare cell at most: scrolling never makes a cell per row.
    EXPECT_LE(rows.made, madeAtStart + 1);
    // A cell is either in use or spare, so the sum shows that none was lost. Spare ones must not
    // stay behind as children of the container.
    EXPECT_EQ(table->getUsedCellCount() + table->getFreeCellCount(), static_cast<size_t>(rows.made));
    EXPECT_EQ(table->getContainer()->getChildrenCount(), table->getUsedCellCount());
}

TEST_F(TableViewTest, ReloadKeepsTheOffsetAndFollowsTheNewCount)
{
    TableView* table = makeTable();
    table->setContentOffset(Vec2(0, -1000));
    rows.count = 30;
    table->reloadData();
    EXPECT_EQ(table->getContentOffset(), Vec2(0, -1000));
    EXPECT_EQ(table->getContainer()->getContentSize().height, 1200);
    // The container shrank under the same offset: the view now shows the list's top rows.
    EXPECT_EQ(visible(table), (std::vector<int>{0, 1, 2, 3, 4}));

    rows.count = 3;  // shorter than the view: the rows hang from the top
    table->reloadData();
    // Three rows are 120 points high, so this offset is 200 - 120 = 80, above zero. A reload keeps
    // the old offset, so it has to be set here.
    table->setContentOffset(Vec2(0, table->minContainerOffset().y));
    EXPECT_EQ(table->getContentOffset(), Vec2(0, 200 - 120));
    EXPECT_EQ(visible(table), (std::vector<int>{0, 1, 2}));

    rows.count = 0;
    table->reloadData();
    EXPECT_EQ(table->getUsedCellCount(), 0u);
    EXPECT_EQ(table->getContainer()->getChildrenCount(), 0u);
}

TEST_F(TableViewTest, HorizontalTablesFillFromTheLeft)
{
    scene = runScene();
    struct Columns : Rows {
        // Only the layout size changes here; the inherited method still gives the cells themselves
        // 100 x 40. The expected positions therefore show that the table lays out by this size:
        // column 3 starts at 3 x 50 = 150.
        Size tableCellSizeForIndex(TableView*, int) override { return Size(50, 80); }
    } columns;
    TableView* table = TableView::create(&columns, Size(200, 80));
    table->setDirection(engine::ScrollView::Direction::Horizontal);
    scene->addChild(table);
    EXPECT_EQ(table->getContainer()->getContentSize(), Size(2500, 80));
    EXPECT_EQ(table->getContentOffset(), Vec2(0, 0));
    EXPECT_EQ(table->cellAtIndex(3)->getPosition(), Vec2(150, 0));
    // Column 4 starts at 200, right at the view's edge, and column 9 ends at 500, just where the
    // scrolled view begins. Touching an edge isn't enough to be shown.
    EXPECT_EQ(table->cellAtIndex(4), nullptr);
    table->setContentOffset(Vec2(-500, 0));
    EXPECT_NE(table->cellAtIndex(10), nullptr);
    EXPECT_EQ(table->cellAtIndex(9), nullptr);
}

TEST_F(TableViewTest, ATapTouchesTheCellUnderTheFingerAndADragDoesNot)
{
    makeTable();
    // The view spans (100..200, 100..300); row 0 is its top 40 points.
    touch(EventTouch::EventCode::Began, 150, 290);
    touch(EventTouch::EventCode::Ended, 150, 290);
    touch(EventTouch::EventCode::Began, 150, 215);
    touch(EventTouch::EventCode::Ended, 150, 215);
    // Measured down from the view's top at 300, the taps lie 10 and 85 points deep, and 85 / 40
    // gives row 2.
    EXPECT_EQ(rows.touched, (std::vector<int>{0, 2}));

    touch(EventTouch::EventCode::Began, 150, 150);
    touch(EventTouch::EventCode::Moved, 150, 180);
    touch(EventTouch::EventCode::Ended, 150, 180);
    EXPECT_EQ(rows.touched.size(), 2u);

    touch(EventTouch::EventCode::Began, 350, 150);  // outside the view
    touch(EventTouch::EventCode::Ended, 350, 150);
    EXPECT_EQ(rows.touched.size(), 2u);
}

TEST_F(TableViewTest, ReloadOrScrollFromInsideTheDataSourceIsSafe)
{
    struct Reloading : Rows {
        TableViewCell* tableCellAtIndex(TableView* table, int idx) override
        {
            // The counters let each action run just once; without them a reload that asks for row
            // 2 could start another one without end. They go up on each request for their row, so
            // the 1 expected below also means that row 2 was asked for only once.
            if (idx == 2 && reloads++ == 0) table->reloadData();
            if (idx == 3 && scrolls++ == 0) table->setContentOffset(Vec2(0, -1800 + 400));
            return Rows::tableCellAtIndex(table, idx);
        }
        int reloads = 0;
        int scrolls = 0;
    } source;
    scene = runScene();
    TableView* table = TableView::create(&source, Size(100, 200));
    scene->addChild(table);
    EXPECT_EQ(source.reloads, 1);  // run once the first layout was done
    // The last word is the offset the data source set: rows 10 to 14 are in view.
    std::vector<int> shown;
    for (int i = 0; i < source.count; ++i)
        if (table->cellAtIndex(i)) shown.push_back(i);
    EXPECT_EQ(shown, (std::vector<int>{10, 11, 12, 13, 14}));
    EXPECT_EQ(table->getContainer()->getChildrenCount(), table->getUsedCellCount());
}

TEST_F(TableViewTest, RemovingAllChildrenRecyclesTheCellsAndKeepsTheContainer)
{
    TableView* table = makeTable();
    table->removeAllChildren();
    EXPECT_NE(table->getContainer(), nullptr);
    EXPECT_EQ(table->getContainer()->getChildrenCount(), 0u);
    EXPECT_EQ(table->getUsedCellCount(), 0u);
    table->reloadData();
    EXPECT_EQ(visible(table), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(rows.made, 5);  // the same cells, reused
}

TEST_F(TableViewTest, InsertingOrRemovingOneCellAsksOnlyForNewlyShownRowsAndKeepsTheOthersCells)
{
    struct Case {
        const char* what;
        TableView::VerticalFillOrder order;
        bool insert;
        int idx;
    };
    using Order = TableView::VerticalFillOrder;
    const Case cases[] = {
        {"a row added above the first shown, filled from the top", Order::TopDown, true, 0},
        {"a row added at the far end, filled from the top (every row moves up)", Order::TopDown, true, 50},
        {"a row added among the shown ones, filled from the bottom", Order::BottomUp, true, 2},
        {"a shown row taken away", Order::TopDown, false, 2},
        {"a row taken away out of view, filled from the bottom", Order::BottomUp, false, 40},
    };
    for (const Case& c : cases) {
        rows = Rows();
        TableView* table = makeTable(c.order);
        std::map<int, TableViewCell*> before;
        for (int i : visible(table)) before[i] = table->cellAtIndex(i);
        // The first fill isn't counted; only requests caused by the change are.
        rows.asked = 0;
        rows.count += c.insert ? 1 : -1;
        if (c.insert)
            table->insertCellAtIndex(c.idx);
        else
            table->removeCellAtIndex(c.idx);
        EXPECT_EQ(table->getCellCount(), rows.count) << c.what;
        EXPECT_EQ(table->getContainer()->getContentSize().height, 40.0f * rows.count) << c.what;
        int fresh = 0;
        for (int i : visible(table)) {
            EXPECT_EQ(table->cellAtIndex(i)->getPosition(), table->offsetFromIndex(i)) << c.what << ", row " << i;
            // Finds the index that row i had before the change. Inserting at 2 maps new rows 0, 1,
            // 2, 3, 4 to 0, 1, -1, 2, 3, and removing row 2 maps them to 0, 1, 3, 4, 5. As -1 is
            // no key in the map, an inserted row counts as fresh.
            const int old = c.insert ? (i > c.idx ? i - 1 : (i == c.idx ? -1 : i)) : (i >= c.idx ? i + 1 : i);
            auto kept = before.find(old);
            if (kept == before.end()) {
                ++fresh;
            } else {
                EXPECT_EQ(table->cellAtIndex(i), kept->second) << c.what << ": row " << i << " kept its cell";
            }
        }
        EXPECT_EQ(rows.asked, fresh) << c.what << ": only rows that came into view are asked for";
        EXPECT_LE(rows.asked, 1) << c.what;
        EXPECT_EQ(table->getContainer()->getChildrenCount(), table->getUsedCellCount()) << c.what;
        // The same rows a full reload shows.
        const std::vector<int> shown = visible(table);
        // The reload comes after the checks on asked, because it asks for rows itself.
        table->reloadData();
        EXPECT_EQ(visible(table), shown) << c.what;
        scene->removeAllChildren();
    }
}

}  // namespace
