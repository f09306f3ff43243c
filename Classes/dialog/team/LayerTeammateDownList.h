// A layer meant for a room member's details; it shows nothing and lets every touch through.
#pragma once

#include "engine/nodes/Layer.h"

struct QuorGameObjMemberInfo;

class LayerTeammateDownList : public engine::Layer {
public:
    using engine::Layer::init;
    // Null when the layer cannot be built.
    static LayerTeammateDownList* create(QuorGameObjMemberInfo* member);
    bool initItem(QuorGameObjMemberInfo* member);
};
