// What the frame decoder makes of one received frame: its parsed message, or nothing.
#pragma once

#include "net/SocketMsg.h"

#include <vector>

namespace google {
namespace protobuf {
class MessageLite;
}
}  // namespace google

class GameMessagePool;
class SocketBuffer;

class GameMessage : public SocketMsg {
public:
    GameMessage() = default;
    // Deletes the messages it holds.
    ~GameMessage() override;
    GameMessage(const GameMessage&) = delete;
    GameMessage& operator=(const GameMessage&) = delete;

    // Parses the whole frame at the front of `readBuffer` (the caller checked its lengths) into a
    // fresh message of the type its id names. Returns 0 for an id without a type name (logged), else 1;
    // a type without a prototype, or a payload that fails to parse (logged), yields no message.
    int parseFromBuffer(SocketBuffer* readBuffer, const GameMessagePool* pool);

    // Zero or one.
    int getMsgCount() const { return static_cast<int>(m_msgs.size()); }
    // The message at `index` (still owned by this object), or null.
    google::protobuf::MessageLite* getMsg(int index) const;

private:
    std::vector<google::protobuf::MessageLite*> m_msgs;
};
