// The tutorial battle's pure rules.
#include "fight/FightGuideMath.h"

#include <algorithm>

namespace FightGuideMath {

namespace {

// Works out plain geometry for the tutorial battle and keeps no state, so its functions can be
// called in any order. One spaces dots along a guiding line, one tests a rectangle against a
// circle, and one places a bubble's pointer.
constexpr float kLineStart = 50;
constexpr float kDotGap = 30;
// The pointer overlaps the bubble's edge by this much.
constexpr float kPointerOverlap = 11;

}  // namespace

std::vector<float> lineDots(float distance, float dotWidth)
{
    std::vector<float> centres;
    if (distance < MIN_LINE || dotWidth <= 0) return centres;
    for (int k = 0;; ++k) {
        // The loop steps by the dot's width plus the gap. Width 20 on a line of 150 gives centres
        // 60 and 110; the next, 160, would end at 170, so the loop stops.
        const float centre = dotWidth / 2 + kLineStart + static_cast<float>(k) * (dotWidth + kDotGap);
        if (centre + dotWidth / 2 > distance) break;
        centres.push_back(centre);
    }
    return centres;
}

bool itemTouches(const engine::Vec2& itemCentre, const engine::Size& itemSize, const engine::Vec2& circleCentre,
                 float radius)
{
    engine::Size size = itemSize;
    if (size.width <= 0 || size.height <= 0) size = engine::Size(DEFAULT_ITEM_SIZE, DEFAULT_ITEM_SIZE);
    const float halfW = size.width / 2;
    const float halfH = size.height / 2;
    // Clamping the circle's centre to the rectangle finds its nearest point. A centre inside gives
    // distance 0, and merely touching edges count.
    const float nearX = std::clamp(circleCentre.x, itemCentre.x - halfW, itemCentre.x + halfW);
    const float nearY = std::clamp(circleCentre.y, itemCentre.y - halfH, itemCentre.y + halfH);
    const float dx = circleCentre.x - nearX;
    const float dy = circleCentre.y - nearY;
    return dx * dx + dy * dy <= radius * radius;
}

Pointer tipPointer(int side, const engine::Size& bubble, float pointerHeight)
{
    const float half = pointerHeight / 2;
    const float w = bubble.width;
    const float h = bubble.height;
    switch (side) {
    case 0:
        // With pointerHeight 40, x is -20 + 11 = -9.
        return {engine::Vec2(-half + kPointerOverlap, h / 2), 90};
    case 1:
        return {engine::Vec2(w + half - kPointerOverlap, h / 2), -90};
    case 2:
        return {engine::Vec2(w / 2, -half + kPointerOverlap), 0};
    default:
        return {engine::Vec2(w / 2, h + half - kPointerOverlap), 180};
    }
}

}  // namespace FightGuideMath
