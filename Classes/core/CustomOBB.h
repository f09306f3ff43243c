// A two-dimensional oriented box given by its four corners, with a separating-axis overlap test
// (battle hit areas that rotate with a skill's direction).
#pragma once

#include "core/CustomVector.h"
#include "core/Projection.h"

// Corners go around the box: corner i and corner (i + 1) % 4 share an edge. Positions 0 to 3 only.
class CustomOBB {
public:
    CustomOBB();

    void setVertex(int i, float x, float y);
    void setVertex(int i, VECTOR2 v);
    VECTOR2 getVertex(int i) const;

    // Writes four unit axes, the perpendicular of each edge (corner i minus corner i + 1). A zero-length
    // edge gives a not-a-number axis, on which every projection overlaps.
    void getAxies(VECTOR2* axes) const;
    // The interval of the corners' dot products with `axis`.
    Projection getProjection(VECTOR2 axis) const;
    // True when the boxes overlap or touch: no axis of either box separates them.
    bool isCollidWithOBB(const CustomOBB* other) const;

private:
    VECTOR2 m_vertex[4];
};
