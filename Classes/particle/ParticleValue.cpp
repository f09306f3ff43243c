// The `active` line shared by every value block of an effect file.
#include "particle/ParticleValue.h"

#include "particle/ParticleBufferReader.h"

void ParticleValue::load(ParticleBufferReader* reader)
{
    if (alwaysActive) {
        active = true;
        return;
    }
    active = reader->readBool();
}
