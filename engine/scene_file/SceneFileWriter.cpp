/*
 * Builds a JSON tree from a scene node tree and turns it into text or a file. Each node becomes an
 * object whose children are converted by recursion, and the root is wrapped with a format marker
 * and a version. Floats go through one helper that fixes how they are spelled.
 */
#include "engine/scene_file/SceneFileWriter.h"

#include "engine/scene_file/JsonWriter.h"
#include "engine/scene_file/SceneFileReader.h"

#include "engine/platform/FileUtils.h"

#include <charconv>
#include <cmath>

namespace engine {
namespace {

// The double nearest to the float's shortest decimal form, so 0.1f is written "0.1", not
// "0.10000000149011612", and still reads back as the same float.
JsonValue number(float f)
{
    // JSON has no spelling for infinity or NaN, so both become 0.
    if (!std::isfinite(f)) f = 0.0f;
    char buf[32];
    auto written = std::to_chars(buf, buf + sizeof buf, f);
    double d = 0.0;
    // to_chars adds no terminating null, so written.ptr marks where the digits end.
    std::from_chars(buf, written.ptr, d);
    return JsonValue(d);
}

JsonValue pair(float a, float b)
{
    JsonValue v = JsonValue::array();
    v.append(number(a));
    v.append(number(b));
    return v;
}

JsonValue nodeJson(const SceneFileNode& node)
{
    JsonValue v = JsonValue::object();
    if (node.tag != -1) v.set("tag", JsonValue(node.tag));
    if (!node.name.empty()) v.set("name", JsonValue(node.name));
    v.set("position", pair(node.x, node.y));
    v.set("size", pair(node.width, node.height));
    // The flag decides, not the value: an anchor of (0, 0) is still written when hasAnchor is set.
    if (node.hasAnchor) v.set("anchor", pair(node.anchorX, node.anchorY));
    if (node.z != 0) v.set("z", JsonValue(node.z));
    if (!node.spriteFile.empty()) v.set("spriteFile", JsonValue(node.spriteFile));
    if (!node.spriteFrame.empty()) v.set("spriteFrame", JsonValue(node.spriteFrame));
    if (!node.children.empty()) {
        // The reference points at the array inside v, so appending fills it in place.
        JsonValue& children = v.set("children", JsonValue::array());
        for (const auto& child : node.children) children.append(nodeJson(child));
    }
    return v;
}

}  // namespace

JsonValue SceneFileWriter::toJson(const SceneFileNode& root)
{
    JsonValue file = JsonValue::object();
    file.set("format", JsonValue("scene-file"));
    // Taken from the reader, so the version written is the highest one it understands.
    file.set("version", JsonValue(SceneFileReader::kVersion));
    file.set("root", nodeJson(root));
    return file;
}

std::string SceneFileWriter::write(const SceneFileNode& root)
{
    return JsonWriter::write(toJson(root));
}

bool SceneFileWriter::writeFile(const std::string& fullPath, const SceneFileNode& root)
{
    // FileUtils logs the failure.
    return FileUtils::getInstance()->writeFileAtomic(fullPath, write(root));
}

}  // namespace engine
