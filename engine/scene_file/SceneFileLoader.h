// Builds engine nodes from scene files (FORMAT.md): the root node with its content size, and
// below it every described node with its tag, name, position, size, anchor and z-order.
#pragma once

#include "engine/scene_file/SceneFileNode.h"

#include <string>

namespace engine {

class Node;

class SceneFileLoader {
public:
    // Loads the file named `filename` (resolved through the search paths, e.g. "100/map100.csb").
    // Returns the root node, autoreleased, or null with one log line when the file is missing
    // or malformed.
    static Node* createNode(const std::string& filename);
    // Builds the tree for an already-read description (autoreleased; null only when a node
    // can't be allocated).
    static Node* createNode(const SceneFileNode& description);
};

}  // namespace engine
