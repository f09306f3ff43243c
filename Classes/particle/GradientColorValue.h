// A colour gradient over time: colours at timeline points 0..1 (alpha always 1 when read from a file).
#pragma once

#include "engine/base/Color.h"
#include "particle/ParticleCurve.h"
#include "particle/ParticleValue.h"

#include <vector>

class GradientColorValue : public ParticleValue {
public:
    GradientColorValue();

    // The gradient at `percent`: red, green and blue interpolated between the points around it with
    // alpha 1, the last colour as stored past the end; (0, 0, 0, 0) when inactive or without points.
    engine::Color4F getColor(float percent) const;
    // The gradient for the per-frame loop (see ParticleCurve).
    ParticleGradient gradient() const;

    const std::vector<engine::Color4F>& getColors() const { return colors; }
    const std::vector<float>& getTimeline() const { return timeline; }
    void addColor(const engine::Color4F& color) { colors.push_back(color); }
    void addTimeline(float t) { timeline.push_back(t); }
    void copy(const GradientColorValue& other) { *this = other; }

    // The colour-value count (floats, three per colour), the colours, then the timeline list.
    void load(ParticleBufferReader* reader);

private:
    std::vector<engine::Color4F> colors;
    std::vector<float> timeline;
};
