// Replaying an input script.
#include "desktop/InputPlayer.h"

#include "engine/Log.h"
#include "engine/base/Director.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Scene.h"
#include "engine/render/GLView.h"
#include "engine/ui/TextInput.h"

#include <algorithm>

namespace {

using Code = engine::EventTouch::EventCode;

// Searches depth first, testing a child before its descendants, so the first match in child order
// wins when a tag occurs twice. A hidden child is skipped with everything below it, since its
// descendants aren't drawn either. The starting node itself is not tested.
engine::Node* searchVisible(engine::Node* node, int tag)
{
    for (engine::Node* child : node->getChildren()) {
        if (!child->isVisible()) continue;
        if (child->getTag() == tag) return child;
        if (engine::Node* found = searchVisible(child, tag)) return found;
    }
    return nullptr;
}

// The node's centre in frame pixels, origin top left.
void framePointOf(const engine::Node* node, engine::GLView* view, float* px, float* py)
{
    // The centre goes from the node's own space to world space, then through the view's scale and
    // viewport offset to pixels. World y grows upwards and frame y downwards, hence the
    // subtraction: at height 750, scale 1.5 and no offset, world y 100 becomes 600.
    engine::Size size = node->getContentSize();
    engine::Vec2 world = node->getNodeToWorldTransform().apply(engine::Vec2(size.width / 2, size.height / 2));
    engine::Rect port = view->getViewPortRect();
    float sx = view->getScaleX(), sy = view->getScaleY();
    *px = port.origin.x + world.x * sx;
    *py = view->getFrameSize().height - (port.origin.y + world.y * sy);
}

}  // namespace

engine::Node* InputPlayer::findVisibleTag(int tag)
{
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    return scene ? searchVisible(scene, tag) : nullptr;
}

// Tests the wait at the front of the script, once per frame until it holds. Each failed test
// raises m_waited, which advance clears when the step passes.
bool InputPlayer::ready(const InputStep& step)
{
    bool holds = true;
    const char* what = nullptr;
    switch (step.kind) {
    case InputStep::Kind::WaitFrames:
        // A wait of 3 fails with m_waited at 0, 1 and 2 and passes on the fourth call, so three
        // frames are held back. A wait of 0 passes at once.
        holds = m_waited >= step.number;
        break;
    case InputStep::Kind::WaitScene: {
        engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
        holds = scene && scene->getTag() == step.number;
        what = "scene";
        break;
    }
    case InputStep::Kind::WaitTag:
        holds = findVisibleTag(step.number) != nullptr;
        what = "tag";
        break;
    default:
        break;
    }
    if (!holds) {
        // Logged on the first failed test only, or a long wait would write a line every frame.
        // Frame waits leave `what` null and stay silent.
        if (what && !m_logged) engine::log("replay: step %zu waits for %s %d", m_next + 1, what, step.number);
        m_logged = true;
        ++m_waited;
    }
    return holds;
}

// Returns true when the step is finished, and false to be called again next frame with m_phase
// telling how far it got.
bool InputPlayer::act(const InputStep& step, engine::GLView* view)
{
    switch (step.kind) {
    case InputStep::Kind::Tap:
    case InputStep::Kind::TapTag:
        if (m_phase == 0) {
            m_tapX = step.x;
            m_tapY = step.y;
            if (step.kind == InputStep::Kind::TapTag) {
                // A missing node ends the step instead of blocking the script, so a script that
                // can't be sure of the node needs a tag wait first.
                engine::Node* node = findVisibleTag(step.number);
                if (!node) {
                    engine::log("replay: step %zu: no visible node with tag %d to tap", m_next + 1, step.number);
                    return true;
                }
                framePointOf(node, view, &m_tapX, &m_tapY);
            }
            // The press and the release fall in separate frames. The point is kept in m_tapX and
            // m_tapY so that both land on the same spot even if the node moves in between.
            view->injectTouch(Code::Began, 0, m_tapX, m_tapY);
            m_phase = 1;
            return false;
        }
        view->injectTouch(Code::Ended, 0, m_tapX, m_tapY);
        return true;
    case InputStep::Kind::Drag: {
        if (m_phase == 0) view->injectTouch(Code::Began, 0, step.x, step.y);
        // With 4 moves, the first call presses and moves a quarter of the way, the next three
        // reach the end point, and the fifth releases. With 0 moves the press and release come in
        // one call, and the division below is not reached.
        if (m_phase >= step.number) {
            view->injectTouch(Code::Ended, 0, step.toX, step.toY);
            return true;
        }
        ++m_phase;
        float t = static_cast<float>(m_phase) / static_cast<float>(step.number);
        view->injectTouch(Code::Moved, 0, step.x + (step.toX - step.x) * t, step.y + (step.toY - step.y) * t);
        return false;
    }
    case InputStep::Kind::Key:
        view->injectKey(static_cast<engine::KeyCode>(step.number), true);
        view->injectKey(static_cast<engine::KeyCode>(step.number), false);
        return true;
    case InputStep::Kind::Text:
        if (!engine::TextInput::getInstance()->insertText(step.text))
            engine::log("replay: step %zu: no edit box has the focus", m_next + 1);
        return true;
    case InputStep::Kind::Delete:
        engine::TextInput::getInstance()->deleteBackward();
        return true;
    case InputStep::Kind::Return:
        engine::TextInput::getInstance()->pressReturn();
        return true;
    default:
        return true;
    }
}

// Called once per frame by the run loop, before the director's step. Waits and input steps share
// m_next but keep separate progress: m_waited and m_logged for waits, m_phase for input.
void InputPlayer::advance(engine::GLView* view)
{
    // Waits that already hold pass at once; one input step acts per frame, as a person's would.
    while (m_next < m_steps.size()) {
        const InputStep& step = m_steps[m_next];
        bool isWait = step.kind == InputStep::Kind::WaitFrames || step.kind == InputStep::Kind::WaitScene ||
                      step.kind == InputStep::Kind::WaitTag;
        if (isWait) {
            if (!ready(step)) return;
            ++m_next;
            // Cleared for the next wait, which would otherwise start with this one's frames
            // already counted and its log line suppressed.
            m_waited = 0;
            m_logged = false;
            continue;
        }
        if (act(step, view)) {
            ++m_next;
            m_phase = 0;
        }
        // Leaves even when the step finished, so whatever follows an input step is first looked at
        // in the next frame.
        return;
    }
}
