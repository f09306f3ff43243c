// A credential store that keeps its secrets in memory only, for tests and as the default until a program sets one.
#pragma once

#include "host/CredentialStore.h"

#include <map>
#include <mutex>

namespace host {

class MemoryCredentialStore : public CredentialStore {
public:
    bool store(const std::string& key, const std::string& secret) override;
    std::optional<std::string> read(const std::string& key) override;
    bool remove(const std::string& key) override;

private:
    std::mutex m_mutex;
    std::map<std::string, std::string> m_secrets;
};

}  // namespace host
