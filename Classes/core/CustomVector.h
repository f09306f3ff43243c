// Plain 2-, 3- and 4-float vectors and the small arithmetic the oriented box uses. Every function
// writes its result to the first argument (out may be one of the inputs).
#pragma once

struct VECTOR2 {
    float x;
    float y;
};

struct VECTOR3 {
    float x;
    float y;
    float z;
};

struct VECTOR4 {
    float x;
    float y;
    float z;
    float w;
};

VECTOR2 MAKE_VECTOR2(float x, float y);
VECTOR3 MAKE_VECTOR3(float x, float y, float z);
VECTOR4 MAKE_VECTOR4(float x, float y, float z, float w);

void Vec2Add(VECTOR2& out, const VECTOR2& a, const VECTOR2& b);
void Vec2Sub(VECTOR2& out, const VECTOR2& a, const VECTOR2& b);
void Vec2Mul(VECTOR2& out, const VECTOR2& v, float s);
void Vec2Div(VECTOR2& out, const VECTOR2& v, float s);
float Vec2Dot(const VECTOR2& a, const VECTOR2& b);
float Vec2Length(const VECTOR2& v);
// `v` divided by its length; a zero vector gives not-a-number components.
void Vec2Normalize(VECTOR2& out, const VECTOR2& v);

void Vec3Add(VECTOR3& out, const VECTOR3& a, const VECTOR3& b);
void Vec3Sub(VECTOR3& out, const VECTOR3& a, const VECTOR3& b);
void Vec3Mul(VECTOR3& out, const VECTOR3& v, float s);
void Vec3Div(VECTOR3& out, const VECTOR3& v, float s);
float Vec3Dot(const VECTOR3& a, const VECTOR3& b);
float Vec3Length(const VECTOR3& v);
void Vec3Normalize(VECTOR3& out, const VECTOR3& v);
void Vec3Cross(VECTOR3& out, const VECTOR3& a, const VECTOR3& b);

void Vec4Add(VECTOR4& out, const VECTOR4& a, const VECTOR4& b);
void Vec4Sub(VECTOR4& out, const VECTOR4& a, const VECTOR4& b);
void Vec4Mul(VECTOR4& out, const VECTOR4& v, float s);
void Vec4Div(VECTOR4& out, const VECTOR4& v, float s);
float Vec4Dot(const VECTOR4& a, const VECTOR4& b);
float Vec4Length(const VECTOR4& v);
void Vec4Normalize(VECTOR4& out, const VECTOR4& v);
// The cross product of the x, y, z parts; w is 0 (a direction).
void Vec4Cross(VECTOR4& out, const VECTOR4& a, const VECTOR4& b);
