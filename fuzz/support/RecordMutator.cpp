// The custom mutation of message records.
#include "fuzz/support/MessageRecords.h"

#include "fuzz/support/WireMutator.h"
#include "proto/QuorProtoMgr.h"

#include <algorithm>
#include <cstring>
#include <random>

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

namespace fuzzwire {

size_t mutateRecords(uint8_t* data, size_t size, size_t maxSize, unsigned seed)
{
    std::minstd_rand rng(seed);
    std::vector<Record> records = readRecords(data, size);
    const unsigned choice = rng() % 16;
    if (records.empty() || choice == 0) return LLVMFuzzerMutate(data, size, maxSize);
    Record& r = records[rng() % records.size()];
    if (choice < 10) {
        // The common case: a field of one message changed, the message still well formed.
        const size_t room =
            std::min(kMaxPayload, maxSize > size ? maxSize - size + r.payload.size() : r.payload.size());
        if (!mutate(&r.payload, room, static_cast<unsigned>(rng()))) {
            std::string bytes = r.payload.empty() ? std::string(1, static_cast<char>(rng())) : r.payload;
            const size_t used = bytes.size();
            bytes.resize(std::min(kMaxPayload, std::max<size_t>(used * 2, 16)));
            bytes.resize(LLVMFuzzerMutate(reinterpret_cast<uint8_t*>(&bytes[0]), used, bytes.size()));
            r.payload = bytes;
        }
    } else if (choice < 12) {
        // Another type for the same bytes: a message read as its neighbour's type.
        r.id = static_cast<int>(rng() % QuorProtoMgr::kProtoCount);
    } else if (choice < 14) {
        // The same message again (a repeated push), or one dropped.
        const size_t index = static_cast<size_t>(&r - &records[0]);
        if (rng() % 2)
            records.insert(records.begin() + index, r);
        else
            records.erase(records.begin() + index);
    } else {
        std::shuffle(records.begin(), records.end(), rng);
    }
    std::string out = writeRecords(records);
    if (out.size() > maxSize) return LLVMFuzzerMutate(data, size, maxSize);
    std::memcpy(data, out.data(), out.size());
    return out.size();
}

}  // namespace fuzzwire
