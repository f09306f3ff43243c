// A test CA and a "localhost" server certificate signed by it, made with openssl in a folder,
// plus a second CA that signed nothing (for refusals).
#pragma once

#include <string>

namespace testsupport {

class NginxCerts {
public:
    // Makes the keys and certificates in `folder`; ok() tells whether openssl succeeded.
    explicit NginxCerts(const std::string& folder);

    bool ok() const { return m_ok; }
    // The CA that signed the server certificate.
    std::string caFile() const { return m_folder + "/ca.pem"; }
    // A CA unrelated to the server certificate.
    std::string otherCaFile() const { return m_folder + "/other-ca.pem"; }
    // The server certificate (subject and DNS name "localhost", no IP address) and its key.
    std::string certFile() const { return m_folder + "/server.pem"; }
    std::string keyFile() const { return m_folder + "/server.key"; }

private:
    std::string m_folder;
    bool m_ok = false;
};

}  // namespace testsupport
