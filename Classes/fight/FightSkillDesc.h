// The card with a skill's name and description, shown while a skill button is held. Any touch removes
// it and still goes on to what lies under it.
#pragma once

#include "engine/nodes/Layer.h"

namespace engine {
class Event;
class Touch;
}  // namespace engine

class FightSkillDesc : public engine::Layer {
public:
    static constexpr float WIDTH = 300;

    // Null when the skill has no record.
    static FightSkillDesc* create(int skillId);
    using engine::Layer::init;
    virtual bool init(int skillId);

    // Removes the card and claims nothing, so the touch reaches the listeners below.
    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchMoved(engine::Touch*, engine::Event*) {}
    virtual void onTouchEnded(engine::Touch*, engine::Event*) {}
};
