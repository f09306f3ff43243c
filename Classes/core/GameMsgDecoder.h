// The frame decoder of one server connection: cuts whole frames out of the read buffer on the
// network thread, records each frame's server time and queues a GameMessage per frame.
#pragma once

#include "net/SocketMsgDecoder.h"

class GameMessagePool;
class GameServerClock;

class GameMsgDecoder : public SocketMsgDecoder {
public:
    // Neither is owned; both must outlive the decoder. A null clock records no server time.
    GameMsgDecoder(const GameMessagePool* pool, GameServerClock* clock);

    // DECODE_NEED_MORE until a whole frame is buffered; DECODE_FRAME after removing one frame;
    // DECODE_ERROR (logged) for a total length outside 33..4 MiB or a payload length that does not
    // fit the total: the connection then drops its bytes and closes.
    int decode(SocketBuffer* readBuffer) override;
    int bufferLimit() const override;

private:
    const GameMessagePool* m_pool;
    GameServerClock* m_clock;
};
