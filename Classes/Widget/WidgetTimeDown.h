// A timer label that moves one unit per tick toward a target value and reports when it gets
// there: battle end time, matching wait, sprite choice time, battle tips. It counts while on
// screen and catches up with the wall clock when it comes back.
#pragma once

#include <cstdint>
#include <string>

#include "core/GameDelegateSlot.h"
#include "engine/base/Color.h"
#include "engine/nodes/Node.h"

class GameDelegateBase;

namespace engine {
class Label;
}

// Main thread only.
class WidgetTimeDown : public engine::Node {
public:
    // Text formats of the value v (h = v / 3600, m = v % 3600 / 60, s = v % 60).
    enum Format {
        FORMAT_HMS = 0,      // "%02d:%02d:%02d"
        FORMAT_SHORT = 1,    // "%d:%d:%d", "%d:%d" or "%d" by magnitude
        FORMAT_MINUTES = 2,  // "%02d:%02d" of whole minutes and seconds
        // Any other value: "%d", moving evenly from the start to the target over one tick.
    };

    // A timer from `from` toward `to`, one unit per `tickSeconds`, in the font "fonts/FZY3JW.TTF"
    // at `fontSize` in `color`. Autoreleased; null when it cannot be built.
    static WidgetTimeDown* create(int from, int to, int tickSeconds, int format, int fontSize,
                                  const engine::Color4B& color);
    // A timer without a label: it never counts.
    static WidgetTimeDown* create();

    WidgetTimeDown();
    // Deletes the delegate.
    ~WidgetTimeDown() override = default;

    bool init() override;
    bool init(int from, int to, int tickSeconds, int format, int fontSize, const engine::Color4B& color);

    // Takes `delegate`, invoked with this widget when the value reaches the target; the one it
    // replaces is deleted (after its call, when it replaces itself). Null clears it.
    void setDelegate(GameDelegateBase* delegate);
    // Restarts from `value` toward the same target; the text changes with the next step. A timer
    // that has finished counts again only after its next entry on the stage.
    void setFrom(int value);
    // The current value.
    int getValue() const { return fromValue; }
    engine::Label* getLabel() const { return label; }

    // The text `format` gives for `value`.
    static std::string formatValue(int value, int format);

    // Catches up with the time spent off the stage, then counts every frame.
    void onEnter() override;
    // Stops counting and remembers when it left.
    void onExit() override;
    void update(float dt) override;

    // While set, the per-frame update does nothing.
    bool paused = false;

private:
    bool reachedTarget() const;
    bool isStepFormat() const { return format >= 0 && format <= 2; }
    // Formats other than the stepping ones: the value between start and target after elapsedMs.
    int interpolatedValue() const;
    void finish();
    void refreshText();
    void fitToLabel();

    GameDelegateSlot delegate;
    engine::Label* label = nullptr;  // a child
    int fromValue = 0;
    int toValue = 0;
    int distance = 0;
    int format = 0;
    int tickSeconds = 0;
    float elapsedMs = 0.0f;
    bool countDown = true;
    double exitTime = -1.0;  // monotonic seconds when it left the stage; negative once caught up
};
