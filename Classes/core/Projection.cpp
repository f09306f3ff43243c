// Interval overlap for the separating-axis test.
#include "core/Projection.h"

bool Projection::overlap(const Projection* other) const
{
    if (m_min > other->m_max) return false;
    if (m_max < other->m_min) return false;
    return true;
}
