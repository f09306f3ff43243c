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
    if (buffered < GameFrame::kHeaderSize) {
        endOfRun();
        return DECODE_NEED_MORE;
    }
    const char* frame = readBuffer->data();
    // Read as signed, so a length with its top bit set turns negative and fails the lower bound
    // below.
    const int32_t total = static_cast<int32_t>(GameFrame::read32(frame + GameFrame::kTotalLength));
    const int payloadLength = GameFrame::payloadLength(frame);
    if (total < GameFrame::kHeaderSize || total > GameFrame::kMaxFrameSize || payloadLength < 0) {
        // Whole frames staged before the broken one are still handed over.
        endOfRun();
        engine::log("GameMsgDecoder: broken frame (length %d, payload %d); dropping %d bytes and closing", total,
                    GameFrame::read16(frame + GameFrame::kPayloadLength), buffered);
        return DECODE_ERROR;
    }
    if (total > buffered) {
        endOfRun();
        return DECODE_NEED_MORE;
    }

    // Read before the erase below, because `frame` points into the buffer.
    const int serverTime = static_cast<int32_t>(GameFrame::read32(frame + GameFrame::kServerTime));
    GameMessage* message = static_cast<GameMessage*>(takeSpare());
    if (!message) message = new GameMessage();
    message->setSpares(&m_spares);
    // The message takes its frame while the bytes are still at the front of the buffer; erasing
    // first would give it the next frame.
    message->takeFrame(readBuffer, m_pool);
    readBuffer->erase(0, total);
    stageMsg(message);
    m_pendingTime = serverTime;
    m_pending = true;
    // With 100 bytes holding frames of 40, 40 and 20 so far, the first call leaves 60 and the run
    // goes on; the second leaves 20, less than a header, and the run ends.
    if (!holdsWholeFrame(readBuffer)) endOfRun();
    return DECODE_FRAME;
}

bool GameMsgDecoder::holdsWholeFrame(const SocketBuffer* buffer)
{
    const int left = buffer->length();
    if (left < GameFrame::kHeaderSize) return false;
    const int32_t next = static_cast<int32_t>(GameFrame::read32(buffer->data() + GameFrame::kTotalLength));
    // A broken next length also gives false, so the run ends here and the following decode reports
    // the error.
    return next >= GameFrame::kHeaderSize && next <= left;
}

void GameMsgDecoder::endOfRun()
{
    if (!m_pending) return;
    m_pending = false;
    // The clock is set before publishing, so whoever handles these messages already sees their
    // server time.
    if (m_clock) m_clock->setServerTime(m_pendingTime);
    publishStaged();
}

void GameMsgDecoder::recycleMsg(SocketMsg* msg)
{
    if (!msg) return;
    // Recycled first, because after keepSpare the network thread may take the message for a new
    // frame.
    static_cast<GameMessage*>(msg)->recycle();
    keepSpare(msg);
}
