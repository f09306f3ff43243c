/*
 * Runs a one-line ticker: messages become labels that slide across a clipped strip, and those that
 * find no room wait in a queue. appendMsg either starts a line or stores a copy, and update()
 * removes finished labels, starts the next waiting line and sets the strip's visibility. All
 * labels move at the same speed, so the last one in runningLabels is also the rightmost, and
 * hasRoom() needs to look only at that one.
 */
#include "Widget/PublicMsgNode.h"

#include <string>

#include "Widget/NodeClip.h"
#include "data/QuorGameObjWorldMsg.h"
#include "engine/actions/ActionMove.h"
#include "engine/base/Director.h"
#include "engine/nodes/LayerColor.h"
#include "engine/render/Label.h"

namespace {

const char kFont[] = "fonts/FZY3JW.TTF";
constexpr uint8_t kStripAlpha = 175;

}  // namespace

PublicMsgNode* PublicMsgNode::create()
{
    return engine::createAutoreleased<PublicMsgNode>();
}

// Defined here, where the message class is complete, because the queue's unique_ptr elements
// delete it.
PublicMsgNode::~PublicMsgNode() = default;

bool PublicMsgNode::init()
{
    if (!Node::init()) return false;
    engine::Size win = engine::Director::getInstance()->getWinSize();
    engine::Size strip(win.width, STRIP_HEIGHT);
    // In a window 640 high the strip starts at y 464 and its top edge is at 500, 140 below the
    // window's top.
    engine::Vec2 stripOrigin(0, win.height - STRIP_HEIGHT - STRIP_TOP_GAP);
    setContentSize(strip);

    engine::LayerColor* shade =
        engine::LayerColor::create(engine::Color4B(0, 0, 0, kStripAlpha), strip.width, strip.height);
    if (!shade) return false;
    shade->setPosition(stripOrigin);
    addChild(shade);

    clipNode = NodeClip::create();
    if (!clipNode) return false;
    clipNode->setContentSize(strip);
    clipNode->setPosition(stripOrigin);
    // Added after the shade so that the text is drawn over it.
    addChild(clipNode);

    setVisible(false);
    scheduleUpdate();
    return true;
}

// For a clip 800 wide and a last label 200 wide, room opens once the label's centre is left of
// 450, since 450 + 200 + 100 equals 800 - 50.
bool PublicMsgNode::hasRoom() const
{
    return runningLabels.empty() || clipNode->getContentSize().width - RIGHT_MARGIN > calcFarestX();
}

float PublicMsgNode::calcFarestX() const
{
    if (runningLabels.empty()) return clipNode->getContentSize().width;
    const engine::Label* last = runningLabels.back().get();
    return last->getPositionX() + last->getContentSize().width + GAP_BEHIND;
}

void PublicMsgNode::appendMsg(QuorGameObjWorldMsg* msg)
{
    if (!msg) return;
    // Lines already waiting go first, even when room opened since the last update.
    if (pendingMsgs.empty() && hasRoom()) {
        addNewMsg(msg);
        return;
    }
    // A copy of the record as it stands: building it again from its shown text would split off
    // any tag-like part a player typed a second time.
    pendingMsgs.push_back(std::make_unique<QuorGameObjWorldMsg>(*msg));
}

void PublicMsgNode::addNewMsg(QuorGameObjWorldMsg* msg)
{
    std::string text = msg->nick + ": " + msg->msg;
    engine::Label* label = engine::Label::createWithTTF(text, kFont, FONT_SIZE, engine::Size(),
                                                        engine::TextHAlignment::LEFT, engine::TextVAlignment::TOP);
    if (!label) return;
    label->setTextColor(engine::Color4B(255, 0, 0, 255));
    const engine::Size& clip = clipNode->getContentSize();
    float width = label->getContentSize().width;
    float startX = clip.width + width / 2;
    // The overrun lets update() remove the label: its test needs the right edge to be strictly
    // below 0, which a move ending exactly at the edge would not reach.
    float endX = -(width / 2) - LEFT_OVERRUN;
    float y = clip.height / 2;
    label->setPosition(startX, y);
    clipNode->addChild(label);
    runningLabels.emplace_back(label);
    // The duration follows from the distance, so long lines move as fast as short ones. A 200 wide
    // label on an 800 wide clip goes from 900 to -130 in 5.15 seconds.
    label->runAction(engine::MoveTo::create((startX - endX) / SPEED, engine::Vec2(endX, y)));
}

void PublicMsgNode::update(float)
{
    for (size_t i = 0; i < runningLabels.size();) {
        engine::Label* label = runningLabels[i].get();
        if (label->getPositionX() + label->getContentSize().width / 2 < 0) {
            // Detached before the erase, which gives up the list's reference and may free the
            // label.
            label->removeFromParentAndCleanup(true);
            runningLabels.erase(runningLabels.begin() + static_cast<long>(i));
        } else {
            ++i;
        }
    }

    // Runs after the removals, so a strip that has just emptied can take a waiting line in the
    // same frame.
    if (!pendingMsgs.empty() && hasRoom()) {
        std::unique_ptr<QuorGameObjWorldMsg> next = std::move(pendingMsgs.front());
        pendingMsgs.pop_front();
        addNewMsg(next.get());
    }

    bool busy = !runningLabels.empty() || !pendingMsgs.empty();
    if (busy != isVisible()) setVisible(busy);
}
