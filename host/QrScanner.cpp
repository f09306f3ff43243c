/*
 * Carries scan answers from a separate thread to one registered receiver. An answer is queued with
 * a delay and looks up the receiver only when it runs, so a change made in between takes effect;
 * the mutex guards the receiver.
 */
#include "host/QrScanner.h"

#include "engine/Log.h"

namespace host {

QrScanner& QrScanner::shared()
{
    static QrScanner scanner;
    return scanner;
}

void QrScanner::setReceiver(Receiver receiver)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_receiver = std::move(receiver);
}

bool QrScanner::hasReceiver() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return static_cast<bool>(m_receiver);
}

void QrScanner::postAnswer(std::optional<std::string> wparam, std::optional<std::string> lparam,
                           std::chrono::milliseconds delay)
{
    m_thread.post(
        [this, wparam, lparam] {
            // Copied under the lock and called outside it, so the receiver may itself call
            // setReceiver without deadlock.
            Receiver receiver;
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                receiver = m_receiver;
            }
            if (!receiver) {
                engine::log("QR scanner: answer has no receiver");
                return;
            }
            receiver(1, wparam ? wparam->c_str() : nullptr, lparam ? lparam->c_str() : nullptr);
        },
        delay);
}

void QrScanner::waitIdle()
{
    m_thread.waitIdle();
}

std::thread::id QrScanner::threadId() const
{
    return m_thread.id();
}

void QrScanner::reset()
{
    m_thread.cancelPending();
    // Waits before taking the mutex, since a running answer needs it to finish.
    m_thread.waitIdle();
    std::lock_guard<std::mutex> lock(m_mutex);
    m_receiver = nullptr;
}

}  // namespace host
