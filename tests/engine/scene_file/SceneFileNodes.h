// Building scene file nodes in tests.
#pragma once

#include "engine/scene_file/SceneFileNode.h"

namespace scenefiletest {

// A node with `tag` at (x, y), w x h in size, at depth `z`.
inline engine::SceneFileNode node(int tag, float x, float y, float w, float h, int z = 0)
{
    engine::SceneFileNode n;
    n.tag = tag;
    n.x = x;
    n.y = y;
    n.width = w;
    n.height = h;
    n.z = z;
    return n;
}

}  // namespace scenefiletest
