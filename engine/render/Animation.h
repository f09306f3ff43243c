// The sprite side of frame animation: an Animation is a list of sprite frames with a delay
// per frame and a loop count; Animate runs one on a sprite, showing each frame in turn, and
// can put the sprite's original frame back when it stops.
#pragma once

#include <string>
#include <vector>

#include "engine/actions/FrameAnimate.h"
#include "engine/base/Ref.h"

namespace engine {

class SpriteFrame;

class Animation : public Ref {
public:
    static Animation* create();
    // Frames are retained; null entries are skipped.
    static Animation* createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                                             unsigned loops = 1);

    Animation() = default;
    ~Animation() override;
    bool init() { return true; }
    bool init(const std::vector<SpriteFrame*>& frames, float delayPerUnit, unsigned loops);

    void addSpriteFrame(SpriteFrame* frame);
    // The whole picture of a file (through the texture cache); a missing file adds nothing.
    void addSpriteFrameWithFile(const std::string& filename);
    const std::vector<SpriteFrame*>& getFrames() const { return m_frames; }

    void setDelayPerUnit(float delay) { m_delayPerUnit = delay; }
    float getDelayPerUnit() const { return m_delayPerUnit; }
    void setLoops(unsigned loops) { m_loops = loops; }
    unsigned getLoops() const { return m_loops; }
    void setRestoreOriginalFrame(bool restore) { m_restoreOriginalFrame = restore; }
    bool getRestoreOriginalFrame() const { return m_restoreOriginalFrame; }
    // Seconds for all loops.
    float getDuration() const { return m_delayPerUnit * static_cast<float>(m_frames.size() * m_loops); }

private:
    std::vector<SpriteFrame*> m_frames;  // retained
    float m_delayPerUnit = 0;
    unsigned m_loops = 1;
    bool m_restoreOriginalFrame = false;
};

// Runs an animation on a sprite target (anything else: nothing is shown, one log line).
class Animate : public FrameAnimate {
public:
    // Null (and a log line) for a null or empty animation.
    static Animate* create(Animation* animation);

    Animate() = default;
    ~Animate() override;
    bool init(Animation* animation);

    void startWithTarget(Node* target) override;
    void stop() override;
    // The animation's frames in reverse order.
    Animate* reverse() const override;
    Animation* getAnimation() const { return m_animation; }

private:
    Animation* m_animation = nullptr;        // retained
    SpriteFrame* m_originalFrame = nullptr;  // retained while running
};

}  // namespace engine
