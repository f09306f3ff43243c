// Random draws and reading of a ranged block.
#include "particle/RangedNumericValue.h"

#include "engine/base/Random.h"
#include "particle/ParticleBufferReader.h"

// Draws a random number between the two low bounds, and fills those bounds from an effect file
// only when active.
float RangedNumericValue::newLowValue() const
{
    return lowMin + (lowMax - lowMin) * engine::random01();
}

void RangedNumericValue::load(ParticleBufferReader* reader)
{
    ParticleValue::load(reader);
    if (!active) return;
    lowMin = reader->readFloat();
    lowMax = reader->readFloat();
}
