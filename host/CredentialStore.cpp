/*
 * Holds the process-wide credential store behind a mutex and hands out shared pointers, so a store
 * in use survives its replacement.
 */
#include "host/CredentialStore.h"

#include "host/MemoryCredentialStore.h"

#include <mutex>

namespace host {
namespace {

std::mutex& sharedMutex()
{
    static std::mutex m;
    return m;
}

std::shared_ptr<CredentialStore>& sharedStore()
{
    // Built on first use, so callers during static initialization find it ready.
    static std::shared_ptr<CredentialStore> store = std::make_shared<MemoryCredentialStore>();
    return store;
}

}  // namespace

std::shared_ptr<CredentialStore> CredentialStore::shared()
{
    std::lock_guard<std::mutex> lock(sharedMutex());
    return sharedStore();
}

void CredentialStore::setShared(std::shared_ptr<CredentialStore> store)
{
    std::lock_guard<std::mutex> lock(sharedMutex());
    sharedStore() = store ? std::move(store) : std::make_shared<MemoryCredentialStore>();
}

}  // namespace host
