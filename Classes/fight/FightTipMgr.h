// The battle's tips: shows each pushed tip in its screen position. Owned by the battle scene (not a
// node), created on the first tip with the scene's layer as parent.
#pragma once

namespace engine {
class Node;
}
namespace qv {
class rsp_fight_tip;
}

class FightTipMgr {
public:
    explicit FightTipMgr(engine::Node* parent) : parent(parent) {}
    virtual ~FightTipMgr() = default;

    virtual void addFightTip(const qv::rsp_fight_tip& tip);
    // Once per frame, called by the battle scene.
    virtual void update(float dt);

    engine::Node* parent;  // not retained; outlived by the scene that owns this manager
};
