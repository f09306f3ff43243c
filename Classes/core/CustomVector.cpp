// Vector arithmetic for the oriented box.
#include "core/CustomVector.h"

#include <cmath>

VECTOR2 MAKE_VECTOR2(float x, float y)
{
    return VECTOR2{x, y};
}
VECTOR3 MAKE_VECTOR3(float x, float y, float z)
{
    return VECTOR3{x, y, z};
}
VECTOR4 MAKE_VECTOR4(float x, float y, float z, float w)
{
    return VECTOR4{x, y, z, w};
}

void Vec2Add(VECTOR2& out, const VECTOR2& a, const VECTOR2& b)
{
    // The right side is built in full before it is stored, which is what lets `out` be `a` or `b`;
    // the other functions with an `out` rely on the same.
    out = VECTOR2{a.x + b.x, a.y + b.y};
}
void Vec2Sub(VECTOR2& out, const VECTOR2& a, const VECTOR2& b)
{
    // The result points from `b` to `a`; swapping the inputs flips its sign.
    out = VECTOR2{a.x - b.x, a.y - b.y};
}
void Vec2Mul(VECTOR2& out, const VECTOR2& v, float s)
{
    out = VECTOR2{v.x * s, v.y * s};
}
void Vec2Div(VECTOR2& out, const VECTOR2& v, float s)
{
    // A zero `s` isn't caught: the components become infinite or not-a-number.
    out = VECTOR2{v.x / s, v.y / s};
}
float Vec2Dot(const VECTOR2& a, const VECTOR2& b)
{
    // With a unit vector as `b`, this is the signed distance of `a` along it, as the box
    // projection uses it.
    return a.x * b.x + a.y * b.y;
}
float Vec2Length(const VECTOR2& v)
{
    // (3,4) gives 9 + 16 = 25, so 5.
    return std::sqrt(Vec2Dot(v, v));
}
void Vec2Normalize(VECTOR2& out, const VECTOR2& v)
{
    // The length is taken before Vec2Div() writes, so normalizing in place works: (3,4) becomes
    // (0.6,0.8).
    Vec2Div(out, v, Vec2Length(v));
}

void Vec3Add(VECTOR3& out, const VECTOR3& a, const VECTOR3& b)
{
    out = VECTOR3{a.x + b.x, a.y + b.y, a.z + b.z};
}
void Vec3Sub(VECTOR3& out, const VECTOR3& a, const VECTOR3& b)
{
    out = VECTOR3{a.x - b.x, a.y - b.y, a.z - b.z};
}
void Vec3Mul(VECTOR3& out, const VECTOR3& v, float s)
{
    out = VECTOR3{v.x * s, v.y * s, v.z * s};
}
void Vec3Div(VECTOR3& out, const VECTOR3& v, float s)
{
    out = VECTOR3{v.x / s, v.y / s, v.z / s};
}
float Vec3Dot(const VECTOR3& a, const VECTOR3& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
float Vec3Length(const VECTOR3& v)
{
    return std::sqrt(Vec3Dot(v, v));
}
void Vec3Normalize(VECTOR3& out, const VECTOR3& v)
{
    Vec3Div(out, v, Vec3Length(v));
}
void Vec3Cross(VECTOR3& out, const VECTOR3& a, const VECTOR3& b)
{
    // The order of inputs sets the sign: (1,0,0) with (0,1,0) gives (0,0,1), the reverse gives
    // (0,0,-1).
    out = VECTOR3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

void Vec4Add(VECTOR4& out, const VECTOR4& a, const VECTOR4& b)
{
    out = VECTOR4{a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
}
void Vec4Sub(VECTOR4& out, const VECTOR4& a, const VECTOR4& b)
{
    out = VECTOR4{a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
}
void Vec4Mul(VECTOR4& out, const VECTOR4& v, float s)
{
    out = VECTOR4{v.x * s, v.y * s, v.z * s, v.w * s};
}
void Vec4Div(VECTOR4& out, const VECTOR4& v, float s)
{
    out = VECTOR4{v.x / s, v.y / s, v.z / s, v.w / s};
}
float Vec4Dot(const VECTOR4& a, const VECTOR4& b)
{
    // w counts like the other parts, so it also enters Vec4Length() and Vec4Normalize(): (1,2,2,4)
    // has length 5.
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}
float Vec4Length(const VECTOR4& v)
{
    return std::sqrt(Vec4Dot(v, v));
}
void Vec4Normalize(VECTOR4& out, const VECTOR4& v)
{
    Vec4Div(out, v, Vec4Length(v));
}
void Vec4Cross(VECTOR4& out, const VECTOR4& a, const VECTOR4& b)
{
    out = VECTOR4{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x, 0.0f};
}
