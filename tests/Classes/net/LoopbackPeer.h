// An in-process TCP peer on 127.0.0.1 for transport tests and benchmarks: one listener on a free port,
// one accepted connection at a time, blocking calls with time-outs. The time-outs are wall time (the
// client's network thread has to be scheduled), 10 s by default: far past what a loaded machine costs.
#pragma once

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <linux/sockios.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace nettest {

class LoopbackPeer {
public:
    explicit LoopbackPeer(int backlog = 8)
    {
        m_listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;
        if (bind(m_listener, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0 ||
            listen(m_listener, backlog) != 0) {
            ::close(m_listener);
            m_listener = -1;
            return;
        }
        socklen_t size = sizeof(addr);
        getsockname(m_listener, reinterpret_cast<sockaddr*>(&addr), &size);
        m_port = ntohs(addr.sin_port);
    }
    ~LoopbackPeer()
    {
        closeConnection();
        if (m_listener >= 0) ::close(m_listener);
    }
    LoopbackPeer(const LoopbackPeer&) = delete;
    LoopbackPeer& operator=(const LoopbackPeer&) = delete;

    int port() const { return m_port; }
    bool listening() const { return m_listener >= 0; }

    // Waits for the next connection and makes it the current one.
    bool accept(int timeoutMs = 10000)
    {
        if (!waitFor(m_listener, POLLIN, timeoutMs)) return false;
        closeConnection();
        m_conn = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        return m_conn >= 0;
    }

    bool sendAll(const std::string& bytes)
    {
        size_t done = 0;
        while (done < bytes.size()) {
            ssize_t n = ::send(m_conn, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            done += static_cast<size_t>(n);
        }
        return delivered();
    }

    // Waits until the client's side has acknowledged every byte sent, so that they are in its socket
    // before the test steps another frame. A wall-time wait: the kernel may hand loopback traffic to
    // a thread of its own, which a loaded machine delays; 10 s is far past what that costs.
    // False at once when the client has gone (the bytes go nowhere).
    bool delivered(int timeoutMs = 10000) const
    {
        for (int waited = 0; waited < timeoutMs * 10; ++waited) {
            tcp_info info{};
            socklen_t size = sizeof(info);
            if (::getsockopt(m_conn, IPPROTO_TCP, TCP_INFO, &info, &size) != 0) return false;
            if (info.tcpi_state != TCP_ESTABLISHED && info.tcpi_state != TCP_CLOSE_WAIT) return false;
            int unacknowledged = 0;
            if (::ioctl(m_conn, SIOCOUTQ, &unacknowledged) != 0 || unacknowledged == 0) return true;
            ::usleep(100);
        }
        return false;
    }

    // Reads until `count` bytes arrived, the peer closed, or `timeoutMs` passed.
    std::string receive(size_t count, int timeoutMs = 10000)
    {
        std::string out;
        char chunk[4096];
        while (out.size() < count && waitFor(m_conn, POLLIN, timeoutMs)) {
            size_t want = count - out.size() < sizeof(chunk) ? count - out.size() : sizeof(chunk);
            ssize_t n = ::recv(m_conn, chunk, want, 0);
            if (n <= 0) break;
            out.append(chunk, static_cast<size_t>(n));
        }
        return out;
    }

    // Closes the current connection; `reset` sends a reset instead of an orderly close.
    void closeConnection(bool reset = false)
    {
        if (m_conn < 0) return;
        if (reset) {
            linger l{1, 0};
            setsockopt(m_conn, SOL_SOCKET, SO_LINGER, &l, sizeof(l));
        }
        ::close(m_conn);
        m_conn = -1;
    }

    int connection() const { return m_conn; }

    // A loopback port that nothing listens on (bound, then released).
    static int unusedPort()
    {
        LoopbackPeer probe;
        return probe.port();
    }

private:
    static bool waitFor(int fd, short events, int timeoutMs)
    {
        if (fd < 0) return false;
        pollfd p{fd, events, 0};
        int rc;
        do {
            rc = ::poll(&p, 1, timeoutMs);
        } while (rc < 0 && errno == EINTR);
        return rc > 0;
    }

    int m_listener = -1;
    int m_conn = -1;
    int m_port = 0;
};

}  // namespace nettest
