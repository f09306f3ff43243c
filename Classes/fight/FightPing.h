// The latency display of a battle: the "wifi" icon with the one-way delay to the game server. It sends
// its own probe every 5 seconds and answers its own reply handler; while an answer is late it shows the
// time waited so far.
#pragma once

#include "engine/nodes/Node.h"
#include "fight/FightPingClock.h"

namespace engine {
class Label;
}
namespace qv {
class rsp_fight_ping;
}

class FightPing : public engine::Node {
public:
    static constexpr int FIRST_FIGURE = 15;
    static constexpr float PROBE_EVERY = 5.0f;

    static FightPing* create();
    ~FightPing() override;
    bool init() override;
    void update(float dt) override;

    // Sends a probe unless one is out.
    void onReqFightPing();
    // The reply handler; returns true.
    bool onRspFightPing(const qv::rsp_fight_ping& msg);
    // The last measured one-way latency in milliseconds.
    int getPing() const;
    // Stops probing for good (battle end); the last figure stays shown.
    virtual void unActive();

    engine::Label* getLabel() const { return label; }
    const FightPingClock& getClock() const { return timing; }

    bool active = true;

private:
    void show(int ms);

    engine::Label* label = nullptr;
    FightPingClock timing;
};
