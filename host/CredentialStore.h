// The platform's protected credential storage: secrets (account passwords) stored, read and deleted by key name.
// Secrets are never logged.
#pragma once

#include <memory>
#include <optional>
#include <string>

namespace host {

class CredentialStore {
public:
    virtual ~CredentialStore() = default;

    // Stores `secret` under `key`, replacing an older one; false when it could not be kept.
    virtual bool store(const std::string& key, const std::string& secret) = 0;
    // The secret under `key`, or nothing when there is none.
    virtual std::optional<std::string> read(const std::string& key) = 0;
    // Deletes the secret under `key`; false only when a stored secret could not be deleted.
    virtual bool remove(const std::string& key) = 0;

    // The store the core uses. Until the program sets one (the desktop sets a FileCredentialStore at its default
    // path) it is an in-memory store, so nothing touches the user's files in tests.
    static std::shared_ptr<CredentialStore> shared();
    // Null restores a fresh in-memory store.
    static void setShared(std::shared_ptr<CredentialStore> store);
};

}  // namespace host
