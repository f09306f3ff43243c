// A tutorial picture pop-up over the tutorial battle: picture n on a dimmed window with a caption. A tap
// anywhere closes it and tells its opener, which starts the next tutorial step.
#pragma once

#include "engine/nodes/Layer.h"

class GameDelegateBase;

// Main thread only. While shown it takes every touch, so none reaches the joystick or the skill buttons.
class FightGuidePopLayer : public engine::Layer {
public:
    static constexpr int CAPTION_TEXT = 398;

    // Takes `callback`, invoked once with this layer when the pop-up closes; null when it can't be built
    // (the callback is deleted then).
    static FightGuidePopLayer* create(int index, GameDelegateBase* callback);
    ~FightGuidePopLayer() override;
    using engine::Layer::init;
    bool init(int index, GameDelegateBase* callback);
    // The picture, the caption and the touch listener.
    void initItem();
    // Tells the opener (once) and leaves the parent.
    void close();

    int index = 0;
    GameDelegateBase* callback = nullptr;  // owned
};
