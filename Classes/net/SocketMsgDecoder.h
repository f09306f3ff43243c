// A connection's frame decoder: cuts whole frames from the read buffer on the network thread and
// queues what they yield for the main thread.
#pragma once

#include "net/MutualExclusion.h"

#include <deque>

class SocketBuffer;
class SocketMsg;

class SocketMsgDecoder {
public:
    // What decode returns.
    enum {
        DECODE_FRAME = 0,      // one whole frame was removed from the front of the buffer
        DECODE_NEED_MORE = 1,  // the buffer does not hold a whole frame yet
        DECODE_ERROR = -1,     // the stream is malformed: the connection drops its bytes and closes
    };
    // The default for bufferLimit().
    static constexpr int kDefaultBufferLimit = 4 * 1024 * 1024;

    SocketMsgDecoder() = default;
    // Deletes the messages still queued.
    virtual ~SocketMsgDecoder();
    SocketMsgDecoder(const SocketMsgDecoder&) = delete;
    SocketMsgDecoder& operator=(const SocketMsgDecoder&) = delete;

    // Network thread, under the transport's client-list lock. Called while the buffer holds bytes,
    // until it returns something other than DECODE_FRAME. A DECODE_FRAME that removed no bytes is
    // taken as DECODE_ERROR.
    virtual int decode(SocketBuffer* readBuffer) = 0;

    // The most bytes the connection buffers in either direction: the read buffer never grows beyond
    // it (so a whole frame must fit), and a send that would queue more is refused. A framing with a
    // frame-size limit returns that limit.
    virtual int bufferLimit() const { return kDefaultBufferLimit; }

    // Appends `msg` (owned from then on), under the decoder's lock.
    void pushMsg(SocketMsg* msg);
    // The oldest message (the caller owns it), or null; under the lock.
    SocketMsg* popMsg();
    int size() const;

private:
    mutable MutualExclusion m_lock;
    std::deque<SocketMsg*> m_msgs;
};
