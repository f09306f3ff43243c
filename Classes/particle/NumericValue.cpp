// Reading of a single-number block.
#include "particle/NumericValue.h"

#include "particle/ParticleBufferReader.h"

void NumericValue::load(ParticleBufferReader* reader)
{
    ParticleValue::load(reader);
    if (!active) return;
    value = reader->readFloat();
}
