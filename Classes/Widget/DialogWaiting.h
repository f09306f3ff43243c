// The request-and-wait overlay: one shared layer with a small framed panel, a row of bobbing
// bullets and an optional text, shown on the running scene's main layer while a request is
// outstanding. While shown with its blocking flag set it takes every touch; it swallows keys.
// A server that never answers must not lock the player out: the overlay ends by itself after
// DEADLINE seconds of engine time with a toast and a log line naming the request, and a late reply
// is handled as usual. Purchases keep the overlay until their answer (showUntilAnswered).
#pragma once

#include "engine/nodes/Layer.h"

namespace engine {
class Event;
class Label;
class Sprite;
class Touch;
enum class KeyCode : int;
}  // namespace engine

// Main thread only.
class DialogWaiting : public engine::Layer {
public:
    static constexpr int TAG_DIALOG_WAITING = 9100000;
    static constexpr int TAG_SCENE_MAIN_LAYER = 9100002;
    static constexpr int TAG_EFFECT_HOLDER = 80000;
    static constexpr int TAG_SHADOW = 80001;
    static constexpr int WAITING_Z = 10000;
    // Seconds of engine time a server wait may last: the reconnect limit.
    static constexpr float DEADLINE = 20;
    // The toast when it has passed (the text tables have no line for it).
    static constexpr const char* NO_ANSWER_TEXT = "The server did not answer";
    static constexpr const char* DEADLINE_KEY = "waiting_deadline";

    // The overlay, made on first use and kept for the whole run. `withEffect` restarts the
    // animation; a non-null `tip` becomes the text (null leaves it as it is).
    static DialogWaiting* getInstance(const char* tip, bool withEffect);
    // Drops the kept overlay (application teardown, and tests that start clean).
    static void destroyInstance();

    // What every request site does before its request: unless the overlay already sits on the
    // running scene's main layer, it moves there at z WAITING_Z with its animation restarted
    // and the blocking flag set. Nothing without a running scene or main layer. Each call (re)starts
    // the deadline for the request sent next.
    static void show();
    // The same for a purchase: no deadline, so that no second purchase can start while the first
    // one's answer is still to come.
    static void showUntilAnswered();
    // What the reply, a failure or a close does: the overlay leaves its parent (if any) and the
    // blocking flag is cleared.
    static void hide();

    static DialogWaiting* create(const char* tip);
    using engine::Layer::init;
    bool init(const char* tip);

    // The label's text; null gives the empty text.
    void setTip(const char* tip);
    // Refills the holder with a random bullet picture and starts the wave.
    void createWaitEffect();
    // Starts one bullet bobbing by half its tag, forever.
    void showEffect(engine::Ref* piece);
    // A black veil at alpha 125 behind everything (once), and its removal.
    void showShadow();
    void hideShadow();

    // A touch is taken only while the blocking flag is set; moves and ends do nothing.
    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchMoved(engine::Touch* touch, engine::Event* event);
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);
    // Every key that reaches the overlay stops here.
    virtual void onKeyReleased(engine::KeyCode code, engine::Event* event);

    // Stops the animation, then leaves the parent.
    void removeFromParentAndCleanup(bool cleanup);

    engine::Label* getLabel() const { return m_label; }
    engine::Sprite* getEffectHolder() const;

    // Set by the request sites while they wait: the overlay then takes every touch.
    bool blockTouches = false;

    // The deadline passed: the overlay goes, with the toast and a log line naming the request.
    void onDeadline();

private:
    static void showOnMainLayer(bool withDeadline);
    void stopEffect();

    engine::Label* m_label = nullptr;  // a child
    unsigned m_awaitedRequest = 0;     // GameManager's number of the request the deadline is for
};
