/*
 * Draws a whole number with digit pictures cut from a strip of ten equally wide cells, 0 to 9 from
 * left to right. The two create functions differ in where the strip comes from, a texture file of
 * its own or a frame within a shared sheet, and both end in initStrip. ChangNum stores the value
 * without its sign and has layoutDigits build one child sprite per digit, optionally animated.
 */
#include "Widget/WidgetNum.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/actions/Actions.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

namespace {

// The decimal digits of a non-negative value, most significant first; "0" for zero.
std::vector<int> digitsOf(long long value)
{
    std::vector<int> digits;
    // The body runs once even for 0, which yields one digit. For 305 it takes 5, 0 and 3, each put
    // in front of the last, giving 3, 0, 5.
    do {
        digits.insert(digits.begin(), static_cast<int>(value % 10));
        value /= 10;
    } while (value > 0);
    return digits;
}

}  // namespace

WidgetNum* WidgetNum::create(const char* stripFile, int value, float scale, bool animate, bool keepSpread,
                             float duration)
{
    engine::Texture2D* texture = stripFile ? engine::TextureCache::getInstance()->addImage(stripFile) : nullptr;
    engine::Rect rect;
    if (texture) {
        rect = engine::Rect(0, 0, static_cast<float>(texture->getPixelsWide()),
                            static_cast<float>(texture->getPixelsHigh()));
    }
    // A missing texture does not stop creation: the widget then has an empty strip rectangle, zero
    // size and no digits.
    auto* widget = new WidgetNum();
    if (widget->initStrip(texture, rect, true, value, scale, animate, keepSpread, duration)) {
        widget->autorelease();
        return widget;
    }
    delete widget;
    return nullptr;
}

WidgetNum* WidgetNum::createWithFrameName(const char* frameName, int value, float scale, bool animate, bool keepSpread,
                                          float duration)
{
    engine::SpriteFrame* frame =
        frameName ? engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName) : nullptr;
    if (!frame) engine::log("WidgetNum: no sprite frame named %s", frameName ? frameName : "(null)");
    auto* widget = new WidgetNum();
    if (widget->initStrip(frame ? frame->getTexture() : nullptr, frame ? frame->getRect() : engine::Rect(), false,
                          value, scale, animate, keepSpread, duration)) {
        widget->autorelease();
        return widget;
    }
    delete widget;
    return nullptr;
}

WidgetNum::~WidgetNum()
{
    if (!stripTexture) return;
    // A sheet's texture is shared with every frame of the sheet; only a strip of its own goes.
    if (ownsTexture) engine::TextureCache::getInstance()->removeTexture(stripTexture);
    // Given up only after the cache call, which still needs a valid pointer.
    stripTexture->release();
}

bool WidgetNum::initStrip(engine::Texture2D* texture, const engine::Rect& rect, bool ownTexture, int value, float scale,
                          bool animateDigits, bool keepDigitsSpread, float duration)
{
    if (!engine::Sprite::init()) return false;
    stripTexture = texture;
    // Retained because each later ChangNum cuts new digits from it.
    if (stripTexture) stripTexture->retain();
    ownsTexture = ownTexture;
    stripRect = rect;
    digitScale = scale;
    animate = animateDigits;
    keepSpread = keepDigitsSpread;
    animDuration = duration;
    // Must come last, as the layout reads the fields set above.
    ChangNum(value);
    return true;
}

void WidgetNum::ChangNum(int value)
{
    // The layout only adds sprites, so the old digits have to go first.
    removeAllChildrenWithCleanup(false);
    // Widened first because the lowest int has no positive counterpart: -2147483648 becomes
    // 2147483648 and is then capped to 2147483647.
    long long magnitude = std::llabs(static_cast<long long>(value));
    absValue = magnitude > 0x7fffffff ? 0x7fffffff : static_cast<int>(magnitude);
    layoutDigits();
}

// For 305 on a 200 x 30 strip at scale 2, a cell is 20 wide, the content size is 120 x 60 and the
// digit 3 is cut 60 to the right of the strip's origin.
void WidgetNum::layoutDigits()
{
    std::vector<int> digits = digitsOf(absValue);
    float n = static_cast<float>(digits.size());
    float cell = stripRect.size.width / 10;
    float width = digitScale * stripRect.size.width * n / 10;
    float height = digitScale * stripRect.size.height;
    setContentSize(engine::Size(width, height));
    if (!stripTexture) return;
    for (size_t i = 0; i < digits.size(); ++i) {
        float index = static_cast<float>(i);
        engine::Rect cellRect(stripRect.origin.x + static_cast<float>(digits[i]) * cell, stripRect.origin.y, cell,
                              stripRect.size.height);
        engine::Sprite* digit = engine::Sprite::createWithTexture(stripTexture, cellRect);
        // Positions depend on the index, so a digit that cannot be created leaves a gap and the
        // others stay in place.
        if (!digit) continue;
        digit->setScale(digitScale);
        addChild(digit);
        // The final centres lie one scaled cell apart: 20, 60 and 100 in the example above.
        engine::Vec2 place(cell * digitScale / 2 + index * cell * digitScale, height / 2);
        if (!animate) {
            digit->setPosition(place);
            continue;
        }
        // The animation starts with the digits one unscaled cell apart around the middle, at 40,
        // 60 and 80 in the example, and spreads them to their final places.
        engine::Vec2 start((width - n * cell) / 2 + cell / 2 + index * cell, height / 2);
        digit->setPosition(start);
        auto* out = engine::Spawn::create(
            {engine::MoveTo::create(animDuration, place), engine::ScaleTo::create(animDuration, digitScale)});
        if (keepSpread) {
            digit->runAction(out);
        } else {
            // Without keepSpread the digits return to the narrow spacing and end at scale 1, while
            // the content size stays that of the scaled number.
            auto* back = engine::Spawn::create(
                {engine::MoveTo::create(animDuration, start), engine::ScaleTo::create(animDuration, 1.0f)});
            digit->runAction(engine::Sequence::create({out, back}));
        }
    }
}
