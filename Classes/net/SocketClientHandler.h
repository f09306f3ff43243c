// How a connection reports to its owner. Called on the main thread, from the transport's per-frame
// update, in the order the events happened.
#pragma once

class SocketClient;

class SocketClientHandler {
public:
    virtual ~SocketClientHandler() = default;
    // The connect failed: its deadline passed (code 1) or the peer refused it (code 4).
    virtual void onError(SocketClient* client, int code) = 0;
    // The connect completed.
    virtual void onConnect(SocketClient* client) = 0;
    // One or more whole frames were decoded: the decoder holds their messages.
    virtual void onHandler(SocketClient* client) = 0;
    // The peer closed, a read or write failed, or the stream was malformed.
    virtual void onClose(SocketClient* client) = 0;
};
