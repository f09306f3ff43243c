// Builds the frame of one request: header, serialised message, zero padding, and the payload
// enciphered as the cipher mode says.
#pragma once

#include <cstdint>
#include <vector>

namespace google {
namespace protobuf {
class MessageLite;
}
}  // namespace google

class GameFrameWriter {
public:
    // What the sender stamps into the header.
    struct Fields {
        int userId = 0;
        int targetServerId = 0;
        int selectedServerId = 0;  // its low 16 bits are written
        uint32_t sequence = 0;
        int serverTime = 0;
    };

    // Writes the whole frame of `message` into `out` (replacing its content; its capacity is reused).
    // `sessionKey` (8 bytes) is used by cipher mode 2 only. Returns false, leaving `out` empty and
    // logging a line, for a cipher mode other than 0, 1 and 2, a message too large for the frame, or a
    // serialisation failure.
    static bool write(const google::protobuf::MessageLite& message, int cipherMode, const Fields& fields,
                      const char* sessionKey, std::vector<char>& out);

    GameFrameWriter() = delete;
};
