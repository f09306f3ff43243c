// The desktop's stand-in for the application's Java side: it answers every static method of the contract
// (host/JavaMethods.h) from its settings, and logs and records what a desktop can't do (install, restart, vibrate,
// scan a QR code, platform login).
#pragma once

#include "host/HostSettings.h"
#include "host/JavaBridge.h"

#include <mutex>
#include <string>
#include <vector>

namespace host {

class DesktopHost {
public:
    // One call of a side-effect method, with its string arguments.
    struct Event {
        std::string classPath;
        std::string method;
        std::vector<std::string> args;
    };

    explicit DesktopHost(HostSettings settings = HostSettings());
    // Takes its methods back from the bridge it installed them on.
    ~DesktopHost();
    DesktopHost(const DesktopHost&) = delete;
    DesktopHost& operator=(const DesktopHost&) = delete;

    // Sets every answer on the bridge (replacing what was there), including the platform hooks that the "res.*"
    // resources name, attaches the calling thread as the Java side's main thread and hands the answer settings to
    // the payment stand-in. Call again after changing "res.*" settings. Tests then override or remove any method on
    // the bridge.
    void install(JavaBridge& bridge = JavaBridge::shared());

    // Answers are read from here at call time, so tests can change them at any moment.
    HostSettings& settings() { return m_settings; }

    std::vector<Event> events() const;
    // Number of recorded calls of `method`.
    int count(const std::string& method) const;
    void clearEvents();

private:
    void set(const char* classPath, const char* name, const char* signature, JavaBridge::Handler handler);
    void answerString(const char* classPath, const char* name, const char* key);
    void recordOnly(const char* classPath, const char* name, const char* signature, const char* what);
    void record(const std::string& classPath, const std::string& method, const std::vector<JavaValue>& args);
    void installPlatformHooks();
    void startPlatformLogin(const std::string& method);
    void postScanAnswer();

    HostSettings m_settings;
    JavaBridge* m_bridge = nullptr;
    std::vector<std::tuple<std::string, std::string, std::string>> m_installed;
    mutable std::mutex m_mutex;
    std::vector<Event> m_events;
};

}  // namespace host
