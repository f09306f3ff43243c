// The battle's tips: shows each pushed tip in one of four screen positions. A tip without a countdown
// waits in its position's queue and shows for 2 seconds when the position is free; a countdown tip shows
// at once, replacing the position's previous countdown tip. Owned by the battle scene (not a node),
// created on the first tip with the scene's layer as parent.
#pragma once

#include "fight/FightTipRules.h"

#include <deque>
#include <string>

namespace engine {
class Node;
}
namespace qv {
class rsp_fight_tip;
}

// A queued tip.
struct struct_fighttip {
    std::string text;
    std::string sound;
    int showtime = 0;
    int disappeartime = 0;
    int type = 0;
};

class FightTipMgr {
public:
    static constexpr int TAG_SHOWN_TIP = 200001;
    static constexpr float TIP_SECONDS = 2.0f;

    // Builds the eight layers on `parent`.
    explicit FightTipMgr(engine::Node* parent);
    // Deletes the tips still waiting.
    virtual ~FightTipMgr();

    virtual void addFightTip(const qv::rsp_fight_tip& tip);
    // Once per frame, called by the battle scene: releases at most one waiting tip per position.
    virtual void update(float dt);

    void createTip(struct_fighttip* tip);
    void createTimeDownTip(const qv::rsp_fight_tip& msg);
    void onClearNodeTip(engine::Node* node);
    void onClearTimeDownNode(engine::Node* node);

    engine::Node* getTipLayer(int group) const { return tipLayers[group]; }
    engine::Node* getCountdownLayer(int group) const { return countdownLayers[group]; }
    size_t queued(int group) const { return queues[group].size(); }

    engine::Node* parent;  // not retained; outlived by the scene that owns this manager

private:
    void playSound(const std::string& name);

    engine::Node* tipLayers[FightTipRules::GROUP_COUNT] = {};        // children of the parent
    engine::Node* countdownLayers[FightTipRules::GROUP_COUNT] = {};  // children of the parent
    std::deque<struct_fighttip*> queues[FightTipRules::GROUP_COUNT];
};
