// A piece of work that the network thread hands to the main thread; run once, then deleted.
#pragma once

class SocketJob {
public:
    virtual ~SocketJob() = default;
    virtual void run() = 0;
};
