// A 10,000-row table view scrolled like a finger drag (10 points a frame), against rebuilding
// every visible cell each frame (reloadData), the cost a table without reuse would pay.
#include <benchmark/benchmark.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/ui/TableView.h"
#include "engine/ui/TableViewCell.h"
#include "engine/ui/TableViewDataSource.h"

namespace {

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

void BM_TableScrollStep(benchmark::State& state)
{
    Table t;
    float lo = t.table->minContainerOffset().y;
    float y = lo;
    unsigned n = 0;
    for (auto _ : state) {
        // Cells leaving the view are released with the frame's pool, as the director would.
        if ((++n & 63) == 0) engine::AutoreleasePool::getInstance().drain();
        y += 10;
        if (y > 0) y = lo;
        t.table->setContentOffset(engine::Vec2(0, y));
        benchmark::DoNotOptimize(t.table->getUsedCellCount());
    }
}
BENCHMARK(BM_TableScrollStep);

void BM_TableReloadEveryFrame(benchmark::State& state)
{
    Table t;
    for (auto _ : state) {
        engine::AutoreleasePool::getInstance().drain();
        t.table->reloadData();
        benchmark::DoNotOptimize(t.table->getUsedCellCount());
    }
}
BENCHMARK(BM_TableReloadEveryFrame);

}  // namespace
