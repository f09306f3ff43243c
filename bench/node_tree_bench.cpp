// One frame of a 10,000-node tree: the scheduler runs every node's update, then the tree is visited.
// Reported per node. The reference does the same per-node work over a flat array, without the tree,
// interleaved with it in every iteration; the counter "ratio" compares the two.
#include <benchmark/benchmark.h>

#include "BenchClock.h"

#include <vector>

#include "engine/base/AffineTransform.h"
#include "engine/base/Director.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Scene.h"
#include "engine/scheduler/Scheduler.h"

namespace {

using benchclock::threadSeconds;
using benchclock::wallSeconds;

constexpr int kParents = 100;
constexpr int kChildrenPerParent = 99;  // with the parents: 10,000 nodes
constexpr int kNodes = kParents * (kChildrenPerParent + 1);

struct Mover : engine::Node {
    float phase = 0.0f;
    bool moves = false;
    void update(float dt) override
    {
        phase += dt;
        if (moves) setPositionX(phase);
    }
};

engine::Scene* buildTree(bool moving)
{
    engine::Director::destroyInstance();
    engine::Scene* scene = engine::Scene::create();
    scene->retain();
    for (int p = 0; p < kParents; ++p) {
        auto* parent = engine::createAutoreleased<Mover>();
        parent->setPosition(static_cast<float>(p), 0.0f);
        parent->moves = moving;
        scene->addChild(parent, p % 3);
        parent->scheduleUpdate();
        for (int c = 0; c < kChildrenPerParent; ++c) {
            auto* child = engine::createAutoreleased<Mover>();
            child->setPosition(static_cast<float>(c), static_cast<float>(p));
            child->setRotation(static_cast<float>(c));
            child->moves = moving;
            parent->addChild(child, c % 5 - 2);
            child->scheduleUpdate();
        }
    }
    scene->onEnter();
    return scene;
}

// Reference: the per-node work (an update call and a transform product) over a flat array.
struct Flat {
    float phase = 0.0f;
    engine::AffineTransform local;
    engine::AffineTransform world;
    virtual ~Flat() = default;
    virtual void update(float dt) { phase += dt; }
};

// The tree's frame and the flat reference's, interleaved in every iteration; ns per node of each and
// their ratio ("ratio").
void runTreeFrames(benchmark::State& state, bool moving)
{
    engine::Scene* scene = buildTree(moving);
    engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
    std::vector<Flat> nodes(kNodes);
    for (int i = 0; i < kNodes; ++i) nodes[static_cast<size_t>(i)].local = engine::AffineTransform().translated(i, 1);
    const engine::AffineTransform parent = engine::AffineTransform().scaled(2, 2);
    double treeSeconds = 0, flatSeconds = 0;
    for (auto _ : state) {
        const double start = threadSeconds();
        scheduler->update(1.0f / 60.0f);
        scene->visit(nullptr, engine::AffineTransform::IDENTITY, false);
        const double middle = threadSeconds();
        for (Flat& n : nodes) n.update(1.0f / 60.0f);
        for (Flat& n : nodes) n.world = parent.after(n.local);
        benchmark::DoNotOptimize(nodes.data());
        const double end = threadSeconds();
        treeSeconds += middle - start;
        flatSeconds += end - middle;
    }
    const double perNode = static_cast<double>(state.iterations()) * kNodes;
    state.counters["tree_ns_per_node"] = treeSeconds / perNode * 1e9;
    state.counters["flat_ns_per_node"] = flatSeconds / perNode * 1e9;
    state.counters["ratio"] = flatSeconds > 0 ? treeSeconds / flatSeconds : 0;
    scene->onExit();
    scene->release();
    engine::Director::destroyInstance();
}

void BM_TreeFrameStatic(benchmark::State& state)
{
    runTreeFrames(state, false);
}
BENCHMARK(BM_TreeFrameStatic)->Unit(benchmark::kMicrosecond);

void BM_TreeFrameAllMoving(benchmark::State& state)
{
    runTreeFrames(state, true);
}
BENCHMARK(BM_TreeFrameAllMoving)->Unit(benchmark::kMicrosecond);

}  // namespace
