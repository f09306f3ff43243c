// The world-message ticker: the strip near the top of the lobby and of the battle in which
// world-chat lines scroll from right to left, one after another, each waiting for room.
#pragma once

#include <deque>
#include <memory>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/nodes/Node.h"

class NodeClip;
class QuorGameObjWorldMsg;

namespace engine {
class Label;
class LayerColor;
}  // namespace engine

// Main thread only: appendMsg from the chat handler, the rest in the per-frame update.
class PublicMsgNode : public engine::Node {
public:
    // Height of the strip and its top edge's distance below the window's top.
    static constexpr float STRIP_HEIGHT = 36.0f;
    static constexpr float STRIP_TOP_GAP = 140.0f;
    static constexpr int FONT_SIZE = 30;
    // Points per second.
    static constexpr float SPEED = 200.0f;
    // A following line waits until the last one has this much space behind it ...
    static constexpr float GAP_BEHIND = 100.0f;
    // ... and this much margin remains before the strip's right end.
    static constexpr float RIGHT_MARGIN = 50.0f;
    // A line moves on this far past the left end.
    static constexpr float LEFT_OVERRUN = 30.0f;

    // Builds the hidden strip, the clip node and the empty line list, and starts the per-frame
    // update. Autoreleased; null if construction fails. The scene adds it to its own layer.
    static PublicMsgNode* create();

    PublicMsgNode() = default;
    // Deletes every waiting copy.
    ~PublicMsgNode() override;
    bool init() override;

    // Shows the line at once if there is room, else queues a copy; the caller keeps `msg`.
    void appendMsg(QuorGameObjWorldMsg* msg);
    // The clip width when nothing runs, else the last running label's centre x + its width +
    // GAP_BEHIND.
    float calcFarestX() const;
    // Starts one label of "nick: text" just beyond the right end, moving to the left.
    void addNewMsg(QuorGameObjWorldMsg* msg);
    // Drops labels past the left end, starts at most one waiting line, shows the strip while
    // anything runs or waits.
    void update(float dt) override;

    // For the screens and tests: the labels on the strip in the order they entered, the lines
    // waiting, and the clip node holding the labels.
    const std::vector<engine::RefPtr<engine::Label>>& getRunningLabels() const { return runningLabels; }
    size_t getPendingCount() const { return pendingMsgs.size(); }
    NodeClip* getClipNode() const { return clipNode; }

private:
    bool hasRoom() const;

    std::vector<engine::RefPtr<engine::Label>> runningLabels;
    std::deque<std::unique_ptr<QuorGameObjWorldMsg>> pendingMsgs;  // oldest first
    NodeClip* clipNode = nullptr;                                  // a child
};
