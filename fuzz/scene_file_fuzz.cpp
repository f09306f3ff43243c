// Feeds arbitrary bytes to the JSON reader and the scene-file reader on it; whatever either
// accepts must survive a write and a second read unchanged.
#include "engine/Log.h"
#include "engine/scene_file/JsonReader.h"
#include "engine/scene_file/JsonWriter.h"
#include "engine/scene_file/SceneFileReader.h"
#include "engine/scene_file/SceneFileWriter.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

// Checks the JSON and scene-file code by round trip: the input is parsed, written out and parsed
// again, and a difference traps. The two passes take the same bytes independently, so text the
// JSON reader refuses still reaches the scene reader. This comparison walks both trees in step
// with exact float equality, and it indexes the second child list only after the counts have
// proved equal.
bool same(const engine::SceneFileNode& a, const engine::SceneFileNode& b)
{
    if (a.tag != b.tag || a.name != b.name || a.x != b.x || a.y != b.y || a.width != b.width || a.height != b.height ||
        a.hasAnchor != b.hasAnchor || a.z != b.z || a.spriteFile != b.spriteFile || a.spriteFrame != b.spriteFrame ||
        a.children.size() != b.children.size())
        return false;
    if (a.hasAnchor && (a.anchorX != b.anchorX || a.anchorY != b.anchorY)) return false;
    for (size_t i = 0; i < a.children.size(); ++i)
        if (!same(a.children[i], b.children[i])) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool quiet = (engine::setLogSink([](const std::string&) {}), true);
    (void)quiet;
    std::string text(reinterpret_cast<const char*>(data), size);
    engine::JsonValue json;
    std::string error;
    size_t offset = 0;
    if (engine::JsonReader::parse(text, json, error, offset)) {
        std::string written = engine::JsonWriter::write(json);
        engine::JsonValue again;
        // Comparing the two written texts covers the whole value without a deep comparison of JSON
        // trees.
        if (!engine::JsonReader::parse(written, again, error, offset) || engine::JsonWriter::write(again) != written)
            __builtin_trap();
    } else if (error.empty() || offset > size) {
        // A refusal must carry a message and an offset within the text; offset == size is allowed,
        // the position just past the last byte.
        __builtin_trap();
    }
    auto node = engine::SceneFileReader::parse(text, "fuzz");
    if (!node) return 0;
    auto again = engine::SceneFileReader::parse(engine::SceneFileWriter::write(*node), "fuzz-again");
    if (!again || !same(*node, *again)) __builtin_trap();
    return 0;
}
