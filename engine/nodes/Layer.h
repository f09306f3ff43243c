// A window-sized container node, centred on the window; the usual parent of a screen's content.
#pragma once

#include "engine/nodes/Node.h"

namespace engine {

class Layer : public Node {
public:
    // Objects are made with create(), which runs init(); the constructor alone leaves them uninitialised.
    Layer() = default;
    static Layer* create();
    bool init() override;
};

}  // namespace engine
