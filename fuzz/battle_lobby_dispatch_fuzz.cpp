// Dispatches each input's messages into a running client: the lobby scene with a screen of every
// lobby button open, and a battle scene pushed over it, drawn on the offscreen view. Every reply and
// push type the client takes has a handler here: the permanent ones of the managers, the scenes and
// the open screens, and the one-shot ones armed before each message as their requests arm them.
//
// With QV_FUZZ_LIST_UNHANDLED=1 in the environment the program builds its world, prints the reply and
// push types that no handler takes, and exits non-zero when there is one.
#include "fuzz/support/DispatchWorld.h"
#include "fuzz/support/MessageRecords.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

fuzzworld::DispatchWorld* world()
{
    static fuzzworld::DispatchWorld* made = fuzzworld::DispatchWorld::make(fuzzworld::DispatchWorld::kLobbyAndBattle);
    return made;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    if (!std::getenv("QV_FUZZ_LIST_UNHANDLED")) return 0;
    const std::vector<std::string> missing = world()->unhandledTypes();
    for (const std::string& type : missing) std::printf("no handler: %s\n", type.c_str());
    std::printf("%zu reply and push types without a handler\n", missing.size());
    std::exit(missing.empty() ? 0 : 1);
}

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned int seed)
{
    return fuzzwire::mutateRecords(data, size, maxSize, seed);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    world()->run(fuzzwire::readRecords(data, size));
    return 0;
}
