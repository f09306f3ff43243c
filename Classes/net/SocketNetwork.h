// The socket transport: one network thread serving every client connection, and the per-frame
// drain that hands its events to the main thread.
#pragma once

#include "net/MutualExclusion.h"

#include <atomic>
#include <poll.h>
#include <thread>
#include <vector>

class SocketClient;
class SocketClientHandler;
class SocketJob;
class SocketMsgDecoder;

// The network thread waits (at most 2 seconds, less when a connect deadline is nearer) for the
// connections to become ready, completes connects, enforces their deadlines, writes queued bytes,
// reads, and runs each connection's decoder; it posts event jobs that update() runs on the main thread.
// Lock order: client-list lock, then a send lock, then a decoder's lock, then the job lock.
class SocketNetwork {
public:
    // The shared transport, created (and its thread started) on first use.
    static SocketNetwork* sharedNetwork();
    // Stops and deletes the shared transport (tests, orderly exit); the next sharedNetwork() makes a
    // new one. Never call it from an event handler.
    static void destroySharedNetwork();

    // Starts the network thread and schedules update() with the engine's scheduler (priority 0), so
    // the director's frames drain the events; tests may call update() themselves.
    SocketNetwork();
    // Stops the thread, deletes pending jobs and lets go of every connection; connections still
    // referenced elsewhere stay usable only for close().
    ~SocketNetwork();
    SocketNetwork(const SocketNetwork&) = delete;
    SocketNetwork& operator=(const SocketNetwork&) = delete;

    // A new idle connection owning `decoder`, reporting to `handler`. The caller holds one reference
    // (release() it when done); the transport holds another until destroySocket().
    SocketClient* createSocket(SocketMsgDecoder* decoder, SocketClientHandler* handler);
    // Removes `client` from the transport and releases the transport's reference; nothing for null or
    // a connection it does not hold.
    void destroySocket(SocketClient* client);
    // Makes the network thread rebuild what it waits for at once.
    void notifyNetworkThread();
    // Appends `job` (owned from then on) for the next update(). Any thread.
    void sendUIMessage(SocketJob* job);
    // The per-frame drain (main thread): runs the jobs posted before this call, in posting order, and
    // deletes them. Jobs posted meanwhile wait for the next frame.
    void update(float dt);
    // Stops and joins the network thread; idempotent. Connections are no longer served afterwards.
    void stop();

    // The lock that guards the client list and each connection's state and descriptor.
    MutualExclusion& clientListLock() { return m_clientLock; }
    // Jobs waiting for the next update().
    int pendingJobs();
    // True when the network thread has nothing to do and nothing is on its way: no completed connect
    // it has yet to see, no bytes queued or unacknowledged by the far side, no input it has yet to read
    // (what it read is posted by then). A connect the far side has not answered is not work. Tests
    // that step frames wait on it between frames. Any thread but the network thread.
    bool idle();
    // The shared transport, or null when none was made.
    static SocketNetwork* peekSharedNetwork();

private:
    void threadMain();
    int buildWaitSet();
    void serveReady();
    void serveClient(SocketClient* client, short revents);
    void decodeFrames(SocketClient* client);
    void checkDeadlines();
    void fail(SocketClient* client, int code);
    void post(int type, int code, SocketClient* client);
    void drainWakeBytes();

    int m_wakeRead = -1;
    int m_wakeWrite = -1;
    std::atomic<bool> m_stopping{false};
    std::thread m_thread;

    MutualExclusion m_clientLock;
    std::vector<SocketClient*> m_clients;

    MutualExclusion m_jobLock;
    std::vector<SocketJob*> m_jobs;
    // The main thread's batch; kept between frames so the drain does not allocate.
    std::vector<SocketJob*> m_running;
    bool m_draining = false;

    // The network thread's wait set, reused from pass to pass.
    std::vector<pollfd> m_pollSet;
};
