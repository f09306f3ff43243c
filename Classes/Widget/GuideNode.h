// The four pulsing corner marks that frame a tutorial target.
#pragma once

#include "engine/nodes/Node.h"

class GuideNode : public engine::Node {
public:
    // Marks "comm/guide.png" at the corners of a box of `size`, anchored at its middle; the box
    // pulses (scale 0.9 and back, 0.5 s each way) for ever. Autoreleased; null if init fails.
    static GuideNode* create(engine::Size size);

    GuideNode() = default;
    bool initSelf(engine::Size size);
};
