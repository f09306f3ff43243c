// The tutorial mask: a full-screen layer that darkens everything except a hole over one target,
// frames the target with pulsing corner marks, may show a bubble pointing at it, swallows every
// touch and tells its owner when the player taps inside the target.
#pragma once

#include "engine/nodes/Layer.h"

class GameDelegateBase;
struct QuorGameObjGuideItem;

namespace engine {
class ClippingNode;
class Event;
class Touch;
}  // namespace engine

// Main thread only. One mask per tutorial step.
class DialogGuideLayer : public engine::Layer {
public:
    static constexpr const char* COVER_FILE = "comm/guidetm.png";
    // The hole is this many points larger than the target (in width and in height).
    static constexpr float HOLE_MARGIN = 7.0f;
    static constexpr int COVER_ALPHA = 170;
    static constexpr int TIP_FONT_SIZE = 34;

    // `targetPos` is the target's bottom-left corner in world coordinates, `targetSize` its size;
    // both zero mean no target. `guideItem` (not owned, may be null) picks the bubble text by its
    // kind. The layer owns `delegate` (may be null), which it calls with itself on a qualifying
    // tap. Autoreleased; null if initialisation fails.
    static DialogGuideLayer* create(engine::Vec2 targetPos, engine::Size targetSize, QuorGameObjGuideItem* guideItem,
                                    GameDelegateBase* delegate);

    DialogGuideLayer() = default;
    // Deletes the delegate.
    ~DialogGuideLayer() override;
    // Stores the delegate and the record, sets the target unless position and size are both
    // zero, and registers the swallowing touch listener. Always true.
    bool initItem(engine::Vec2 targetPos, engine::Size targetSize, QuorGameObjGuideItem* guideItem,
                  GameDelegateBase* delegate);

    // Replaces the target (and its cover): a corner-mark node of `size` at `pos` + size / 2 when
    // `posIsCorner`, else centred at `pos`; the darkening cover with its hole; and, with a guide
    // record of kind 0 or 1, its bubble on the right.
    void onReceiveClickPosition(engine::Vec2 pos, engine::Size size, bool posIsCorner);
    // Adds a bubble with `text` beside the current target on the side `side` names; nothing
    // without a target.
    void addTip(const char* text, engine::Vec2 side);

    // Claims the touch while modal; a non-modal mask removes itself and lets the touch through.
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* touch, engine::Event* event);
    // A touch ending inside the target (or anywhere once there is none) reaches the delegate, or
    // removes the layer when there is no delegate.
    void onTouchEnded(engine::Touch* touch, engine::Event* event);

    // The current target (its corner-mark node), or null; the marks, which stay after a tap.
    engine::Node* getTarget() const { return target; }
    engine::Node* getMarks() const { return marks; }
    engine::ClippingNode* getCover() const { return cover; }

    // True at construction: every touch is swallowed. False: the next touch removes the layer
    // and passes through.
    bool modal = true;
    // After a handled touch: true when it ended while the layer had no target, false when it
    // ended inside the target. The delegate reads it.
    bool endedWithoutTarget = false;

private:
    engine::Node* target = nullptr;             // the marks while they are the target
    QuorGameObjGuideItem* guideItem = nullptr;  // not owned
    GameDelegateBase* delegate = nullptr;       // owned
    engine::Node* marks = nullptr;              // a child, kept after the target is tapped
    engine::ClippingNode* cover = nullptr;      // a child
};
