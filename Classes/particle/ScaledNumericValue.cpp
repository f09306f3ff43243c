// Curve sampling and reading of a scaled block.
#include "particle/ScaledNumericValue.h"

#include "engine/base/Random.h"
#include "particle/ParticleBufferReader.h"

#include <algorithm>

// Holds a curve as two parallel lists, where entry i of scaling belongs to point i of timeline,
// and either samples it in getScale or hands it out through curve(). Loading replaces both lists,
// but an inactive block leaves the old ones in place, so both readers test active first.
ScaledNumericValue::ScaledNumericValue()
{
    scaling.reserve(8);
    timeline.reserve(8);
}

float ScaledNumericValue::newHighValue() const
{
    return highMin + (highMax - highMin) * engine::random01();
}

float ScaledNumericValue::getScale(float percent) const
{
    if (!active || timeline.empty() || scaling.empty()) return 0.0f;
    // A file may list fewer scaling values than points; sample only points that have a value.
    const size_t n = std::min(timeline.size(), scaling.size());
    size_t end = 0;
    for (size_t i = 1; i < n; ++i) {
        if (timeline[i] > percent) {
            end = i;
            break;
        }
    }
    // No point lies after percent, so the curve stays at its last value; this also covers a single
    // point.
    if (end == 0) return scaling[n - 1];
    const size_t start = end - 1;
    const float span = timeline[end] - timeline[start];
    if (span == 0.0f) return scaling[start];
    // With timeline 0, 0.5, 1 and scaling 0, 1, 0.5, a percent of 0.75 gives 1 + (0.5 - 1) * (0.25
    // / 0.5) = 0.75.
    return scaling[start] + (scaling[end] - scaling[start]) * ((percent - timeline[start]) / span);
}

ParticleCurve ScaledNumericValue::curve() const
{
    ParticleCurve c;
    if (!active || timeline.empty() || scaling.empty()) return c;
    c.points = static_cast<int>(std::min(timeline.size(), scaling.size()));
    // Borrowed pointers: adding points, loading again or destroying this value can leave them
    // dangling.
    c.timeline = timeline.data();
    c.scaling = scaling.data();
    c.constant = true;
    for (int i = 1; i < c.points; ++i) c.constant = c.constant && scaling[static_cast<size_t>(i)] == scaling[0];
    c.value = scaling[0];
    return c;
}

void ScaledNumericValue::load(ParticleBufferReader* reader)
{
    RangedNumericValue::load(reader);
    if (!active) return;
    highMin = reader->readFloat();
    highMax = reader->readFloat();
    relative = reader->readBool();
    scaling.clear();
    timeline.clear();
    // A count never asks for more lines than the file has left.
    int count = std::min(reader->readInt(), reader->linesLeft());
    for (int i = 0; i < count; ++i) scaling.push_back(reader->readFloat());
    count = std::min(reader->readInt(), reader->linesLeft());
    for (int i = 0; i < count; ++i) timeline.push_back(reader->readFloat());
}
