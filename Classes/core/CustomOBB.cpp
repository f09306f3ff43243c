// Separating-axis test over the four edge normals of each box.
#include "core/CustomOBB.h"

CustomOBB::CustomOBB()
{
    for (VECTOR2& v : m_vertex) v = MAKE_VECTOR2(0.0f, 0.0f);
}

void CustomOBB::setVertex(int i, float x, float y)
{
    m_vertex[i] = MAKE_VECTOR2(x, y);
}

void CustomOBB::setVertex(int i, VECTOR2 v)
{
    m_vertex[i] = v;
}

VECTOR2 CustomOBB::getVertex(int i) const
{
    return m_vertex[i];
}

void CustomOBB::getAxies(VECTOR2* axes) const
{
    for (int i = 0; i < 4; ++i) {
        VECTOR2 edge;
        // For corners (0,0) and (2,0) the edge is (-2,0), its unit form (-1,0) and the axis
        // (0,-1).
        Vec2Sub(edge, m_vertex[i], m_vertex[(i + 1) % 4]);
        Vec2Normalize(edge, edge);
        axes[i] = MAKE_VECTOR2(-edge.y, edge.x);
    }
}

Projection CustomOBB::getProjection(VECTOR2 axis) const
{
    // Starting both ends at corner 0 needs no sentinel values and keeps min <= max.
    float min = Vec2Dot(m_vertex[0], axis);
    float max = min;
    for (int i = 1; i < 4; ++i) {
        const float d = Vec2Dot(m_vertex[i], axis);
        if (d > max)
            max = d;
        else if (d < min)
            min = d;
    }
    return Projection(min, max);
}

bool CustomOBB::isCollidWithOBB(const CustomOBB* other) const
{
    VECTOR2 axes[8];
    getAxies(axes);
    // The first four axes are this box's, the last four the other's; either box alone could miss a
    // gap.
    other->getAxies(axes + 4);
    for (const VECTOR2& axis : axes) {
        const Projection mine = getProjection(axis);
        const Projection theirs = other->getProjection(axis);
        // One axis with a gap proves the boxes apart, so the rest needn't be tried.
        if (!mine.overlap(&theirs)) return false;
    }
    return true;
}
