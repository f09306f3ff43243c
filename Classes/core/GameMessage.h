// One received frame as the frame decoder hands it over: its wire id and payload, parsed into the
// message class of its type when the consumer first asks for it.
#pragma once

#include "net/SocketMsg.h"

#include <cstddef>
#include <vector>

namespace google {
namespace protobuf {
class MessageLite;
}
}  // namespace google

class GameMessagePool;
class GameMessageSpares;
class SocketBuffer;

class GameMessage : public SocketMsg {
public:
    GameMessage() = default;
    // Deletes the parsed message.
    ~GameMessage() override;
    GameMessage(const GameMessage&) = delete;
    GameMessage& operator=(const GameMessage&) = delete;

    // Takes the whole frame at the front of `readBuffer` (the caller checked its lengths): its id and a
    // copy of its payload. Returns 0 for an id without a type name (logged), else 1; a type without a
    // prototype in `pool` will yield no message. Network thread.
    int takeFrame(SocketBuffer* readBuffer, const GameMessagePool* pool);
    // Where the parse takes a message to reuse from, and the recycling gives it back to; null (the
    // default) parses into a new message each time.
    void setSpares(GameMessageSpares* spares) { m_spares = spares; }

    // Zero or one: zero for a frame without a prototype or whose payload fails to parse (logged).
    // The consumer's thread; the first call of either parses.
    int getMsgCount() const;
    // The message at `index` (still owned by this object), or null.
    google::protobuf::MessageLite* getMsg(int index) const;
    // The frame's wire id; -1 before a frame was taken or for an id without a type name.
    int typeId() const { return m_id; }

    // Gives the parsed message to the spares and forgets the frame, so the object can take another.
    void recycle();

private:
    static constexpr size_t kMaxKeptCapacity = 1024;
    void parse() const;

    int m_id = -1;
    const google::protobuf::MessageLite* m_prototype = nullptr;
    std::vector<char> m_payload;
    GameMessageSpares* m_spares = nullptr;
    mutable google::protobuf::MessageLite* m_msg = nullptr;
    mutable bool m_parsed = false;
};
