// One non-blocking TCP client connection, served by the transport's network thread.
#pragma once

#include "net/MutualExclusion.h"

#include <atomic>
#include <cstdint>
#include <string>

class SocketBuffer;
class SocketClientHandler;
class SocketMsgDecoder;
class SocketNetwork;

// Made by SocketNetwork::createSocket. Reference counted: the creator holds one reference, the
// transport's list another, and every pending event job one more; the last release() deletes it.
// connect, close and send are main-thread calls.
class SocketClient {
public:
    enum State { STATE_IDLE = 0, STATE_CONNECTING = 2, STATE_CONNECTED = 3, STATE_FAILED = 4 };

    // Owns `decoder`; `handler` is not owned. Use SocketNetwork::createSocket rather than this.
    SocketClient(SocketNetwork* network, SocketMsgDecoder* decoder, SocketClientHandler* handler);

    // Resolves `host` (blocking), starts a non-blocking connect to `port` and hands the socket to the
    // network thread. `timeout` is the connect deadline in seconds; below 1 means none. Returns the
    // descriptor when the connect is under way, -1 on any failure or when not idle (nothing posted).
    virtual int connect(const char* host, int port, int timeout);
    // Closes the descriptor, drops queued bytes, forgets the handler (so events already posted reach
    // nobody) and returns to idle. Returns 0, or -1 when there was no descriptor.
    virtual int close();
    // Queues `length` bytes for the network thread; returns `length`, or -1 when not connected or
    // when the send buffer would pass the decoder's buffer limit.
    virtual int send(const char* data, int length);

    void addref();
    void release();

    int getState() const { return m_state.load(std::memory_order_acquire); }
    int getSocket() const { return m_fd; }
    SocketMsgDecoder* getDecoder() const { return m_decoder; }
    SocketClientHandler* getHandler() const { return m_handler; }
    // The read buffer, created on first use. Network thread (or tests before connecting).
    SocketBuffer* getReadBuffer();
    // Bytes queued and not yet written.
    int pendingSendBytes();

protected:
    // Deletes the decoder and both buffers and closes a descriptor still open. Only release() deletes.
    virtual ~SocketClient();

private:
    friend class SocketNetwork;
    SocketClient(const SocketClient&) = delete;
    SocketClient& operator=(const SocketClient&) = delete;

    int bufferLimit() const;
    void setState(int state) { m_state.store(state, std::memory_order_release); }

    std::atomic<int> m_refs{1};
    // Written under the network's client-list lock; read freely by the main thread, which is the
    // only other writer.
    std::atomic<int> m_state{STATE_IDLE};
    int m_fd = -1;
    int64_t m_deadlineMs = 0;  // monotonic milliseconds, 0 for none
    std::string m_address;     // "host:port" of the connect under way, for the transport's log lines
    // Bumped whenever the descriptor changes, so the network thread never acts on a readiness that
    // it saw for an earlier descriptor with the same number.
    unsigned m_generation = 0;
    SocketBuffer* m_readBuffer = nullptr;
    MutualExclusion m_sendLock;
    SocketBuffer* m_sendBuffer = nullptr;
    SocketMsgDecoder* m_decoder;
    SocketClientHandler* m_handler;
    // Set to null when the transport goes away first.
    SocketNetwork* m_network;

    // The network thread's bookkeeping for one wait, valid only when m_pollGeneration matches.
    int m_pollIndex = -1;
    unsigned m_pollGeneration = 0;
};
