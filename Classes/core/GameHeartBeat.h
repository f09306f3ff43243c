// The heart-beat: sends req_heart every 10 seconds while active.
#pragma once

#include "engine/base/Ref.h"

// Its update runs every frame (scheduled at priority 0 by the constructor, unscheduled by the
// destructor). Owned by the messaging hub.
class GameHeartBeat : public engine::Ref {
public:
    GameHeartBeat();
    ~GameHeartBeat() override;

    // Adds `dt`; once the sum passes 10 seconds it restarts at 0 and, when the player has a user id,
    // sends req_heart (cipher mode 2). Nothing while inactive.
    virtual void update(float dt);
    // Zeroes the summed time.
    virtual void resetTick();
    // Both zero the summed time; the first starts the beats, the second stops them.
    void activate();
    void unactivate();
    bool isActive() const { return m_active; }

    // The rsp_heart handler; nothing registers it, so rsp_heart has no handler.
    bool onRspHeartMsg(void* msg);

private:
    float m_elapsed = 0.0f;
    bool m_active = false;
};
