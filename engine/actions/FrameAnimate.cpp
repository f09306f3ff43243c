/*
 * Turns a list of frame delays into start fractions of the whole duration and calls a setter as
 * playback passes them. Both factories feed init, which fills m_starts; startWithTarget rewinds
 * the cursor, and update only moves it forward, so a replay needs a new start.
 */
#include "engine/actions/FrameAnimate.h"

#include "engine/Log.h"

namespace engine {

FrameAnimate* FrameAnimate::create(size_t frameCount, float delayPerFrame, FrameSetter setter)
{
    return createAutoreleased<FrameAnimate>(std::vector<float>(frameCount, 1.0f), delayPerFrame, std::move(setter));
}

FrameAnimate* FrameAnimate::createWithUnits(const std::vector<float>& delayUnits, float delayPerUnit,
                                            FrameSetter setter)
{
    return createAutoreleased<FrameAnimate>(delayUnits, delayPerUnit, std::move(setter));
}

bool FrameAnimate::init(const std::vector<float>& delayUnits, float delayPerUnit, FrameSetter setter)
{
    if (delayUnits.empty() || !setter) {
        log("FrameAnimate: no frames or no frame setter");
        return false;
    }
    float total = 0.0f;
    for (float u : delayUnits) total += u > 0.0f ? u : 0.0f;
    float accumulated = 0.0f;
    for (float u : delayUnits) {
        // Negative units count as zero. Units 1, 2, 1 total 4 and give starts 0, 0.25 and 0.75.
        m_starts.push_back(total > 0.0f ? accumulated / total : 0.0f);
        accumulated += u > 0.0f ? u : 0.0f;
    }
    m_setter = std::move(setter);
    return initWithDuration(total * delayPerUnit);
}

void FrameAnimate::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    m_nextFrame = 0;
    m_shownFrame = -1;
}

void FrameAnimate::update(float t)
{
    if (!m_target) return;
    // The last frame whose start has been reached.
    size_t frame = m_nextFrame;
    bool changed = false;
    // Several starts passed in one call yield only the last frame. At t = 1 the rest are consumed,
    // whatever rounding did to their starts.
    while (m_nextFrame < m_starts.size() && (t >= 1.0f || m_starts[m_nextFrame] <= t)) {
        frame = m_nextFrame++;
        changed = true;
    }
    if (changed && static_cast<long>(frame) != m_shownFrame) {
        m_shownFrame = static_cast<long>(frame);
        m_setter(m_target, frame);
    }
}

}  // namespace engine
