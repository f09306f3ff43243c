/*
 * Lays out the text first, sizes the background from it, then uses the arrow's length to place the
 * bubble beside the target. The bubble's position is in the same coordinates as the target's, so
 * both need the same parent space. A failed step makes create delete the partly built node.
 */
#include "Widget/GuideTip.h"

#include "Widget/WidgetRichText.h"
#include "engine/render/NineSliceSprite.h"
#include "engine/render/Sprite.h"

namespace {

const char kFont[] = "fonts/FZY3JW.TTF";
const engine::Size kTextBox(500, 35);
constexpr int kLineSpacing = 2;
constexpr float kPadding = 65.0f;
// How far the arrow's base reaches into the bubble's rounded edge.
constexpr float kArrowOverlap = 11.0f;

}  // namespace

GuideTip* GuideTip::create(const char* text, engine::Vec2 side, engine::Vec2 targetPos, engine::Size targetSize,
                           int fontSize)
{
    auto* tip = new (std::nothrow) GuideTip();
    if (tip && tip->initSelf(text, side, targetPos, targetSize, fontSize)) {
        tip->autorelease();
        return tip;
    }
    delete tip;
    return nullptr;
}

bool GuideTip::initSelf(const char* text, engine::Vec2 side, engine::Vec2 targetPos, engine::Size targetSize,
                        int fontSize)
{
    if (!Node::init()) return false;
    WidgetRichText* label = WidgetRichText::create(text, kTextBox, kLineSpacing, kFont, static_cast<float>(fontSize),
                                                   engine::Color3B(255, 255, 255), 1.0f);
    if (!label) return false;
    // The 87-point picture splits into 40 + 7 + 40: the rounded 40-point edges keep their size and
    // only the middle 7 stretch.
    engine::NineSliceSprite* bg =
        engine::NineSliceSprite::create(BACKGROUND_FILE, engine::Rect(0, 0, 87, 87), engine::Rect(40, 40, 7, 7));
    if (!bg) return false;
    const engine::Size& textSize = label->getContentSize();
    // The padding is the total of both sides: a 300 by 70 text gives a 365 by 135 bubble with 32.5
    // points around the text.
    engine::Size bgSize(textSize.width + kPadding, textSize.height + kPadding);
    bg->setContentSize(bgSize);
    bg->setPosition(bgSize.width / 2, bgSize.height / 2);
    // The block's position is its lower-left corner.
    label->setPosition((bgSize.width - textSize.width) / 2, (bgSize.height - textSize.height) / 2);
    bg->addChild(label);
    addChild(bg);
    setContentSize(bgSize);

    engine::Sprite* arrow = engine::Sprite::create(ARROW_FILE);
    if (!arrow) return false;
    m_arrow = arrow;
    addChild(arrow);
    // The arrow's length along its pointing direction, whichever way it is turned below.
    float a = arrow->getContentSize().height;
    // The anchor is put on the edge facing the target, so the bubble grows away from it. With a
    // target at x 300, width 100, side.x 10 and a 30-point arrow, that edge lands at 300 + 50 + 10
    // + 30 = 390. The arrow's centre is at 11 - 15 = -4 inside the bubble, so its point is at 371,
    // 21 points from the target.
    if (side.x > 0) {
        setAnchorPoint(engine::Vec2(0, 0.5f));
        setPosition(targetPos.x + targetSize.width / 2 + side.x + a, targetPos.y);
        arrow->setRotation(90);
        arrow->setPosition(kArrowOverlap - a / 2, bgSize.height / 2);
    } else if (side.x < 0) {
        // Here side.x is negative, so adding it moves the bubble further left and widens the gap.
        setAnchorPoint(engine::Vec2(1, 0.5f));
        setPosition(targetPos.x - targetSize.width / 2 + side.x - a, targetPos.y);
        arrow->setRotation(-90);
        arrow->setPosition(bgSize.width + a / 2 - kArrowOverlap, bgSize.height / 2);
    } else if (side.y > 0) {
        setAnchorPoint(engine::Vec2(0.5f, 0));
        setPosition(targetPos.x, targetPos.y + targetSize.height / 2 + side.y + a);
        arrow->setPosition(bgSize.width / 2, kArrowOverlap - a / 2);
    } else {
        // Also taken for a zero side vector, which puts the bubble below with no extra gap.
        setAnchorPoint(engine::Vec2(0.5f, 1));
        setPosition(targetPos.x, targetPos.y - targetSize.height / 2 + side.y - a);
        arrow->setRotation(180);
        arrow->setPosition(bgSize.width / 2, bgSize.height + a / 2 - kArrowOverlap);
    }
    return true;
}
