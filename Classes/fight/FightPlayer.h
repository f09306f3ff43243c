// The local player's own fighter: a fighter with a direction arrow, a protection ring under its body and
// the camera following it; the teleport status moves the camera to it at once.
#pragma once

#include "fight/FightMember.h"

class FightPlayer : public FightMember {
public:
    static constexpr int TAG_ARROW = 10001;

    FightPlayer();
    // Null when the record is missing or its sprite has no row.
    static FightPlayer* create(QuorGameObjFightUser* record);
    using FightMember::init;
    // The fighter (not a clone), its arrow, hidden until the map's first bush step, and the ring.
    virtual bool init(QuorGameObjFightUser* record);

    // The fighter's update; then, unless it stands still with no move skill, the camera follows it and
    // the arrow turns.
    void update(float dt) override;
    void setTranslucent(Translucent_Type type) override;
    // Status 16 alone, after the first refresh, brings the camera to the fighter at once.
    void refreshStatus(bool first) override;
    // The arrow follows `visible` itself, so a dead local fighter keeps it when shown.
    void setBallVisible(bool visible) override;

    // Creates the arrow holder with its arrow when missing; turns it to the direction.
    void refreshArrow();
    engine::Node* getArrow() const { return getChildByTag(TAG_ARROW); }
};
