// The base of what a connection's frame decoder produces; the consumer deletes it.
#pragma once

class SocketMsg {
public:
    virtual ~SocketMsg() = default;
};
