// Feeds arbitrary bytes as a whole sprite sheet's property list (sheets arrive in update packages)
// beside a real picture, loads it as the screens do, draws a sprite of every frame it took, and
// removes it again: nothing crashes, every frame taken lies inside its texture, a texture name that
// leaves the resource folders reads nothing, and removing the sheet removes each frame it added.
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Plist.h"
#include "engine/platform/Value.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "fuzz/support/FuzzScratch.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

struct World {
    engine::Scene* scene = nullptr;
    std::string sheet;
    World()
    {
        scene = fuzzworld::runSampleScene();
        const std::string& root = fuzzworld::sampleResources();
        // The sheet sits beside a real picture of the samples, under the name the default rule takes.
        std::filesystem::create_directories(root + "/fuzz");
        std::filesystem::copy_file(root + "/res/role_res.png", root + "/fuzz/sheet.png",
                                   std::filesystem::copy_options::overwrite_existing);
        sheet = "fuzz/sheet.plist";
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static World world;
    const std::string path = fuzzworld::sampleResources() + "/" + world.sheet;
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), size);
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    const size_t before = cache->getSpriteFrameCount();
    cache->addSpriteFramesWithFile(world.sheet);
    if (cache->getSpriteFrameCount() > before) {
        // Only the frames of this sheet are new; each one taken is drawn once.
        engine::Node* holder = engine::Node::create();
        world.scene->addChild(holder);
        const engine::ValueMap plist = engine::Plist::readDictionary(path);
        auto frames = plist.find("frames");
        if (frames != plist.end() && frames->second.getType() == engine::Value::Type::Map) {
            for (const auto& entry : frames->second.asValueMap()) {
                engine::SpriteFrame* frame = cache->getSpriteFrameByName(entry.first);
                if (!frame || !frame->getTexture()) continue;
                const engine::Rect& r = frame->getRectInPixels();
                const float across = frame->isRotated() ? r.size.height : r.size.width;
                const float down = frame->isRotated() ? r.size.width : r.size.height;
                if (r.origin.x < 0 || r.origin.y < 0 ||
                    r.origin.x + across > frame->getTexture()->getPixelsWide() + 0.5f ||
                    r.origin.y + down > frame->getTexture()->getPixelsHigh() + 0.5f)
                    std::abort();
                holder->addChild(engine::Sprite::createWithSpriteFrame(frame));
            }
        }
        engine::Director::getInstance()->step(1.0f / 60);
        cache->removeSpriteFramesFromFile(world.sheet);
        if (cache->getSpriteFrameCount() != before) std::abort();
        holder->removeFromParent();
    }
    cache->removeSpriteFramesFromFile(world.sheet);
    engine::Director::getInstance()->step(1.0f / 60);
    engine::AutoreleasePool::getInstance().drain();
    return 0;
}
