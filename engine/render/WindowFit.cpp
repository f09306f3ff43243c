/*
 * Shrinks a size by one common factor, taken from the tighter axis.
 */
#include "engine/render/WindowFit.h"

#include <algorithm>
#include <cmath>

namespace engine {

Size fitWindowInside(const Size& wanted, const Size& area)
{
    if (area.width <= 0 || area.height <= 0 || wanted.width <= 0 || wanted.height <= 0) return wanted;
    if (wanted.width <= area.width && wanted.height <= area.height) return wanted;
    // For 1600 x 800 in 800 x 600 the ratios are 0.5 and 0.75; 0.5 wins and gives 800 x 400.
    float scale = std::min(area.width / wanted.width, area.height / wanted.height);
    // The min keeps float rounding from pushing the result past the area.
    float w = std::min(area.width, std::floor(wanted.width * scale));
    float h = std::min(area.height, std::floor(wanted.height * scale));
    return Size(std::max(1.0f, w), std::max(1.0f, h));
}

}  // namespace engine
