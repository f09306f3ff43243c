/*
 * Turns scene file text into a tree of SceneFileNode, or returns null after one log line at the
 * first fault. parse checks the JSON, then the format marker and the version, and only then hands
 * "root" to NodeBuilder, which recurses through the children. The builder does not log; it returns
 * false up through the recursion and leaves its message for parse to log with the source name.
 * readFile loads a file from disk and passes its text to parse.
 */
#include "engine/scene_file/SceneFileReader.h"

#include "engine/Log.h"
#include "engine/scene_file/JsonReader.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <fstream>
#include <sstream>

namespace engine {
namespace {

// Fills nodes from JSON objects, carrying a path to the current value so that a fault can be
// located, as in "root.children[2].size: negative size".
class NodeBuilder {
public:
    // Recursion is bounded by the reader's nesting limit of 128: the file's object takes one level
    // and each further generation of nodes two (array and object), so at most 64 generations get
    // here. On failure the node may be partly filled; parse then discards the whole tree.
    bool build(const JsonValue& json, const std::string& where, SceneFileNode& node)
    {
        if (!json.isObject()) return fail(where, "expected an object");
        // Walks the members in file order instead of looking keys up, so a repeated key is checked
        // each time and the last value stays.
        for (const auto& member : json.members()) {
            const std::string& key = member.first;
            const JsonValue& v = member.second;
            std::string at = where + "." + key;
            bool ok = true;
            if (key == "tag") {
                ok = integer(v, at, node.tag);
            } else if (key == "name") {
                ok = text(v, at, node.name);
            } else if (key == "position") {
                ok = pair(v, at, node.x, node.y, false);
            } else if (key == "size") {
                ok = pair(v, at, node.width, node.height, true);
            } else if (key == "anchor") {
                ok = pair(v, at, node.anchorX, node.anchorY, false);
                node.hasAnchor = true;
            } else if (key == "z") {
                ok = integer(v, at, node.z);
            } else if (key == "spriteFile") {
                ok = text(v, at, node.spriteFile);
            } else if (key == "spriteFrame") {
                ok = text(v, at, node.spriteFrame);
            } else if (key == "children") {
                ok = children(v, at, node.children);
            }
            // Other keys are left for later versions of the format.
            if (!ok) return false;
        }
        // Tested after the loop because the two keys may come in either order.
        if (!node.spriteFile.empty() && !node.spriteFrame.empty())
            return fail(where, "has both spriteFile and spriteFrame");
        return true;
    }

    const std::string& error() const { return m_error; }

private:
    bool fail(const std::string& where, const char* why)
    {
        m_error = where + ": " + why;
        return false;
    }

    bool integer(const JsonValue& v, const std::string& at, int& out)
    {
        double n = v.asNumber();
        // The range is checked before the cast, since converting an out-of-range double to int is
        // undefined. 2.0 passes as 2, while 2.5 is refused.
        if (!v.isNumber() || n != std::floor(n) || n < INT_MIN || n > INT_MAX) return fail(at, "expected an integer");
        out = static_cast<int>(n);
        return true;
    }

    bool text(const JsonValue& v, const std::string& at, std::string& out)
    {
        if (!v.isString()) return fail(at, "expected a string");
        out = v.asString();
        return true;
    }

    // Reads a two-number array into a and b, which stay untouched when it fails.
    bool pair(const JsonValue& v, const std::string& at, float& a, float& b, bool nonNegative)
    {
        const auto& e = v.elements();
        if (!v.isArray() || e.size() != 2 || !e[0].isNumber() || !e[1].isNumber())
            return fail(at, "expected [number, number]");
        double x = e[0].asNumber();
        double y = e[1].asNumber();
        // A JSON number may be a finite double yet too big for a float: 1e39 is refused here,
        // before the narrowing casts.
        if (std::fabs(x) > FLT_MAX || std::fabs(y) > FLT_MAX) return fail(at, "number out of range");
        if (nonNegative && (x < 0 || y < 0)) return fail(at, "negative size");
        a = static_cast<float>(x);
        b = static_cast<float>(y);
        return true;
    }

    bool children(const JsonValue& v, const std::string& at, std::vector<SceneFileNode>& out)
    {
        if (!v.isArray()) return fail(at, "expected an array of nodes");
        // A repeated "children" key replaces the earlier list instead of adding to it.
        out.clear();
        out.reserve(v.elements().size());
        for (size_t i = 0; i < v.elements().size(); ++i) {
            // The child is built in place; the recursion adds to the child's own list, not to this
            // one, so out.back() stays valid.
            out.emplace_back();
            if (!build(v.elements()[i], at + "[" + std::to_string(i) + "]", out.back())) return false;
        }
        return true;
    }

    std::string m_error;
};

}  // namespace

std::unique_ptr<SceneFileNode> SceneFileReader::parse(const std::string& text, const std::string& source)
{
    JsonValue json;
    std::string error;
    size_t offset = 0;
    if (!JsonReader::parse(text, json, error, offset)) {
        log("scene file \"%s\": %s at byte %zu", source.c_str(), error.c_str(), offset);
        return nullptr;
    }
    if (!json.isObject()) {
        log("scene file \"%s\": not a scene file (expected an object)", source.c_str());
        return nullptr;
    }
    const JsonValue* format = json.find("format");
    // A "format" that is not a string fails this comparison too.
    if (!format || format->asString() != "scene-file") {
        log("scene file \"%s\": not a scene file (\"format\" is not \"scene-file\")", source.c_str());
        return nullptr;
    }
    const JsonValue* version = json.find("version");
    double v = version ? version->asNumber() : 0;
    // The version stays a double throughout, so a huge value such as 1e300 can be compared and
    // logged without an overflowing cast to int.
    if (!version || !version->isNumber() || v != std::floor(v) || v < 1) {
        log("scene file \"%s\": missing or bad \"version\"", source.c_str());
        return nullptr;
    }
    if (v > kVersion) {
        log("scene file \"%s\": version %.0f is newer than this reader (%d)", source.c_str(), v, kVersion);
        return nullptr;
    }
    // Looked up after the version check, so a newer file is reported as newer even if its layout
    // differs.
    const JsonValue* root = json.find("root");
    if (!root) {
        log("scene file \"%s\": no \"root\" node", source.c_str());
        return nullptr;
    }
    auto node = std::make_unique<SceneFileNode>();
    NodeBuilder builder;
    if (!builder.build(*root, "root", *node)) {
        log("scene file \"%s\": %s", source.c_str(), builder.error().c_str());
        return nullptr;
    }
    return node;
}

std::unique_ptr<SceneFileNode> SceneFileReader::readFile(const std::string& fullPath)
{
    // Opened at the end so that tellg gives the size, and in binary so that this size matches the
    // bytes read.
    std::ifstream in(fullPath, std::ios::binary | std::ios::ate);
    if (!in) {
        log("scene file \"%s\": cannot be opened", fullPath.c_str());
        return nullptr;
    }
    std::streamoff size = in.tellg();
    // tellg gives -1 on failure. The limit is applied before the buffer is allocated, so an
    // oversized file costs no memory.
    if (size < 0 || size > kMaxFileBytes) {
        log("scene file \"%s\": too large or unreadable", fullPath.c_str());
        return nullptr;
    }
    in.seekg(0);
    std::string text(static_cast<size_t>(size), '\0');
    // A read that comes up short, for instance because the file shrank meanwhile, also counts as
    // failed, so no truncated text reaches parse.
    if (!in.read(text.data(), size)) {
        log("scene file \"%s\": read failed", fullPath.c_str());
        return nullptr;
    }
    return parse(text, fullPath);
}

}  // namespace engine
