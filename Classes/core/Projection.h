// A closed interval on an axis: the shadow of a box on that axis.
#pragma once

class Projection {
public:
    Projection(float min, float max) : m_min(min), m_max(max) {}

    float getMin() const { return m_min; }
    float getMax() const { return m_max; }
    // True unless the intervals are apart; touching intervals overlap. A not-a-number bound compares
    // false both ways, so it counts as overlapping.
    bool overlap(const Projection* other) const;

private:
    float m_min;
    float m_max;
};
