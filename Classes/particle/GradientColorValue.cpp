// Gradient sampling and reading of the tint block.
#include "particle/GradientColorValue.h"

#include "particle/ParticleBufferReader.h"

#include <algorithm>

// Holds a piecewise-linear colour gradient, filled by load() or the add methods and read through
// getColor() or gradient(). Colours and times are paired by index, and when the lists differ in
// length only the shorter length counts.
GradientColorValue::GradientColorValue()
{
    alwaysActive = true;
    colors.reserve(8);
    timeline.reserve(8);
}

engine::Color4F GradientColorValue::getColor(float percent) const
{
    if (!active || timeline.empty() || colors.empty()) return engine::Color4F(0, 0, 0, 0);
    const size_t n = std::min(timeline.size(), colors.size());
    size_t end = 0;
    for (size_t i = 1; i < n; ++i) {
        if (timeline[i] > percent) {
            end = i;
            break;
        }
    }
    // No later point was found, which also covers a gradient of one point.
    if (end == 0) return colors[n - 1];
    const size_t start = end - 1;
    const float span = timeline[end] - timeline[start];
    // With times 0, 0.5 and 1, percent 0.75 gives end 2, start 1 and f 0.5. Two points at the same
    // time would divide by zero.
    const float f = span == 0.0f ? 0.0f : (percent - timeline[start]) / span;
    const engine::Color4F& a = colors[start];
    const engine::Color4F& b = colors[end];
    return engine::Color4F(a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f, 1.0f);
}

ParticleGradient GradientColorValue::gradient() const
{
    ParticleGradient g;
    g.active = active && !timeline.empty() && !colors.empty();
    g.points = g.active ? static_cast<int>(std::min(timeline.size(), colors.size())) : 0;
    // These pointers borrow the vectors' storage, so adding points or loading again can invalidate
    // them.
    g.timeline = timeline.data();
    g.colors = colors.data();
    return g;
}

void GradientColorValue::load(ParticleBufferReader* reader)
{
    ParticleValue::load(reader);
    if (!active) return;
    colors.clear();
    timeline.clear();
    // A count of 9 means 3 colours; capping by the lines left bounds a count too large for the
    // file.
    int count = std::min(reader->readInt() / 3, reader->linesLeft() / 3);
    for (int i = 0; i < count; ++i) {
        float r = reader->readFloat();
        float g = reader->readFloat();
        float b = reader->readFloat();
        colors.emplace_back(r, g, b, 1.0f);
    }
    count = std::min(reader->readInt(), reader->linesLeft());
    for (int i = 0; i < count; ++i) timeline.push_back(reader->readFloat());
}
