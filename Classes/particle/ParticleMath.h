// Conversions that stay defined for any number an effect file can produce: truncation to int that
// saturates (NaN gives 0), sums that saturate, and colour bytes clamped to 0..255.
#pragma once

#include <climits>
#include <cstdint>

namespace particlemath {

inline int toInt(float v)
{
    if (v != v) return 0;
    if (v >= 2147483648.0f) return INT_MAX;
    if (v <= -2147483648.0f) return INT_MIN;
    return static_cast<int>(v);
}

inline int clampInt(long long v)
{
    return v > INT_MAX ? INT_MAX : (v < INT_MIN ? INT_MIN : static_cast<int>(v));
}

inline int add(int a, int b)
{
    return clampInt(static_cast<long long>(a) + b);
}

inline int sub(int a, int b)
{
    return clampInt(static_cast<long long>(a) - b);
}

// Clamped without branches (max and min in this operand order also send NaN to 0).
inline uint8_t toByte(float v)
{
    const float low = 0.0f < v ? v : 0.0f;
    const float clamped = low < 255.0f ? low : 255.0f;
    return static_cast<uint8_t>(clamped);
}

}  // namespace particlemath
