// A credential store in one owner-only file (0600, its folder 0700), rewritten whole through a temporary file and a
// rename, so a crash mid-write leaves the previous file intact. There is no built-in key: the file's protection is
// the owner's file permissions.
#pragma once

#include "host/CredentialStore.h"

#include <functional>
#include <map>
#include <mutex>

namespace host {

class FileCredentialStore : public CredentialStore {
public:
    // The file need not exist yet; it is read on first use.
    explicit FileCredentialStore(std::string path);

    // HostSettings::configFolder() + "/credentials".
    static std::string defaultPath();

    bool store(const std::string& key, const std::string& secret) override;
    std::optional<std::string> read(const std::string& key) override;
    bool remove(const std::string& key) override;

    const std::string& path() const { return m_path; }

    // Reads the entries of a store file's content into `secrets`; returns how many lines were unreadable.
    static int parse(const std::string& content, std::map<std::string, std::string>* secrets);
    // The content of a store file holding `secrets`.
    static std::string format(const std::map<std::string, std::string>& secrets);

    // Called after half of a rewrite has reached the temporary file; tests end the process there.
    void setMidWriteHookForTest(std::function<void()> hook) { m_midWriteHook = std::move(hook); }

private:
    void loadOnce();
    bool writeFile(const std::map<std::string, std::string>& secrets);

    std::string m_path;
    std::mutex m_mutex;
    bool m_loaded = false;
    std::map<std::string, std::string> m_secrets;
    std::function<void()> m_midWriteHook;
};

}  // namespace host
