/*
 * Stores secrets in a map under a lock, so they are gone once the object is destroyed.
 */
#include "host/MemoryCredentialStore.h"

namespace host {

bool MemoryCredentialStore::store(const std::string& key, const std::string& secret)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_secrets[key] = secret;
    return true;
}

std::optional<std::string> MemoryCredentialStore::read(const std::string& key)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_secrets.find(key);
    if (it == m_secrets.end()) return std::nullopt;
    return it->second;
}

// Returns true even for an absent key, so the result does not tell whether anything was erased.
bool MemoryCredentialStore::remove(const std::string& key)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_secrets.erase(key);
    return true;
}

}  // namespace host
