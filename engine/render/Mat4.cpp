/*
 * Builds and multiplies matrices whose element (row, col) sits at m[col * 4 + row]; the builders
 * start from the identity and overwrite only the cells they need.
 */
#include "engine/render/Mat4.h"

namespace engine {

Mat4::Mat4() : m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1} {}

Mat4 Mat4::orthographic(float left, float right, float bottom, float top, float nearZ, float farZ)
{
    // Maps each range to -1..1, so opposite bounds must differ. With left 0 and right 800, m[0] =
    // 0.0025 and m[12] = -1, which takes x = 400 to 0.
    Mat4 r;
    r.m[0] = 2.0f / (right - left);
    r.m[5] = 2.0f / (top - bottom);
    r.m[10] = -2.0f / (farZ - nearZ);
    r.m[12] = -(right + left) / (right - left);
    r.m[13] = -(top + bottom) / (top - bottom);
    r.m[14] = -(farZ + nearZ) / (farZ - nearZ);
    return r;
}

Mat4 Mat4::fromAffine(float a, float b, float c, float d, float tx, float ty)
{
    Mat4 r;
    r.m[0] = a;
    r.m[1] = b;
    r.m[4] = c;
    r.m[5] = d;
    r.m[12] = tx;
    r.m[13] = ty;
    return r;
}

// The product applies rhs first, then this matrix.
Mat4 Mat4::operator*(const Mat4& rhs) const
{
    Mat4 r;
    for (int col = 0; col < 4; ++col) {
        for (int row = 0; row < 4; ++row) {
            float sum = 0;
            for (int k = 0; k < 4; ++k) sum += m[k * 4 + row] * rhs.m[col * 4 + k];
            r.m[col * 4 + row] = sum;
        }
    }
    return r;
}

void Mat4::transformPoint(float x, float y, float* outX, float* outY) const
{
    *outX = m[0] * x + m[4] * y + m[12];
    *outY = m[1] * x + m[5] * y + m[13];
}

}  // namespace engine
