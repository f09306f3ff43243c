// The frame decoder of one server connection: cuts whole frames out of the read buffer on the
// network thread, records the server time and queues a GameMessage per frame, parsed by the consumer.
#pragma once

#include "core/GameMessageSpares.h"
#include "net/SocketMsgDecoder.h"

class GameMessage;
class GameMessagePool;
class GameServerClock;

class GameMsgDecoder : public SocketMsgDecoder {
public:
    // Neither is owned; both must outlive the decoder. A null clock records no server time.
    GameMsgDecoder(const GameMessagePool* pool, GameServerClock* clock);

    // DECODE_NEED_MORE until a whole frame is buffered; DECODE_FRAME after removing one frame;
    // DECODE_ERROR (logged) for a total length outside 33..4 MiB or a payload length that does not
    // agree with it (GameFrame::payloadLength): the connection then drops its bytes and closes.
    int decode(SocketBuffer* readBuffer) override;
    int bufferLimit() const override;
    // Main thread: the message's parsed content is kept for the next frame of its type, and the
    // message itself for a later frame. Messages popped from this decoder are parsed with its spares,
    // so parse them before the decoder is gone.
    void recycleMsg(SocketMsg* msg) override;

private:
    // Frames cut from one read are handed over together, and the server clock (which every frame
    // moves) is set once, to the last frame's time: after the last whole frame in the buffer, or when
    // decoding stops. The next frame, when whole, is decoded at once and ends the run itself.
    static bool holdsWholeFrame(const SocketBuffer* buffer);
    void endOfRun();

    const GameMessagePool* m_pool;
    GameServerClock* m_clock;
    GameMessageSpares m_spares;
    // Network thread: a run of frames not handed over yet, and its last server time.
    bool m_pending = false;
    int m_pendingTime = 0;
};
