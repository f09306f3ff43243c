// A column-major 4x4 matrix, the form GL uniforms take; used for projections and model-view.
#pragma once

namespace engine {

struct Mat4 {
    float m[16];

    Mat4();  // identity
    static Mat4 identity() { return Mat4(); }
    static Mat4 orthographic(float left, float right, float bottom, float top, float nearZ, float farZ);
    // The 2D affine map x' = a*x + c*y + tx, y' = b*x + d*y + ty as a 4x4 matrix.
    static Mat4 fromAffine(float a, float b, float c, float d, float tx, float ty);

    Mat4 operator*(const Mat4& rhs) const;
    // Transforms the point (x, y, 0, 1) and returns x and y.
    void transformPoint(float x, float y, float* outX, float* outY) const;
};

}  // namespace engine
