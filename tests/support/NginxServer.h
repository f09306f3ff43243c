// Runs nginx on a free loopback port with a temporary configuration, serving a folder over
// plain HTTP and, with certificates, over HTTPS too. nginx stops with the object.
#pragma once

#include <string>
#include <sys/types.h>

namespace testsupport {

class NginxCerts;

class NginxServer {
public:
    // Starts nginx serving the files of `root`; its configuration, logs and temporary files go
    // to `workFolder`. With `certs`, a second port speaks HTTPS with the "localhost" certificate;
    // there "/to-http/NAME" redirects to NAME over plain HTTP and "/moved/NAME" to NAME over HTTPS.
    NginxServer(const std::string& root, const std::string& workFolder, const NginxCerts* certs = nullptr);
    ~NginxServer();
    NginxServer(const NginxServer&) = delete;
    NginxServer& operator=(const NginxServer&) = delete;

    // Whether nginx runs and accepts connections.
    bool ok() const { return m_pid > 0; }
    int httpPort() const { return m_httpPort; }
    int httpsPort() const { return m_httpsPort; }
    // "http://127.0.0.1:PORT/" + path.
    std::string httpUrl(const std::string& path) const;
    // "https://HOST:PORT/" + path.
    std::string httpsUrl(const std::string& path, const std::string& host = "localhost") const;

private:
    bool start(const NginxCerts* certs);
    void stop();

    std::string m_root;
    std::string m_work;
    pid_t m_pid = -1;
    int m_httpPort = 0;
    int m_httpsPort = 0;
};

}  // namespace testsupport
