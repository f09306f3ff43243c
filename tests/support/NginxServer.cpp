/*
 * Picks free loopback ports, writes an nginx configuration for them and runs nginx as a child
 * process, then polls until the ports accept connections. The constructor repeats this whole
 * sequence when an attempt fails. The child's pid is the shared state: it is positive only while a
 * child is held, which is what ok() reports, and stop() resets it after reaping the child.
 */
#include "support/NginxServer.h"

#include "support/NginxCerts.h"

#include <chrono>
#include <csignal>
#include <fstream>
#include <thread>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

namespace {

// A port that was free a moment ago; nginx may still lose it to another process, so start retries.
int freeLoopbackPort()
{
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return 0;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    int port = 0;
    // The zeroed sin_port makes the kernel choose an unused port; getsockname then reads back
    // which one.
    if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
        port = ntohs(addr.sin_port);
    close(fd);
    return port;
}

bool accepts(int port)
{
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return false;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<uint16_t>(port));
    bool ok = connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    close(fd);
    return ok;
}

}  // namespace

NginxServer::NginxServer(const std::string& root, const std::string& workFolder, const NginxCerts* certs)
    : m_root(root), m_work(workFolder)
{
    // Each of up to five attempts takes new ports and rewrites the configuration. If all fail,
    // m_pid is left at -1.
    for (int attempt = 0; attempt < 5 && !start(certs); ++attempt) {}
}

NginxServer::~NginxServer()
{
    stop();
}

std::string NginxServer::httpUrl(const std::string& path) const
{
    return "http://127.0.0.1:" + std::to_string(m_httpPort) + "/" + path;
}

std::string NginxServer::httpsUrl(const std::string& path, const std::string& host) const
{
    return "https://" + host + ":" + std::to_string(m_httpsPort) + "/" + path;
}

bool NginxServer::start(const NginxCerts* certs)
{
    m_httpPort = freeLoopbackPort();
    m_httpsPort = certs ? freeLoopbackPort() : 0;
    // The first probe socket is closed before the second opens, so the kernel may give the same
    // port twice; that attempt is dropped.
    if (m_httpPort == 0 || (certs && (m_httpsPort == 0 || m_httpsPort == m_httpPort))) return false;
    const std::string conf = m_work + "/nginx.conf";
    {
        std::ofstream out(conf);
        // In the foreground and without a master, nginx is the forked process itself, so waitpid
        // sees its exit and SIGTERM reaches it.
        out << "daemon off;\nmaster_process off;\nworker_processes 1;\n"
            << "pid " << m_work << "/nginx.pid;\nerror_log " << m_work << "/error.log warn;\n"
            << "events { worker_connections 64; }\n"
            << "http {\n  access_log " << m_work << "/access.log;\n"
            << "  client_body_temp_path " << m_work << "/body;\n  proxy_temp_path " << m_work << "/proxy;\n"
            << "  fastcgi_temp_path " << m_work << "/fastcgi;\n  uwsgi_temp_path " << m_work << "/uwsgi;\n"
            << "  scgi_temp_path " << m_work << "/scgi;\n  default_type application/octet-stream;\n"
            << "  server {\n    listen 127.0.0.1:" << m_httpPort << ";\n    root " << m_root << ";\n  }\n";
        if (certs) {
            out << "  server {\n    listen 127.0.0.1:" << m_httpsPort << " ssl;\n    server_name localhost;\n"
                << "    ssl_certificate " << certs->certFile() << ";\n    ssl_certificate_key " << certs->keyFile()
                << ";\n    root " << m_root << ";\n"
                << "    rewrite ^/to-http/(.*)$ http://127.0.0.1:" << m_httpPort << "/$1 redirect;\n"
                << "    rewrite ^/moved/(.*)$ https://localhost:" << m_httpsPort << "/$1 redirect;\n  }\n";
        }
        out << "}\n";
    }
    // Everything the child needs is made before fork: it may not allocate.
    const std::string errorLog = m_work + "/error.log";
    pid_t pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
        int devnull = open("/dev/null", O_WRONLY);
        if (devnull >= 0) {
            dup2(devnull, 1);
            dup2(devnull, 2);
        }
        // The -e option covers messages nginx writes before it has read error_log from the
        // configuration.
        execlp("nginx", "nginx", "-p", m_work.c_str(), "-c", conf.c_str(), "-e", errorLog.c_str(),
               static_cast<char*>(nullptr));
        // Reached only when exec fails. _exit skips the exit handlers and stdio buffers copied
        // from the parent, which then sees the child gone and fails the attempt.
        _exit(127);
    }
    m_pid = pid;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        // Looked at before the ports: if another process took one, a connect would succeed against
        // that process instead.
        if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
            m_pid = -1;  // it exited: most likely a port was taken meanwhile
            return false;
        }
        if (accepts(m_httpPort) && (!certs || accepts(m_httpsPort))) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // Still running but not accepting after 10 seconds: it is ended here so the next attempt
    // starts without it.
    stop();
    return false;
}

void NginxServer::stop()
{
    // Also keeps kill from being called with -1, which would signal every process the user may
    // signal.
    if (m_pid <= 0) return;
    kill(m_pid, SIGTERM);
    int status = 0;
    // Blocks until nginx has exited, so no zombie is left and it no longer writes to the work
    // folder.
    waitpid(m_pid, &status, 0);
    m_pid = -1;
}

}  // namespace testsupport
