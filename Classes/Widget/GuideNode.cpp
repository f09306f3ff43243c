/*
 * Builds a box with one corner picture turned four ways, then runs an endless pulse on the box
 * itself, so the marks move together. If a step fails, create deletes the half-built node and
 * returns null.
 */
#include "Widget/GuideNode.h"

#include "engine/actions/ActionScale.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/Sequence.h"
#include "engine/render/Sprite.h"

namespace {

const char kCornerFile[] = "comm/guide.png";
constexpr float kInset = 10.0f;
constexpr float kPulseScale = 0.9f;
constexpr float kPulseSeconds = 0.5f;

}  // namespace

GuideNode* GuideNode::create(engine::Size size)
{
    auto* node = new (std::nothrow) GuideNode();
    if (node && node->initSelf(size)) {
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

bool GuideNode::initSelf(engine::Size size)
{
    if (!Node::init()) return false;
    setContentSize(size);
    // Scaling works around the anchor, so the marks close in on the middle of the target.
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));

    // The picture is the top-right corner; the others are it turned.
    struct Corner {
        float x, y, rotation;
    };
    // For a 200 by 100 box the marks' centres are (10, 90), (190, 90), (190, 10) and (10, 10).
    const Corner corners[] = {
        {kInset, size.height - kInset, 270},
        {size.width - kInset, size.height - kInset, 0},
        {size.width - kInset, kInset, 90},
        {kInset, kInset, 180},
    };
    for (const Corner& corner : corners) {
        engine::Sprite* mark = engine::Sprite::create(kCornerFile);
        if (!mark) return false;
        mark->setPosition(corner.x, corner.y);
        mark->setRotation(corner.rotation);
        addChild(mark);
    }

    auto* shrink = engine::ScaleBy::create(kPulseSeconds, kPulseScale);
    // The reverse scales by 1 / 0.9, so each cycle ends at the starting size and the pulse does
    // not shrink the box over time.
    runAction(engine::RepeatForever::create(engine::Sequence::create({shrink, shrink->reverse()})));
    return true;
}
