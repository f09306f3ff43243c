// One non-blocking TCP client connection.
#include "net/SocketClient.h"

#include "engine/Log.h"
#include "net/SocketBuffer.h"
#include "net/SocketMsgDecoder.h"
#include "net/SocketNetwork.h"
#include "net/SocketSystem.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <netdb.h>
#include <string>
#include <sys/socket.h>

namespace {

// Holds the main-thread side of a connection: connect, send and close change the fields and
// buffers, then wake the network thread, which does the reading and writing. Descriptor,
// generation and deadline change under the network's client-list lock, and the send buffer under
// m_sendLock. Where both locks are needed, the list lock comes first. After a failure the
// descriptor stays open, so close must run before another connect.
int64_t nowMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

SocketClient::SocketClient(SocketNetwork* network, SocketMsgDecoder* decoder, SocketClientHandler* handler)
    : m_decoder(decoder), m_handler(handler), m_network(network)
{
}

SocketClient::~SocketClient()
{
    if (m_fd >= 0) SocketSystem::closeSocket(m_fd);
    delete m_decoder;
    delete m_readBuffer;
    delete m_sendBuffer;
}

void SocketClient::addref()
{
    m_refs.fetch_add(1, std::memory_order_relaxed);
}

void SocketClient::release()
{
    // fetch_sub returns the count before the decrement, so 1 marks the last reference. The
    // acquire-release order makes other threads' earlier writes visible to the destructor.
    if (m_refs.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
}

SocketBuffer* SocketClient::getReadBuffer()
{
    if (!m_readBuffer) m_readBuffer = new SocketBuffer(32768);
    return m_readBuffer;
}

int SocketClient::pendingSendBytes()
{
    MutualExclusion::Guard guard(m_sendLock);
    return m_sendBuffer ? m_sendBuffer->length() : 0;
}

int SocketClient::bufferLimit() const
{
    return m_decoder ? m_decoder->bufferLimit() : SocketMsgDecoder::kDefaultBufferLimit;
}

int SocketClient::connect(const char* host, int port, int timeout)
{
    // A failed connection is not idle and still has its descriptor, so it is refused here until
    // close() has reset it.
    if (getState() != STATE_IDLE || m_fd >= 0) return -1;
    if (!m_network) {
        engine::log("SocketClient::connect: the transport is gone");
        return -1;
    }
    if (!host || !*host || port <= 0 || port > 65535) {
        engine::log("SocketClient::connect: bad address %s:%d", host ? host : "(null)", port);
        return -1;
    }

    addrinfo hints;
    std::memset(&hints, 0, sizeof(hints));
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICSERV;
    addrinfo* found = nullptr;
    const std::string service = std::to_string(port);
    int rc = getaddrinfo(host, service.c_str(), &hints, &found);
    if (rc != 0 || !found) {
        engine::log("SocketClient::connect: cannot resolve %s: %s", host, gai_strerror(rc));
        if (found) freeaddrinfo(found);
        return -1;
    }
    if (found->ai_family != AF_INET && found->ai_family != AF_INET6) {
        engine::log("SocketClient::connect: %s has no IPv4 or IPv6 address", host);
        freeaddrinfo(found);
        return -1;
    }

    int fd = SocketSystem::createSocket(found->ai_family);
    if (fd < 0 || SocketSystem::setNonBlocking(fd) != 0) {
        engine::log("SocketClient::connect: socket setup failed: %s", std::strerror(errno));
        if (fd >= 0) SocketSystem::closeSocket(fd);
        freeaddrinfo(found);
        return -1;
    }
    rc = ::connect(fd, found->ai_addr, found->ai_addrlen);
    // Saved at once, because freeaddrinfo may change errno.
    const int error = errno;
    freeaddrinfo(found);
    // An immediate success and a connect still in progress take the same path: both enter
    // STATE_CONNECTING, and the network thread settles the outcome when the socket becomes
    // writable.
    if (rc != 0 && error != EINPROGRESS && !SocketSystem::isTransient(error)) {
        engine::log("SocketClient::connect: %s:%d failed: %s", host, port, std::strerror(error));
        SocketSystem::closeSocket(fd);
        return -1;
    }

    {
        // The network thread reads these fields; it must see them change together.
        MutualExclusion::Guard guard(m_network->clientListLock());
        m_fd = fd;
        // A timeout of 5 taken at 10000 ms gives a deadline of 15000; 0 is reserved for no
        // deadline.
        m_deadlineMs = timeout >= 1 ? nowMs() + int64_t(timeout) * 1000 : 0;
        m_address = std::string(host) + ":" + service;
        ++m_generation;
        if (m_readBuffer) m_readBuffer->clear();
        setState(STATE_CONNECTING);
    }
    // The thread may be asleep in poll with a set that lacks this descriptor; the wake-up makes it
    // build a new one.
    m_network->notifyNetworkThread();
    return fd;
}

int SocketClient::close()
{
    // Cleared before the descriptor check, so even a call that returns -1 silences the handler.
    m_handler = nullptr;
    if (m_fd < 0) return -1;
    if (!m_network) {
        SocketSystem::closeSocket(m_fd);
        m_fd = -1;
        setState(STATE_IDLE);
        return 0;
    }
    {
        // Under the list lock the network thread is not using the descriptor.
        MutualExclusion::Guard guard(m_network->clientListLock());
        SocketSystem::closeSocket(m_fd);
        m_fd = -1;
        m_deadlineMs = 0;
        ++m_generation;
        setState(STATE_IDLE);
        if (m_readBuffer) m_readBuffer->clear();
        // Taken inside the list lock, the same order the network thread uses; the reverse order
        // could deadlock.
        MutualExclusion::Guard sendGuard(m_sendLock);
        if (m_sendBuffer) m_sendBuffer->clear();
    }
    m_network->notifyNetworkThread();
    return 0;
}

int SocketClient::send(const char* data, int length)
{
    if (!m_network || getState() != STATE_CONNECTED || length < 0 || (!data && length > 0)) return -1;
    if (length == 0) return 0;
    {
        MutualExclusion::Guard guard(m_sendLock);
        if (!m_sendBuffer) m_sendBuffer = new SocketBuffer(32768);
        // Written as a subtraction to avoid overflow. With a limit of 4194304 and 4194000 bytes
        // queued, 304 more are accepted and 305 are refused whole, never in part.
        if (length > bufferLimit() - m_sendBuffer->length()) {
            engine::log("SocketClient::send: %d bytes refused, %d already queued", length, m_sendBuffer->length());
            return -1;
        }
        if (!m_sendBuffer->append(data, length)) return -1;
    }
    // Sent after the bytes are queued and the lock is dropped, so the next wait set asks for
    // writability.
    m_network->notifyNetworkThread();
    return length;
}
