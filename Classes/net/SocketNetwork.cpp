// The socket transport's network thread and per-frame drain.
#include "net/SocketNetwork.h"

#include "engine/Log.h"
#include "engine/base/Director.h"
#include "engine/scheduler/Scheduler.h"
#include "net/SocketBuffer.h"
#include "net/SocketClient.h"
#include "net/SocketEventJob.h"
#include "net/SocketMsgDecoder.h"
#include "net/SocketSystem.h"
#include "net/ThreadException.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <system_error>

namespace {

// Runs one thread that polls the client sockets and turns what happens into jobs, which update()
// runs on the main thread. Each pass builds a wait set, polls, serves ready clients, then checks
// connect deadlines. m_clientLock guards the client list and the connection fields, and m_jobLock
// the job queue; the job lock may be taken inside the client lock, never the other way round. A
// byte on the wake-up pair cuts a poll short when the main thread has changed something. This
// constant caps every wait, in milliseconds.
constexpr int kMaxWaitMs = 2000;

SocketNetwork* g_shared = nullptr;

int64_t nowMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

SocketNetwork* SocketNetwork::sharedNetwork()
{
    // Created on first use and without a lock, so creation and destruction must not race between
    // threads.
    if (!g_shared) g_shared = new SocketNetwork();
    return g_shared;
}

SocketNetwork* SocketNetwork::peekSharedNetwork()
{
    return g_shared;
}

void SocketNetwork::destroySharedNetwork()
{
    delete g_shared;
    g_shared = nullptr;
}

SocketNetwork::SocketNetwork()
{
    int fds[2];
    if (SocketSystem::createSocketPair(fds) == 0) {
        m_wakeRead = fds[0];
        m_wakeWrite = fds[1];
        // A full pair already holds a pending wake-up, and the thread must never block on it.
        SocketSystem::setNonBlocking(m_wakeRead);
        SocketSystem::setNonBlocking(m_wakeWrite);
    } else {
        engine::log("SocketNetwork: no wake-up pair (%s); changes are noticed within 2 seconds", std::strerror(errno));
    }
    try {
        m_thread = std::thread(&SocketNetwork::threadMain, this);
    } catch (const std::system_error&) {
        throw ThreadException(ThreadException::THREAD_CREATE);
    }
    engine::Director::getInstance()->getScheduler()->scheduleUpdate(this, 0, false);
}

SocketNetwork::~SocketNetwork()
{
    // The director may be gone already (tests reset it); a new one never had this entry.
    if (engine::Director* director = engine::Director::peekInstance()) director->getScheduler()->unscheduleUpdate(this);
    // The thread has to be joined before jobs and clients are torn down, since it uses both.
    stop();
    // Undelivered jobs are dropped without running; deleting them gives back their client
    // references.
    for (SocketJob* job : m_jobs) delete job;
    m_jobs.clear();
    std::vector<SocketClient*> clients;
    clients.swap(m_clients);
    for (SocketClient* client : clients) {
        // A client may outlive the transport through its creator's reference. With a null network
        // its connect and send return -1, and close shuts the descriptor without the list lock.
        client->m_network = nullptr;
        client->release();
    }
    if (m_wakeRead >= 0) SocketSystem::closeSocket(m_wakeRead);
    if (m_wakeWrite >= 0) SocketSystem::closeSocket(m_wakeWrite);
}

void SocketNetwork::stop()
{
    // Makes a second call harmless, since a joined thread is no longer joinable.
    if (!m_thread.joinable()) return;
    m_stopping.store(true);
    // Sent after the flag is set, so the woken thread sees it; without a wake-up the join could
    // wait for the poll to run out.
    notifyNetworkThread();
    m_thread.join();
}

SocketClient* SocketNetwork::createSocket(SocketMsgDecoder* decoder, SocketClientHandler* handler)
{
    SocketClient* client = new SocketClient(this, decoder, handler);
    // The count is now 2: one for the caller to release(), one that destroySocket gives back.
    client->addref();  // the list's reference
    MutualExclusion::Guard guard(m_clientLock);
    m_clients.push_back(client);
    return client;
}

void SocketNetwork::destroySocket(SocketClient* client)
{
    if (!client) return;
    {
        MutualExclusion::Guard guard(m_clientLock);
        auto it = std::find(m_clients.begin(), m_clients.end(), client);
        // A client no longer listed has already lost the list's reference; releasing again would
        // take someone else's.
        if (it == m_clients.end()) return;
        m_clients.erase(it);
    }
    // Done outside the lock, as this may be the last reference and run the destructor. The network
    // thread reaches clients only through the list, so it cannot pick this one up any more.
    client->release();
}

void SocketNetwork::notifyNetworkThread()
{
    if (m_wakeWrite < 0) return;
    const unsigned char wake = 0xFF;
    // EAGAIN means the pair is full: the thread has wake-ups pending anyway.
    (void)SocketSystem::sendBytes(m_wakeWrite, &wake, 1);
}

void SocketNetwork::sendUIMessage(SocketJob* job)
{
    if (!job) return;
    MutualExclusion::Guard guard(m_jobLock);
    // The queue owns the job from here: update() deletes it after running it, or the destructor
    // does if it never ran.
    m_jobs.push_back(job);
}

int SocketNetwork::pendingJobs()
{
    MutualExclusion::Guard guard(m_jobLock);
    return static_cast<int>(m_jobs.size());
}

bool SocketNetwork::idle()
{
    // The thread serves under this lock, so input it has read is decoded and posted.
    MutualExclusion::Guard guard(m_clientLock);
    for (SocketClient* client : m_clients) {
        if (client->m_fd < 0) continue;
        const int state = client->getState();
        if (state == SocketClient::STATE_CONNECTING) {
            // A writable connecting socket has an outcome that the thread has not yet handled; one
            // still in progress does not count as activity.
            if (SocketSystem::isReady(client->m_fd, POLLOUT)) return false;
            continue;
        }
        if (state != SocketClient::STATE_CONNECTED) continue;
        // Bytes can have left the send buffer and still be unacknowledged by the peer, so both
        // places are checked.
        if (client->pendingSendBytes() > 0 || SocketSystem::unacknowledgedBytes(client->m_fd) > 0) return false;
        if (SocketSystem::isReady(client->m_fd, POLLIN)) return false;
    }
    return true;
}

void SocketNetwork::update(float)
{
    // A handler that steps the frame loop itself gets nothing here: the outer drain owns the batch.
    if (m_draining) return;
    {
        MutualExclusion::Guard guard(m_jobLock);
        if (m_jobs.empty()) return;
        // m_running is empty here, so the swap leaves an empty queue. Jobs posted while this batch
        // runs wait for the next update().
        m_running.swap(m_jobs);
    }
    // Run without the lock: handlers send, connect and close, and the thread keeps posting.
    m_draining = true;
    for (SocketJob* job : m_running) {
        job->run();
        delete job;
    }
    m_running.clear();
    m_draining = false;
}

void SocketNetwork::threadMain()
{
    while (!m_stopping.load()) {
        const int waitMs = buildWaitSet();
        const int ready = poll(m_pollSet.data(), m_pollSet.size(), waitMs);
        // Checked again because stop() usually ends the poll, and nothing should be served after
        // that.
        if (m_stopping.load()) break;
        if (ready < 0) {
            // Interrupted: rebuild and wait again.
            if (errno != EINTR) engine::log("SocketNetwork: poll failed: %s", std::strerror(errno));
            continue;
        }
        if (ready > 0) {
            // Emptied before the next wait set is built: callers change state first and notify
            // second, so a drained byte's change is seen by that build, and a later byte ends the
            // next poll.
            if (m_wakeRead >= 0 && (m_pollSet[0].revents & POLLIN)) drainWakeBytes();
            serveReady();
        }
        // Runs after serving, so a connect that completed in this pass is already connected and
        // cannot be timed out; it also runs when the poll simply expired.
        checkDeadlines();
    }
}

int SocketNetwork::buildWaitSet()
{
    m_pollSet.clear();
    // Slot 0 is always the wake-up descriptor, so client indexes start at 1. poll ignores a
    // negative descriptor, which keeps the layout the same without a pair.
    m_pollSet.push_back(pollfd{m_wakeRead, POLLIN, 0});
    int waitMs = kMaxWaitMs;
    const int64_t now = nowMs();
    MutualExclusion::Guard guard(m_clientLock);
    for (SocketClient* client : m_clients) {
        // Reset for every client, so one that is skipped below cannot be served through an index
        // from an earlier wait.
        client->m_pollIndex = -1;
        if (client->m_fd < 0) continue;
        short events = 0;
        const int state = client->getState();
        if (state == SocketClient::STATE_CONNECTING) {
            events = POLLOUT;
            if (client->m_deadlineMs != 0) {
                // The extra millisecond lets the wait end just past the deadline: 500 ms ahead
                // gives 501. One already 3 ms late gives -2, which is raised to 0 for an immediate
                // return.
                const int64_t left = client->m_deadlineMs - now + 1;
                waitMs = static_cast<int>(std::max<int64_t>(0, std::min<int64_t>(waitMs, left)));
            }
        } else if (state == SocketClient::STATE_CONNECTED) {
            events = POLLIN;
            MutualExclusion::Guard sendGuard(client->m_sendLock);
            // Asked for only with bytes queued; an idle connected socket is nearly always writable
            // and would make poll return at once, over and over.
            if (client->m_sendBuffer && client->m_sendBuffer->length() > 0) events |= POLLOUT;
        }
        // Idle and failed connections ask for nothing and stay out of the set.
        if (!events) continue;
        client->m_pollIndex = static_cast<int>(m_pollSet.size());
        client->m_pollGeneration = client->m_generation;
        m_pollSet.push_back(pollfd{client->m_fd, events, 0});
    }
    return waitMs;
}

void SocketNetwork::drainWakeBytes()
{
    unsigned char bytes[256];
    // Relies on the read end being non-blocking: the loop ends when nothing is left, and many
    // notifications collapse into one pass.
    while (SocketSystem::recvBytes(m_wakeRead, bytes, sizeof(bytes)) > 0) {}
}

void SocketNetwork::serveReady()
{
    MutualExclusion::Guard guard(m_clientLock);
    for (SocketClient* client : m_clients) {
        const int index = client->m_pollIndex;
        // The lock was free during the poll, so the client may have been closed or reconnected
        // meanwhile; its result then belongs to an old descriptor and is skipped.
        if (index < 0 || client->m_pollGeneration != client->m_generation || client->m_fd < 0) continue;
        const short revents = m_pollSet[static_cast<size_t>(index)].revents;
        if (revents) serveClient(client, revents);
    }
}

void SocketNetwork::serveClient(SocketClient* client, short revents)
{
    const int state = client->getState();
    if (state == SocketClient::STATE_CONNECTING) {
        // A refused connect also wakes the writer: the socket's pending error says which it was.
        const int error = SocketSystem::pendingError(client->m_fd);
        if (error != 0) {
            engine::log("SocketNetwork: connect to %s failed: %s", client->m_address.c_str(), std::strerror(error));
            fail(client, SocketEventJob::CODE_CONNECT_FAILED);
        } else {
            client->setState(SocketClient::STATE_CONNECTED);
            post(SocketEventJob::CONNECTED, 0, client);
        }
        return;
    }
    if (state != SocketClient::STATE_CONNECTED) return;

    if (revents & POLLOUT) {
        MutualExclusion::Guard sendGuard(client->m_sendLock);
        SocketBuffer* buffer = client->m_sendBuffer;
        if (buffer && buffer->length() > 0) {
            const int written = buffer->write(client->m_fd);
            // A transient error leaves the bytes queued, as a partial write leaves its rest, and
            // the next wait set asks for writability again.
            if (written == 0 || (written < 0 && !SocketSystem::isTransient(errno))) {
                fail(client, SocketEventJob::CODE_WRITE);
                return;
            }
        }
    }
    // poll reports hang-ups and errors unasked; the read below turns them into a result, after
    // taking any bytes still waiting.
    if (revents & (POLLIN | POLLHUP | POLLERR)) {
        SocketBuffer* buffer = client->getReadBuffer();
        // With a limit of 4194304 and 4194000 bytes buffered, at most 304 are read. If no frame
        // completes even then, the next readiness finds no room and closes.
        const int room = client->bufferLimit() - buffer->length();
        if (room <= 0) {
            engine::log("SocketNetwork: %d bytes buffered without a whole frame; closing", buffer->length());
            buffer->clear();
            fail(client, SocketEventJob::CODE_MALFORMED);
            return;
        }
        const int got = buffer->read(client->m_fd, room);
        if (got == 0 || (got < 0 && !SocketSystem::isTransient(errno))) {
            fail(client, SocketEventJob::CODE_READ);
            return;
        }
        if (got > 0) decodeFrames(client);
    }
}

void SocketNetwork::decodeFrames(SocketClient* client)
{
    SocketMsgDecoder* decoder = client->m_decoder;
    SocketBuffer* buffer = client->getReadBuffer();
    if (!decoder) return;
    int frames = 0;
    bool malformed = false;
    while (buffer->length() > 0) {
        const int before = buffer->length();
        const int rc = decoder->decode(buffer);
        if (rc == SocketMsgDecoder::DECODE_NEED_MORE) break;
        // A decoder that claims a frame but removes nothing would otherwise loop here forever with
        // the client lock held.
        if (rc != SocketMsgDecoder::DECODE_FRAME || buffer->length() >= before) {
            malformed = true;
            break;
        }
        ++frames;
    }
    // Frames cut before a malformed one are still delivered, ahead of the close.
    if (frames > 0) post(SocketEventJob::FRAMES_READY, 0, client);
    if (malformed) {
        buffer->clear();
        fail(client, SocketEventJob::CODE_MALFORMED);
    }
}

void SocketNetwork::checkDeadlines()
{
    const int64_t now = nowMs();
    MutualExclusion::Guard guard(m_clientLock);
    for (SocketClient* client : m_clients) {
        if (client->getState() != SocketClient::STATE_CONNECTING || client->m_fd < 0) continue;
        if (client->m_deadlineMs != 0 && now >= client->m_deadlineMs) {
            engine::log("SocketNetwork: connect to %s timed out", client->m_address.c_str());
            fail(client, SocketEventJob::CODE_TIMEOUT);
        }
    }
}

void SocketNetwork::fail(SocketClient* client, int code)
{
    // A failed connection keeps its descriptor until close() but is no longer waited on, so one
    // failure gives exactly one event.
    client->setState(SocketClient::STATE_FAILED);
    post(SocketEventJob::ENDED, code, client);
}

void SocketNetwork::post(int type, int code, SocketClient* client)
{
    // The job takes its own client reference, so the client stays valid until delivery even if
    // destroySocket runs first.
    sendUIMessage(new SocketEventJob(type, code, client));
}
