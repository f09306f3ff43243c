// Feeds arbitrary bytes, in arbitrary chunks, to a server connection's frame decoder the way the
// network thread does: it must never read past the buffer, report a frame without consuming it, or
// let the buffer outgrow its limit.
#include "core/GameMessage.h"
#include "core/GameMessagePool.h"
#include "core/GameMsgDecoder.h"
#include "core/GameServerClock.h"
#include "engine/Log.h"
#include "net/SocketBuffer.h"

#include <google/protobuf/message_lite.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool quiet = (engine::setLogSink([](const std::string&) {}), true);
    (void)quiet;
    static GameMessagePool* pool = [] {
        GameMessagePool* p = GameMessagePool::getInstance();
        p->initPrototype();
        return p;
    }();
    GameServerClock clock;
    GameMsgDecoder decoder(pool, &clock);
    SocketBuffer buffer(64);

    // The first byte picks the chunk size, so frames are also split at every possible point.
    size_t chunk = size ? (data[0] % 64) + 1 : 1;
    size_t at = size ? 1 : 0;
    while (at < size) {
        const size_t n = size - at < chunk ? size - at : chunk;
        buffer.append(reinterpret_cast<const char*>(data + at), static_cast<int>(n));
        at += n;
        while (buffer.length() > 0) {
            const int before = buffer.length();
            const int rc = decoder.decode(&buffer);
            if (rc == SocketMsgDecoder::DECODE_FRAME) {
                if (buffer.length() >= before) std::abort();
                continue;
            }
            if (rc == SocketMsgDecoder::DECODE_ERROR) buffer.clear();
            break;
        }
        if (buffer.length() > decoder.bufferLimit()) std::abort();
        while (SocketMsg* msg = decoder.popMsg()) {
            GameMessage* message = static_cast<GameMessage*>(msg);
            for (int i = 0; i < message->getMsgCount(); ++i) (void)message->getMsg(i)->ByteSizeLong();
            delete message;
        }
    }
    return 0;
}
