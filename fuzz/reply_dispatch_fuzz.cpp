// Dispatches each input's messages, parsed as the frame decoder would, into the handlers that the
// managers registered, as the hub does for every reply and push: no handler may crash on what a
// server can send. The inputs are records of received messages; the mutator keeps most of them well
// formed, so that they reach the handlers rather than the parser's refusals.
#include "fuzz/support/DispatchWorld.h"
#include "fuzz/support/MessageRecords.h"

#include <cstddef>
#include <cstdint>

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned int seed)
{
    return fuzzwire::mutateRecords(data, size, maxSize, seed);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static fuzzworld::DispatchWorld* world = fuzzworld::DispatchWorld::make(fuzzworld::DispatchWorld::kManagers);
    world->run(fuzzwire::readRecords(data, size));
    return 0;
}
