// A low range, a high range and a curve over time (scaling values at timeline points 0..1).
#pragma once

#include "particle/ParticleCurve.h"
#include "particle/RangedNumericValue.h"

#include <vector>

class ScaledNumericValue : public RangedNumericValue {
public:
    ScaledNumericValue();

    // highMin + (highMax - highMin) * r.
    float newHighValue() const;
    // The curve at `percent` (0..1): linear between the points around it, extrapolated before the
    // second point, the last scaling value past the end; 0 when inactive or without points.
    float getScale(float percent) const;
    // The curve for the per-frame loop (see ParticleCurve).
    ParticleCurve curve() const;

    void setHigh(float v) { highMin = highMax = v; }
    void setHigh(float min, float max)
    {
        highMin = min;
        highMax = max;
    }
    float getHighMin() const { return highMin; }
    void setHighMin(float v) { highMin = v; }
    float getHighMax() const { return highMax; }
    void setHighMax(float v) { highMax = v; }
    bool isRelative() const { return relative; }
    void setRelative(bool v) { relative = v; }
    const std::vector<float>& getScaling() const { return scaling; }
    const std::vector<float>& getTimeline() const { return timeline; }
    void addScaling(float v) { scaling.push_back(v); }
    void addTimeline(float t) { timeline.push_back(t); }
    void copy(const ScaledNumericValue& other) { *this = other; }

    // The ranged block, then (when active) both high numbers, `relative`, the scaling list and the
    // timeline list, each preceded by its count.
    void load(ParticleBufferReader* reader);

private:
    std::vector<float> scaling;
    std::vector<float> timeline;
    float highMin = 0.0f;
    float highMax = 0.0f;
    bool relative = false;
};
