// The common base of fighters and skill effects on the battle map.
#pragma once

#include "engine/nodes/Node.h"

class FightBaseNode : public engine::Node {
public:
    using engine::Node::init;
    // Anchor in the middle, position = `point`.
    bool init(const engine::Vec2& point);

    virtual float getVisibleRadius() const { return visibleRadius; }
    virtual bool isCollision(FightBaseNode*) { return false; }

    float visibleRadius = 0;
    float bodyRadius = 0;
    // Set when a skill effect asks to be removed.
    bool destroyed = false;
};
