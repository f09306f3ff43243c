// A single number behind an `active` flag (offered for effect files; no emitter section uses it).
#pragma once

#include "particle/ParticleValue.h"

class NumericValue : public ParticleValue {
public:
    float getValue() const { return value; }
    void setValue(float v) { value = v; }

    // The `active` line, then one number when active.
    void load(ParticleBufferReader* reader);

private:
    float value = 0.0f;
};
