/*
 * Plays a list of prepared HTTP replies over real sockets, one connection at a time on a
 * background thread. The constructor opens the listening socket and starts serve(), which reads a
 * request head, records it under the mutex and passes the next reply to answer(). The destructor
 * sets the stop flag and writes a byte to a pipe that every wait also polls, so it can end a wait
 * early and join the thread. That byte is never read, so the pipe stays readable and later waits
 * return at once.
 */
#include "support/HttpFaultPeer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace testsupport {

HttpFaultReply HttpFaultReply::make(int status, const std::string& reason, const std::string& body,
                                    const std::string& extraHeaders)
{
    HttpFaultReply reply;
    // Content-Length counts the full body even if `sendBytes` is lowered afterwards, which is how
    // a client comes to see a reply cut short.
    reply.head = "HTTP/1.1 " + std::to_string(status) + " " + reason +
                 "\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n" + extraHeaders;
    reply.body = body;
    return reply;
}

HttpFaultReply HttpFaultReply::partial(const std::string& body, long long start, long long total)
{
    // The range end is inclusive, hence the minus one: 100 bytes from 50 of 150 give "bytes
    // 50-149/150".
    std::string range = "Content-Range: bytes " + std::to_string(start) + "-" +
                        std::to_string(start + static_cast<long long>(body.size()) - 1) + "/" + std::to_string(total) +
                        "\r\n";
    return make(206, "Partial Content", body, range);
}

HttpFaultPeer::HttpFaultPeer(std::vector<HttpFaultReply> replies) : m_replies(std::move(replies))
{
    // Any failure during setup returns with the port still 0, which ok() reports, and with no
    // thread started.
    if (pipe(m_stopPipe) != 0) return;
    m_listen = socket(AF_INET, SOCK_STREAM, 0);
    if (m_listen < 0) return;
    int yes = 1;
    setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    // Port 0 lets the system choose a free port; getsockname() then tells which one.
    if (bind(m_listen, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(m_listen, 8) != 0 ||
        getsockname(m_listen, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
        return;
    m_port = ntohs(addr.sin_port);
    m_thread = std::thread([this] { serve(); });
}

HttpFaultPeer::~HttpFaultPeer()
{
    // The flag is set before the byte is written, so a thread woken by the pipe finds it already
    // true.
    m_stop.store(true);
    if (m_stopPipe[1] >= 0) {
        char byte = 1;
        (void)!write(m_stopPipe[1], &byte, 1);
    }
    if (m_thread.joinable()) m_thread.join();
    // Descriptors are closed after the join, since the thread polls them until it ends.
    for (int fd : {m_listen, m_stopPipe[0], m_stopPipe[1]})
        if (fd >= 0) close(fd);
}

std::string HttpFaultPeer::url(const std::string& path) const
{
    return "http://127.0.0.1:" + std::to_string(m_port) + "/" + path;
}

std::vector<std::string> HttpFaultPeer::requests() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_requests;
}

bool HttpFaultPeer::waitStop(int ms)
{
    pollfd p{m_stopPipe[0], POLLIN, 0};
    return poll(&p, 1, ms) > 0 || m_stop.load();
}

void HttpFaultPeer::serve()
{
    size_t served = 0;
    while (!m_stop.load()) {
        pollfd fds[2] = {{m_listen, POLLIN, 0}, {m_stopPipe[0], POLLIN, 0}};
        // A timeout or a stop byte goes back to the loop condition, which rereads the flag.
        if (poll(fds, 2, 1000) <= 0 || (fds[1].revents & POLLIN)) continue;
        int fd = accept(m_listen, nullptr, nullptr);
        if (fd < 0) continue;
        std::string request;
        char buffer[2048];
        // Reading ends at the blank line, at 64 KiB, after 5 seconds of silence, on a closed
        // connection or on stop. Whatever arrived is still recorded and answered.
        while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
            pollfd p[2] = {{fd, POLLIN, 0}, {m_stopPipe[0], POLLIN, 0}};
            if (poll(p, 2, 5000) <= 0 || (p[1].revents & POLLIN)) break;
            ssize_t n = read(fd, buffer, sizeof buffer);
            if (n <= 0) break;
            request.append(buffer, static_cast<size_t>(n));
        }
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_requests.push_back(request.substr(0, request.find("\r\n\r\n")));
        }
        if (!m_replies.empty()) answer(fd, m_replies[served < m_replies.size() ? served : m_replies.size() - 1]);
        ++served;
        close(fd);
    }
}

void HttpFaultPeer::answer(int fd, const HttpFaultReply& reply)
{
    std::string bytes = reply.head + "\r\n";
    size_t bodyBytes =
        reply.sendBytes < 0 ? reply.body.size() : std::min(reply.body.size(), static_cast<size_t>(reply.sendBytes));
    bytes.append(reply.body, 0, bodyBytes);
    size_t sent = 0;
    while (sent < bytes.size()) {
        // send() may take part of the data, hence the loop. MSG_NOSIGNAL turns a client that hung
        // up into an error return instead of a SIGPIPE that would end the test program.
        ssize_t n = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return;
        sent += static_cast<size_t>(n);
    }
    // The stall waits on the stop pipe rather than sleeping, so destruction need not sit it out.
    if (reply.stallMs > 0) waitStop(reply.stallMs);
}

}  // namespace testsupport
