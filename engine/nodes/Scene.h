// The root of a node tree that the director runs: window-sized, centred on the window.
#pragma once

#include "engine/nodes/Node.h"

namespace engine {

class Scene : public Node {
public:
    // Objects are made with create(), which runs init(); the constructor alone leaves them uninitialised.
    Scene() = default;
    static Scene* create();
    bool init() override;
};

}  // namespace engine
