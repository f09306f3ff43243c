// Writes SceneFileNode trees as scene files (FORMAT.md) that SceneFileReader reads back equal.
#pragma once

#include "engine/scene_file/JsonValue.h"
#include "engine/scene_file/SceneFileNode.h"

#include <string>

namespace engine {

class SceneFileWriter {
public:
    // The whole file as JSON: format marker, version and the root node. Fields at their
    // defaults are left out, except position and size.
    static JsonValue toJson(const SceneFileNode& root);
    // The file's text.
    static std::string write(const SceneFileNode& root);
    // Writes the file whole through a temporary file and a rename, so a failed write leaves
    // any previous file intact. False (and one log line) on failure.
    static bool writeFile(const std::string& fullPath, const SceneFileNode& root);
};

}  // namespace engine
