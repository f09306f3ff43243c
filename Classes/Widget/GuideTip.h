// The tutorial bubble: a rich-text block on a rounded background with an arrow that points at
// the target, placed on the side of the target that the side vector names.
#pragma once

#include "engine/nodes/Node.h"

class GuideTip : public engine::Node {
public:
    // Picture of the arrow, pointing down (at a target below the bubble) unrotated.
    static constexpr const char* ARROW_FILE = "comm/guidept.png";
    static constexpr const char* BACKGROUND_FILE = "comm/guidebg.png";

    // `targetPos` is the target's centre, `targetSize` its size; `side` picks the side (x > 0
    // right, x < 0 left, else y > 0 above, otherwise below) and its non-zero component widens the
    // gap. Autoreleased; null when the text is null or init fails.
    static GuideTip* create(const char* text, engine::Vec2 side, engine::Vec2 targetPos, engine::Size targetSize,
                            int fontSize);

    GuideTip() = default;
    bool initSelf(const char* text, engine::Vec2 side, engine::Vec2 targetPos, engine::Size targetSize, int fontSize);

    // The arrow child (for the screens and tests).
    engine::Node* getArrow() const { return m_arrow; }

private:
    engine::Node* m_arrow = nullptr;  // a child
};
