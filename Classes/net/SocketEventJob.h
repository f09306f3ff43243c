// A connection event posted by the network thread and delivered on the main thread.
#pragma once

#include "net/SocketJob.h"

class SocketClient;

class SocketEventJob : public SocketJob {
public:
    enum Type { CONNECTED = 0, FRAMES_READY = 1, ENDED = 2 };
    // Codes of an ENDED event.
    enum Code {
        CODE_TIMEOUT = 1,         // the connect deadline passed -> onError
        CODE_READ = 2,            // the peer closed, or a read failed -> onClose
        CODE_WRITE = 3,           // a write wrote nothing, or failed -> onClose
        CODE_CONNECT_FAILED = 4,  // the connect completed with an error (refused) -> onError
        CODE_MALFORMED = 5,       // the decoder rejected the stream, or it outgrew its limit -> onClose
    };

    // Takes a reference on `client`, released by the destructor, so the connection outlives the job.
    SocketEventJob(int type, int code, SocketClient* client);
    ~SocketEventJob() override;
    SocketEventJob(const SocketEventJob&) = delete;
    SocketEventJob& operator=(const SocketEventJob&) = delete;

    // Calls the connection's handler; nothing when the connection has none any more (closed).
    void run() override;

    int getType() const { return m_type; }
    int getCode() const { return m_code; }
    SocketClient* getClient() const { return m_client; }

private:
    int m_type;
    int m_code;
    SocketClient* m_client;
};
