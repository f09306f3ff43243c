// A connection's frame decoder: cuts whole frames from the read buffer on the network thread and
// queues what they yield for the main thread.
#pragma once

#include "net/MutualExclusion.h"

#include <cstddef>
#include <vector>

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
    // Deletes the messages still queued or kept.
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

    // Appends `msg` (owned from then on) to the queue at once, under the decoder's lock.
    void pushMsg(SocketMsg* msg);
    // The consumer's side (one thread): the oldest message (the caller owns it), or null. Whatever was
    // queued is taken over under one lock and handed out one by one, in order, also to a consumer
    // that pops again from inside its handling of an earlier message.
    SocketMsg* popMsg();
    // Messages queued and not yet popped; the consumer's thread.
    int size() const;

    // The consumer hands back a message it is done with. The default deletes it; a decoder that
    // reuses its messages keeps it for a later frame. Deleting it instead is always allowed.
    virtual void recycleMsg(SocketMsg* msg);

protected:
    // Network thread: queues `msg` (owned) without the lock; nothing is seen by the consumer until
    // publishStaged(), so a decoder takes the lock once per read rather than once per frame.
    void stageMsg(SocketMsg* msg);
    // Network thread: hands the staged messages to the consumer, and takes back the messages the
    // consumer kept (keepSpare) for takeSpare, under one lock.
    void publishStaged();
    // Network thread: a message kept by the consumer, to fill again (the caller owns it), or null. When
    // none is at hand it looks, once per run of frames, for the ones handed back since.
    SocketMsg* takeSpare();
    // Consumer's thread: keeps `msg` (owned) for the network thread's takeSpare; beyond kMaxSpares it
    // is deleted.
    void keepSpare(SocketMsg* msg);
    static constexpr size_t kMaxSpares = 1024;

private:
    mutable MutualExclusion m_lock;
    // Under the lock: queued for the consumer, and kept messages on their way back.
    std::vector<SocketMsg*> m_queued;
    std::vector<SocketMsg*> m_returned;
    // Network thread only.
    std::vector<SocketMsg*> m_staged;
    std::vector<SocketMsg*> m_free;
    bool m_lookedForReturned = false;
    // Consumer's thread only: the messages taken over, handed out from m_nextTaken on, and the ones it
    // kept since the last take-over.
    std::vector<SocketMsg*> m_taken;
    size_t m_nextTaken = 0;
    std::vector<SocketMsg*> m_kept;
};
