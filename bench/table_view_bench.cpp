// A 10,000-row table view scrolled like a finger drag (10 points a frame), against rebuilding
// every visible cell each frame (reloadData), the cost a table without reuse would pay; both in one
// benchmark, which reports their ratio.
#include <benchmark/benchmark.h>

#include "BenchClock.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/ui/TableView.h"
#include "engine/ui/TableViewCell.h"
#include "engine/ui/TableViewDataSource.h"

namespace {

using benchclock::threadSeconds;
using benchclock::wallSeconds;

class Rows : public engine::TableViewDataSource {
public:
    int numberOfCellsInTableView(engine::TableView*) override { return 10000; }
    engine::Size tableCellSizeForIndex(engine::TableView*, int) override { return engine::Size(400, 40); }
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, int) override
    {
        engine::TableViewCell* cell = table->dequeueCell();
        if (!cell) cell = engine::TableViewCell::create();
        cell->setContentSize(engine::Size(400, 40));
        return cell;
    }
};

struct Table {
    Table()
    {
        engine::Director::destroyInstance();
        auto* director = engine::Director::getInstance();
        director->setFrameSize(engine::Size(960, 640));
        engine::Scene* scene = engine::Scene::create();
        director->runWithScene(scene);
        director->step(0);
        table = engine::TableView::create(&rows, engine::Size(400, 600));
        scene->addChild(table);
        director->step(0);
    }
    ~Table() { engine::Director::destroyInstance(); }
    Rows rows;
    engine::TableView* table = nullptr;
};

// Both in every iteration on one table: a scroll step of 10 points, then the reference, a reload of
// every visible cell where the table stands. Thread CPU time of each and their ratio ("ratio").
void BM_TableScrollStepAgainstReload(benchmark::State& state)
{
    Table t;
    float lo = t.table->minContainerOffset().y;
    float y = lo;
    unsigned n = 0;
    double scrollSeconds = 0, reloadSeconds = 0;
    for (auto _ : state) {
        // Cells leaving the view are released with the frame's pool, as the director would.
        if ((++n & 63) == 0) engine::AutoreleasePool::getInstance().drain();
        y += 10;
        if (y > 0) y = lo;
        const double start = threadSeconds();
        t.table->setContentOffset(engine::Vec2(0, y));
        benchmark::DoNotOptimize(t.table->getUsedCellCount());
        const double middle = threadSeconds();
        t.table->reloadData();
        benchmark::DoNotOptimize(t.table->getUsedCellCount());
        const double end = threadSeconds();
        scrollSeconds += middle - start;
        reloadSeconds += end - middle;
    }
    benchclock::reportPair(state, "scroll", scrollSeconds, "reload", reloadSeconds, 1e6, "us");
}
BENCHMARK(BM_TableScrollStepAgainstReload);

}  // namespace
