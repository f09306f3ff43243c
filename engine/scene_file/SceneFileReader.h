// Reads scene files (FORMAT.md) into SceneFileNode trees. Anything malformed gives null and
// exactly one log line that names the file and the first fault; nothing throws.
#pragma once

#include "engine/scene_file/SceneFileNode.h"

#include <memory>
#include <string>

namespace engine {

class SceneFileReader {
public:
    // The highest format version this reader understands.
    static constexpr int kVersion = 1;
    // Larger files are refused before reading.
    static constexpr long kMaxFileBytes = 64L * 1024 * 1024;

    // Parses the text of a scene file; `source` names it in the log line.
    static std::unique_ptr<SceneFileNode> parse(const std::string& text, const std::string& source);
    // Reads and parses the file at `fullPath`; a missing or unreadable file logs too.
    static std::unique_ptr<SceneFileNode> readFile(const std::string& fullPath);
};

}  // namespace engine
