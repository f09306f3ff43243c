// One node of a scene file as read from disk, before it becomes an engine node.
// FORMAT.md beside this file describes the file format.
#pragma once

#include <string>
#include <vector>

namespace engine {

struct SceneFileNode {
    int tag = -1;  // -1: no tag
    std::string name;
    float x = 0.0f;  // position in the parent's space
    float y = 0.0f;
    float width = 0.0f;  // content size; a sprite is scaled to it (0: the picture's size on that axis)
    float height = 0.0f;
    bool hasAnchor = false;  // false: the node kind's default (plain node (0, 0), sprite (0.5, 0.5))
    float anchorX = 0.0f;
    float anchorY = 0.0f;
    int z = 0;                // local z-order among its siblings
    std::string spriteFile;   // a picture file, resolved through the search paths; or
    std::string spriteFrame;  // a frame of the sprite-frame cache; at most one of the two
    std::vector<SceneFileNode> children;

    bool isSprite() const { return !spriteFile.empty() || !spriteFrame.empty(); }
};

}  // namespace engine
