// The streamed tile map's per-frame call while the followed node stays within its tile: the
// keep-distance pass and the window look-up over a full window of 24 tiles, per frame. There is no
// fair reference for this call (nothing else keeps a streamed window), so it states no ratio.
#include <benchmark/benchmark.h>

#include "Widget/ImageDecode.h"
#include "Widget/PngMap.h"
#include "engine/Log.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Director.h"
#include "engine/nodes/Node.h"

namespace {

void BM_TileMapSteadyFrame(benchmark::State& state)
{
    engine::setLogSink([](const std::string&) {});
    PngMap* map = PngMap::create(1, engine::Size(40, 20), engine::Size(512, 512));
    map->retain();
    engine::Node* node = engine::Node::create();
    node->retain();
    map->followedNode = node;
    // The middle of the map, so the window is whole: 6 columns by 4 rows. The pictures don't
    // exist and no frame runs, so the tiles stay without textures and nothing is uploaded.
    node->setPosition(engine::Vec2(20 * 512 + 100, 10 * 512 + 100));
    map->onPlayerMoveIng();
    float dx = 0;
    for (auto _ : state) {
        dx = dx > 300 ? 0 : dx + 1;
        node->setPosition(engine::Vec2(20 * 512 + 100 + dx, 10 * 512 + 100));
        map->onPlayerMoveIng();
    }
    state.counters["tiles"] = static_cast<double>(map->getMapLayer()->getChildrenCount());
    map->release();
    node->release();
    ImageDecode::destroyCCImageDecode();
    engine::AutoreleasePool::getInstance().drain();
    engine::setLogSink(nullptr);
}
BENCHMARK(BM_TileMapSteadyFrame);

}  // namespace
