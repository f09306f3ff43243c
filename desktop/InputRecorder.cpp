// Recording input scripts.
#include "desktop/InputRecorder.h"

#include "engine/Log.h"
#include "engine/base/Director.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Scene.h"

#include <algorithm>
#include <cmath>

namespace {

// A press that moves no further than this (frame pixels) is a tap.
constexpr float kTapSlop = 8.0f;
// After a wait for a scene or a tag, the person's own pause is kept up to this many frames.
constexpr long kPauseAfterWait = 30;
// A node with this tag is passed over as a result, but its children are still searched.
constexpr int kRootLayerTag = 9100002;

// Gives -1 when no scene runs, which writeStep takes as a reason to write no scene wait.
int sceneTag()
{
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    return scene ? scene->getTag() : -1;
}

// The point is brought into the node's own space, where the node is an upright rectangle from (0,
// 0) to its content size; the edges count as inside.
bool containsPoint(const engine::Node* node, const engine::Vec2& world)
{
    engine::Vec2 local = node->convertToNodeSpace(world);
    const engine::Size& size = node->getContentSize();
    return local.x >= 0 && local.y >= 0 && local.x <= size.width && local.y <= size.height;
}

// Children drawn last are on top: search them first.
int innermostTag(const engine::Node* node, const engine::Vec2& world)
{
    const std::vector<engine::Node*>& children = node->getChildren();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        const engine::Node* child = *it;
        // A hidden node hides its whole subtree from the search.
        if (!child->isVisible()) continue;
        // The children are asked even when the point lies outside this node, since a child may
        // reach beyond its parent.
        int inner = innermostTag(child, world);
        if (inner != -1) return inner;
        // The edges are inclusive, so without the size check an empty node would match a point
        // exactly on its origin.
        if (child->getTag() != -1 && child->getTag() != kRootLayerTag && containsPoint(child, world) &&
            child->getContentSize().width > 0 && child->getContentSize().height > 0)
            return child->getTag();
    }
    return -1;
}

}  // namespace

InputRecorder::InputRecorder(const std::string& path)
{
    m_file = std::fopen(path.c_str(), "w");
    if (!m_file) {
        engine::log("record: cannot write %s", path.c_str());
        return;
    }
    std::fprintf(m_file, "# qvclient input, recorded; replay with --replay %s\n", path.c_str());
    std::fflush(m_file);
    // Registered only once the file is open; after a failed open the observer set before stays in
    // place.
    engine::InputObserver::set(this);
}

InputRecorder::~InputRecorder()
{
    // Another observer may have been set since; only this one is taken out.
    if (engine::InputObserver::get() == this) engine::InputObserver::set(nullptr);
    if (m_file) std::fclose(m_file);
}

int InputRecorder::tagAt(float px, float py)
{
    engine::Director* director = engine::Director::getInstance();
    engine::Scene* scene = director->getRunningScene();
    if (!scene) return -1;
    return innermostTag(scene, director->convertFrameToDesign(engine::Vec2(px, py)));
}

void InputRecorder::writeStep(const std::string& line, int tag)
{
    if (!m_file) return;
    bool waited = false;
    int scene = sceneTag();
    // A scene wait is written only when the tag differs from the last one written, so several
    // steps in one scene share a single wait.
    if (scene != m_lastScene && scene != -1) {
        std::fprintf(m_file, "wait scene %d\n", scene);
        m_lastScene = scene;
        waited = true;
    }
    if (tag != -1) {
        std::fprintf(m_file, "wait tag %d\n", tag);
        waited = true;
    }
    // Can be negative: with a press at frame 100, a key at 105 and the release at 110, the tap is
    // written with m_frame 100 and m_lastFrame 105. No frame wait is written then.
    long pause = m_frame - m_lastFrame;
    // A pause of 200 frames becomes 30 after a scene or tag wait, but stays 200 without one.
    if (waited) pause = std::min(pause, kPauseAfterWait);
    if (pause > 0) std::fprintf(m_file, "wait frames %ld\n", pause);
    std::fprintf(m_file, "%s\n", line.c_str());
    std::fflush(m_file);
    m_lastFrame = m_frame;
}

// Nothing is written before the release, because only then is it known whether the touch was a tap
// or a drag.
void InputRecorder::onTouch(engine::EventTouch::EventCode code, int id, float px, float py)
{
    using Code = engine::EventTouch::EventCode;
    char line[128];
    if (code == Code::Began) {
        if (m_down) return;  // one finger is recorded
        m_down = true;
        m_moved = false;
        m_touchId = id;
        m_downX = px;
        m_downY = py;
        m_downFrame = m_frame;
        // Looked up at the press, as another node may lie under the point by the release.
        m_downTag = tagAt(px, py);
        return;
    }
    // Codes other than Began and Moved pass this point and end the touch.
    if (!m_down || id != m_touchId) return;
    if (code == Code::Moved) {
        // Once set it stays set, so a finger that returns to its start still makes a drag. Each
        // axis is measured alone: 8 across and 8 down is still a tap.
        if (std::fabs(px - m_downX) > kTapSlop || std::fabs(py - m_downY) > kTapSlop) m_moved = true;
        return;
    }
    m_down = false;
    if (!m_moved) {
        std::snprintf(line, sizeof(line), "tap %g %g", static_cast<double>(m_downX), static_cast<double>(m_downY));
        // The pause is counted to the press, not the release.
        long release = m_frame;
        m_frame = m_downFrame;
        writeStep(line, m_downTag);
        m_frame = release;
        // With the last step at frame 60, a press at 100 and a release at 105, the pause written
        // is 40, and the next one is counted from 105.
        m_lastFrame = release;
        return;
    }
    // At least 1, because the parser refuses a drag over 0 frames.
    long frames = std::max(1L, m_frame - m_downFrame);
    std::snprintf(line, sizeof(line), "drag %g %g %g %g %ld", static_cast<double>(m_downX),
                  static_cast<double>(m_downY), static_cast<double>(px), static_cast<double>(py), frames);
    long release = m_frame;
    m_frame = m_downFrame;
    writeStep(line);
    m_frame = release;
    m_lastFrame = release;
}

void InputRecorder::onKey(engine::KeyCode key, bool pressed)
{
    if (pressed) return;  // a key is recorded once, when it is let go
    writeStep(key == engine::KeyCode::Back   ? std::string("key back")
              : key == engine::KeyCode::Menu ? std::string("key menu")
                                             : "key " + std::to_string(static_cast<int>(key)));
}

void InputRecorder::onText(const std::string& utf8)
{
    // A line break would end the step: typed text is kept to one line.
    std::string text;
    // Text made up only of line breaks leaves nothing and writes no step, as the parser refuses an
    // empty text step.
    for (char c : utf8)
        if (c != '\n' && c != '\r') text += c;
    if (!text.empty()) writeStep("text " + text);
}

void InputRecorder::onDeleteBackward()
{
    writeStep("delete");
}

void InputRecorder::onReturn()
{
    writeStep("return");
}
