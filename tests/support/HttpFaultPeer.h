// A scripted HTTP server on loopback for the faults a real server won't produce on demand:
// each connection gets the next scripted reply, which may stop mid-body, stall or lie.
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

struct HttpFaultReply {
    std::string head;  // status line and headers, each ending in "\r\n", without the blank line
    std::string body;
    // Bytes of the body sent before the connection drops (or stalls); all when negative.
    long long sendBytes = -1;
    // After sendBytes, how long to keep the connection open sending nothing before closing.
    int stallMs = 0;

    // A reply with `status` and `reason`, a Content-Length for `body` and any extra header lines.
    static HttpFaultReply make(int status, const std::string& reason, const std::string& body,
                               const std::string& extraHeaders = "");
    // A 206 carrying body bytes from `start` on, of a package of `total` bytes.
    static HttpFaultReply partial(const std::string& body, long long start, long long total);
};

class HttpFaultPeer {
public:
    // Listens on a free loopback port; connection n gets replies[n], the last one repeating.
    explicit HttpFaultPeer(std::vector<HttpFaultReply> replies);
    ~HttpFaultPeer();
    HttpFaultPeer(const HttpFaultPeer&) = delete;
    HttpFaultPeer& operator=(const HttpFaultPeer&) = delete;

    bool ok() const { return m_port != 0; }
    int port() const { return m_port; }
    // "http://127.0.0.1:PORT/" + path.
    std::string url(const std::string& path) const;
    // The request heads received so far, in order.
    std::vector<std::string> requests() const;

private:
    void serve();
    void answer(int fd, const HttpFaultReply& reply);
    bool waitStop(int ms);

    std::vector<HttpFaultReply> m_replies;
    int m_listen = -1;
    int m_stopPipe[2] = {-1, -1};
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    mutable std::mutex m_mutex;
    std::vector<std::string> m_requests;
    std::thread m_thread;
};

}  // namespace testsupport
