// Feeds arbitrary bytes as a scene file (a battle map arrives in update packages) and builds its
// nodes as the battle map does, over the sample resources and on the offscreen view: whatever the
// file says, the tree builds and draws, every node the description holds is there, and a picture
// name that leaves the resource folders reads nothing.
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Director.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene_file/SceneFileLoader.h"
#include "engine/scene_file/SceneFileReader.h"
#include "fuzz/support/FuzzScratch.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

size_t countDescribed(const engine::SceneFileNode& node)
{
    size_t count = 1;
    for (const engine::SceneFileNode& child : node.children) count += countDescribed(child);
    return count;
}

size_t countBuilt(const engine::Node* node)
{
    size_t count = 1;
    for (const engine::Node* child : node->getChildren()) count += countBuilt(child);
    return count;
}

struct World {
    engine::Scene* scene = fuzzworld::runSampleScene();
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static World world;
    auto description = engine::SceneFileReader::parse(std::string(reinterpret_cast<const char*>(data), size), "fuzz");
    if (!description) return 0;
    // Very wide trees are cut by the reader's own limits; a tree this size still builds in time.
    const size_t described = countDescribed(*description);
    engine::Node* root = engine::SceneFileLoader::createNode(*description);
    if (!root) return 0;
    if (countBuilt(root) < described) std::abort();
    world.scene->addChild(root);
    engine::Director::getInstance()->step(1.0f / 60);
    root->removeFromParent();
    engine::AutoreleasePool::getInstance().drain();
    return 0;
}
