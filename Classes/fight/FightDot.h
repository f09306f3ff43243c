// A damage- or healing-over-time ticker: a child of its fighter that moves the fighter's health bar by
// its value at a fixed interval until its end time (server seconds).
#pragma once

#include "engine/nodes/Node.h"

class FightMember;
class QuorGameObjDotInfo;

// Main thread only.
class FightDot : public engine::Node {
public:
    // Ticks once at once, then every `pertime` ms. Null without an entry or a fighter.
    static FightDot* create(const QuorGameObjDotInfo* entry, FightMember* fighter);
    using engine::Node::init;
    bool init(const QuorGameObjDotInfo* entry, FightMember* fighter);
    bool initItem(const QuorGameObjDotInfo* entry, FightMember* fighter) { return init(entry, fighter); }

    // Ends the ticker at the server time reached; otherwise counts toward the next tick.
    void update(float dt) override;

    int getDotId() const { return dotId; }
    void setEndTime(int seconds) { endTime = seconds; }
    int getEndTime() const { return endTime; }

    FightMember* fighter = nullptr;  // not retained: the ticker is its child
    int dotId = 0;
    int dotType = 0;
    int endTime = 0;
    int tickInterval = 0;
    int dotValue = 0;
    int tickElapsed = 0;
};
