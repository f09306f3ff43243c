// One battle member drawn on the battle map, driven by its member record (its user data): its body,
// its name, its point and direction from the server's pushes. The map finds fighters by user id and
// clone flag.
#pragma once

#include "fight/FightBaseNode.h"

class QuorGameObjFightUser;

class FightMember : public FightBaseNode {
public:
    static constexpr int TAG_BODY = 10000;
    static constexpr int TAG_NAME = 200000;

    // Null (nothing built) when the record is missing, has no sprite state or its sprite has no row
    // in the sprite table.
    static FightMember* create(QuorGameObjFightUser* record, bool clone);
    using FightBaseNode::init;
    virtual bool init(QuorGameObjFightUser* record, bool clone);

    // Per-frame: the fighter is drawn at its real point.
    void update(float dt) override;
    float getVisibleRadius() const override;

    // Takes the record's data; `first` on construction.
    virtual void refreshData(QuorGameObjFightUser* record, bool first);
    // Keeps directions 0..360 and points with x and y above 0; ignores the others.
    void setDirection(float direction);
    void setRealPt(const engine::Vec2& point);
    void setIsStop(bool stop) { isStop = stop; }
    // Nothing: the server's point is taken as it comes.
    void quickMoveToRealPt() {}
    // Move skills: starting one and clearing its effects.
    void runMoveSkill(int skillId, int direction, const engine::Vec2& point);
    void clearMoveeffectList(int skillId);

    QuorGameObjFightUser* getRecord() const { return static_cast<QuorGameObjFightUser*>(getUserData()); }
    int getUserId() const { return userId; }
    float getDirection() const { return direction; }
    const engine::Vec2& getRealPt() const { return realPt; }
    bool getIsStop() const { return isStop; }
    // The body's height, for the health bar above it.
    float getBodyHeight() const { return getContentSize().height; }

    engine::Vec2 realPt;
    int userId = 0;
    bool isImmobile = false;
    bool isStop = true;
    float direction = 0;
    int spriteId = 1001;
    bool isClone = false;
};
