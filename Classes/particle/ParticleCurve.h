// A value's curve as the per-frame particle loop reads it: the points are looked at in place, and a
// curve that is the same everywhere (inactive, one point, or every point equal) is answered without
// sampling. Valid while the value it was taken from is unchanged (one frame).
#pragma once

#include "engine/base/Color.h"

struct ParticleCurve {
    const float* timeline = nullptr;
    const float* scaling = nullptr;
    int points = 0;
    bool constant = true;
    float value = 0.0f;

    // The same result as ScaledNumericValue::getScale.
    float at(float percent) const
    {
        if (constant) return value;
        int end = 0;
        for (int i = 1; i < points; ++i) {
            if (timeline[i] > percent) {
                end = i;
                break;
            }
        }
        if (end == 0) return scaling[points - 1];
        const int start = end - 1;
        const float span = timeline[end] - timeline[start];
        if (span == 0.0f) return scaling[start];
        return scaling[start] + (scaling[end] - scaling[start]) * ((percent - timeline[start]) / span);
    }
};

struct ParticleGradient {
    const float* timeline = nullptr;
    const engine::Color4F* colors = nullptr;
    int points = 0;
    bool active = false;

    // The same result as GradientColorValue::getColor.
    engine::Color4F at(float percent) const
    {
        if (!active || points == 0) return engine::Color4F(0, 0, 0, 0);
        int end = 0;
        for (int i = 1; i < points; ++i) {
            if (timeline[i] > percent) {
                end = i;
                break;
            }
        }
        if (end == 0) return colors[points - 1];
        const int start = end - 1;
        const float span = timeline[end] - timeline[start];
        const float f = span == 0.0f ? 0.0f : (percent - timeline[start]) / span;
        const engine::Color4F& a = colors[start];
        const engine::Color4F& b = colors[end];
        return engine::Color4F(a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f, 1.0f);
    }
};

// The curves of one emitter's frame, with the rules every particle of it follows.
struct ParticleStepRules {
    ParticleCurve scale, velocity, angle, rotation, wind, gravity, transparency;
    ParticleGradient tint;
    int updateFlags = 0;
    bool aligned = false;
    bool premultipliedAlpha = false;
    bool additive = false;
    bool readsPercent = true;  // some curve (or the tint) changes over a particle's life
};
