// The tutorial's speech bubbles: rich text in a stretched bubble with a pointer on one side.
#include "fight/FightGuideHandler.h"

#include "engine/render/NineSliceSprite.h"
#include "engine/render/Sprite.h"

#include "Widget/WidgetRichText.h"
#include "fight/FightGuideMath.h"
#include "fight/FightUtil.h"

namespace {

// Builds a tutorial speech bubble as one node sized from its text. The text is laid out first,
// because the background and the pointer's place both depend on its measured size. The caller gets
// an unparented node, or null when the text block can't be made.
constexpr const char* kBubbleFile = "comm/guidebg.png";
constexpr const char* kPointerFile = "comm/guidept.png";
const engine::Rect kBubbleRect(0, 0, 87, 87);
const engine::Rect kBubbleInsets(40, 40, 7, 7);
// The bubble's margin around the text, both sides together.
constexpr float kMargin = 65;

}  // namespace

engine::Node* FightGuideHandler::createGuideTip(const char* text, int side)
{
    WidgetRichText* words = WidgetRichText::create(text ? text : "", engine::Size(350, 35), 2, FightUtil::FONT, 28,
                                                   engine::Color3B(255, 255, 255), 1);
    if (!words) return nullptr;
    const engine::Size textSize = words->getContentSize();
    // A text block of 100 by 35 gives a tip of 165 by 100, with 32.5 free on each side.
    const engine::Size size(textSize.width + kMargin, textSize.height + kMargin);
    engine::Node* tip = engine::Node::create();
    tip->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    tip->setContentSize(size);
    engine::NineSliceSprite* bubble = engine::NineSliceSprite::create(kBubbleFile, kBubbleRect, kBubbleInsets);
    // Without the background the text and the pointer are still shown.
    if (bubble) {
        bubble->setPreferredSize(size);
        bubble->setPosition(size.width / 2, size.height / 2);
        tip->addChild(bubble);
    }
    // The text block's position is its lower-left corner.
    words->setPosition((size.width - textSize.width) / 2, (size.height - textSize.height) / 2);
    tip->addChild(words, 1);
    engine::Sprite* pointer = engine::Sprite::create(kPointerFile);
    // The pointer's place is in the tip's own coordinates, so it must be computed from the same
    // size as the bubble.
    const FightGuideMath::Pointer place = FightGuideMath::tipPointer(side, size, pointer->getContentSize().height);
    pointer->setPosition(place.position);
    pointer->setRotation(place.rotation);
    // Order 2 draws the pointer above the bubble's edge, which it overlaps.
    tip->addChild(pointer, 2);
    return tip;
}
