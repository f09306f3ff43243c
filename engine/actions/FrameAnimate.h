// Frame animation timing: steps through a list of frames, each shown for its share of the duration,
// and calls the setter with the frame index whenever the shown frame changes. What a frame is (a sprite
// frame, a texture rectangle) is the setter's business.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "engine/actions/Action.h"

namespace engine {

class FrameAnimate : public ActionInterval {
public:
    using FrameSetter = std::function<void(Node* target, size_t frameIndex)>;

    // `frameCount` frames of `delayPerFrame` seconds each.
    static FrameAnimate* create(size_t frameCount, float delayPerFrame, FrameSetter setter);
    // Frame i lasts delayUnits[i] * delayPerUnit seconds.
    static FrameAnimate* createWithUnits(const std::vector<float>& delayUnits, float delayPerUnit, FrameSetter setter);

    bool init(const std::vector<float>& delayUnits, float delayPerUnit, FrameSetter setter);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    size_t getFrameCount() const { return m_starts.size(); }

private:
    std::vector<float> m_starts;  // start of each frame as a fraction of the duration
    FrameSetter m_setter;
    size_t m_nextFrame = 0;
    long m_shownFrame = -1;
};

}  // namespace engine
