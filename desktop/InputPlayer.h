// Plays an input script into a view, one frame at a time: waits hold the script until their
// condition is met, a tap presses on one frame and releases on the next, a drag moves once a frame.
#pragma once

#include "desktop/InputScript.h"

#include <vector>

namespace engine {
class GLView;
class Node;
}  // namespace engine

class InputPlayer {
public:
    explicit InputPlayer(std::vector<InputStep> steps) : m_steps(std::move(steps)) {}

    // Runs what the script does in this frame, before the frame itself runs.
    void advance(engine::GLView* view);
    bool finished() const { return m_next >= m_steps.size() && m_phase == 0; }
    size_t nextStep() const { return m_next; }

    // A visible node with `tag` on the running scene (every parent visible too), or null.
    static engine::Node* findVisibleTag(int tag);

private:
    // Whether the step at m_next may act now; waits count their frames here.
    bool ready(const InputStep& step);
    // Acts for this frame; true when the step is done.
    bool act(const InputStep& step, engine::GLView* view);

    std::vector<InputStep> m_steps;
    size_t m_next = 0;
    int m_waited = 0;       // frames waited on the current step
    int m_phase = 0;        // frames into the current touch step (0: not started)
    bool m_logged = false;  // the current wait has been logged
    float m_tapX = 0, m_tapY = 0;
};
