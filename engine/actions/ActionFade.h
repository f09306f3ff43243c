// Opacity changes: to a value, in (to 255) and out (to 0).
#pragma once

#include <cstdint>

#include "engine/actions/Action.h"

namespace engine {

// The start opacity is read from the node on start, replacing the default in m_from.
class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity);
    bool init(float duration, uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    uint8_t m_from = 255;
    uint8_t m_to = 255;
};

class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);
    // Sets the end value alone: the fade begins at the node's current opacity, not at 0.
    bool init(float duration) { return FadeTo::init(duration, 255); }
    FadeTo* reverse() const override;
};

class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);
    bool init(float duration) { return FadeTo::init(duration, 0); }
    // Leads to 255, not to the opacity the node had before fading out.
    FadeTo* reverse() const override;
};

}  // namespace engine
