/*
 * Runs four openssl commands in a folder: two self-signed CAs, a server key with its signing
 * request, then the server certificate signed by the first CA.
 */
#include "support/NginxCerts.h"

#include <cstdlib>
#include <fstream>

namespace testsupport {

namespace {

bool run(const std::string& command)
{
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

}  // namespace

NginxCerts::NginxCerts(const std::string& folder) : m_folder(folder)
{
    const std::string d = "'" + folder + "'";
    {
        // The inner scope closes the file, so its text is on disk before the last openssl command
        // reads it.
        std::ofstream ext(folder + "/server.ext");
        ext << "subjectAltName=DNS:localhost\nbasicConstraints=CA:FALSE\nkeyUsage=digitalSignature,keyEncipherment\n"
               "extendedKeyUsage=serverAuth\n";
    }
    // The chain stops at the first failure, since signing needs the ca.pem, ca.key and server.csr
    // made earlier.
    m_ok = run("openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=qv-test-ca -keyout " + d + "/ca.key -out " +
               d + "/ca.pem") &&
           run("openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=qv-other-ca -keyout " + d +
               "/other-ca.key -out " + d + "/other-ca.pem") &&
           run("openssl req -newkey rsa:2048 -nodes -subj /CN=localhost -keyout " + d + "/server.key -out " + d +
               "/server.csr") &&
           run("openssl x509 -req -in " + d + "/server.csr -CA " + d + "/ca.pem -CAkey " + d +
               "/ca.key -CAcreateserial -days 2 -extfile " + d + "/server.ext -out " + d + "/server.pem");
}

}  // namespace testsupport
