// The frame decoder of one server connection.
#include "core/GameMsgDecoder.h"

#include "core/GameFrame.h"
#include "core/GameMessage.h"
#include "core/GameServerClock.h"
#include "engine/Log.h"
#include "net/SocketBuffer.h"

#include <cstdint>

GameMsgDecoder::GameMsgDecoder(const GameMessagePool* pool, GameServerClock* clock) : m_pool(pool), m_clock(clock) {}

int GameMsgDecoder::bufferLimit() const
{
    return GameFrame::kMaxFrameSize;
}

int GameMsgDecoder::decode(SocketBuffer* readBuffer)
{
    const int buffered = readBuffer->length();
    if (buffered < GameFrame::kHeaderSize) return DECODE_NEED_MORE;
    const char* frame = readBuffer->data();
    const int32_t total = static_cast<int32_t>(GameFrame::read32(frame + GameFrame::kTotalLength));
    const int payloadLength = GameFrame::read16(frame + GameFrame::kPayloadLength);
    if (total < GameFrame::kHeaderSize || total > GameFrame::kMaxFrameSize ||
        GameFrame::kHeaderSize + payloadLength > total) {
        engine::log("GameMsgDecoder: broken frame (length %d, payload %d); dropping %d bytes and closing", total,
                    payloadLength, buffered);
        return DECODE_ERROR;
    }
    if (total > buffered) return DECODE_NEED_MORE;

    // Every frame moves the server clock, whatever it carries.
    if (m_clock) m_clock->setServerTime(static_cast<int32_t>(GameFrame::read32(frame + GameFrame::kServerTime)));
    GameMessage* message = new GameMessage();
    message->parseFromBuffer(readBuffer, m_pool);
    pushMsg(message);
    readBuffer->erase(0, total);
    return DECODE_FRAME;
}
