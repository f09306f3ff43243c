// The QR scanner's answer path: the scanner reports on a thread of its own to the receiver that the core's
// scanner bridge registers.
#pragma once

#include "host/ForeignThread.h"

#include <chrono>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace host {

class QrScanner {
public:
    // msgId is 1 for a scan answer; wparam is the result digit as text, lparam the scanned text. Either may be
    // null; both are valid only during the call.
    using Receiver = std::function<void(int msgId, const char* wparam, const char* lparam)>;

    static QrScanner& shared();

    // Sets who gets the answers (null clears).
    void setReceiver(Receiver receiver);
    bool hasReceiver() const;
    // Delivers one answer from the scanner's thread after `delay`; dropped when no receiver is set by then.
    void postAnswer(std::optional<std::string> wparam, std::optional<std::string> lparam,
                    std::chrono::milliseconds delay = std::chrono::milliseconds(0));
    void waitIdle();
    std::thread::id threadId() const;
    // Drops queued answers and the receiver.
    void reset();

private:
    QrScanner() = default;

    mutable std::mutex m_mutex;
    Receiver m_receiver;
    ForeignThread m_thread;
};

}  // namespace host
