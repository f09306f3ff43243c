// A range [lowMin, lowMax] that a random number is drawn from once per use.
#pragma once

#include "particle/ParticleValue.h"

class RangedNumericValue : public ParticleValue {
public:
    // lowMin + (lowMax - lowMin) * r, with r a fresh engine random number in [0, 1).
    float newLowValue() const;

    void setLow(float v) { lowMin = lowMax = v; }
    void setLow(float min, float max)
    {
        lowMin = min;
        lowMax = max;
    }
    float getLowMin() const { return lowMin; }
    void setLowMin(float v) { lowMin = v; }
    float getLowMax() const { return lowMax; }
    void setLowMax(float v) { lowMax = v; }
    void copy(const RangedNumericValue& other)
    {
        ParticleValue::copy(other);
        lowMin = other.lowMin;
        lowMax = other.lowMax;
    }

    // The base flags, then (when active) the low minimum and maximum.
    void load(ParticleBufferReader* reader);

protected:
    float lowMin = 0.0f;
    float lowMax = 0.0f;
};
