// The maker's payment library as the core calls it (the TKPC_ functions), and its desktop stand-in: it records
// what it is asked and reports a configurable result from a thread of its own, as the real library does.
#pragma once

#include "host/ForeignThread.h"
#include "host/JavaBridge.h"

#include <chrono>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

extern "C" {

// Payment result: `data` is a NUL-terminated text or null, valid only during the call.
typedef void (*TKPC_PayResultFunc)(void* userData, int code, void* data);
// Platform message (login or logout answer): `wparam` is a text whose first character is the result digit, `lparam`
// a text; either may be null. Both are valid only during the call.
typedef void (*TKPC_CommMessageFunc)(int msgId, void* wparam, void* lparam, void* userData);

// Starts the payment of one order; the result function is called later, on the library's thread.
// Without an environment nothing is started.
void TKPC_AndroidMultiPay(host::JavaEnv* env, TKPC_PayResultFunc result, void* userData, int appId, int userId,
                          int price, int itemId, const char* payCode, const char* feeName, const char* orderExt,
                          const char* orderId, const char* ext);
// Stores the message function and its user data (replacing the previous pair); later platform answers go to it.
void TKPC_Register_CommMessage_Callback(TKPC_CommMessageFunc callback, void* userData);
// Forwards player data to the platform account service. Without an environment nothing is sent.
void TKPC_AndroidGameSubmitExtendData(const char* className, const char* methodName, host::JavaEnv* env, int a,
                                      const char* b, int c, int d, const char* e, int f, int g, int h, const char* i);

}  // extern "C"

namespace host {

class PaymentLibrary {
public:
    struct PayRequest {
        int appId = 0;
        int userId = 0;
        int price = 0;
        int itemId = 0;
        std::string payCode, feeName, orderExt, orderId, ext;
    };
    struct ExtendData {
        std::string className, methodName;
        int a = 0;
        std::string b;
        int c = 0, d = 0;
        std::string e;
        int f = 0, g = 0, h = 0;
        std::string i;
    };

    static PaymentLibrary& shared();

    // The result that every later payment reports: a code and a data text (null when absent). The data handed to
    // the result function stays valid for the library's lifetime (the last kKeptResults of them), as a payment
    // result's data may be read after the result function returned.
    void setPayResult(int code, std::optional<std::string> data);
    // How long the library's thread waits before it answers (payments and platform messages).
    void setAnswerDelay(std::chrono::milliseconds delay);
    // Has the library's thread send a platform message to the registered message function (nothing when none is
    // registered by then). Used by the desktop host for platform-login and logout answers.
    void postCommMessage(int msgId, std::optional<std::string> wparam, std::optional<std::string> lparam);

    std::vector<PayRequest> payments() const;
    std::vector<ExtendData> submissions() const;
    bool hasCommCallback() const;
    // Blocks until every answer queued so far has been delivered.
    void waitIdle();
    // The thread that delivers the answers (a default id before the first one).
    std::thread::id threadId() const;
    // Drops queued answers, the registration and the records, and restores the default result (code 0, "").
    void reset();

    // What the TKPC_ functions do.
    void pay(TKPC_PayResultFunc result, void* userData, PayRequest request);
    void registerCommCallback(TKPC_CommMessageFunc callback, void* userData);
    void submit(ExtendData data);

private:
    PaymentLibrary() = default;

    mutable std::mutex m_mutex;
    int m_resultCode = 0;
    std::optional<std::string> m_resultData = std::string();
    std::chrono::milliseconds m_delay{0};
    TKPC_CommMessageFunc m_commCallback = nullptr;
    void* m_commUserData = nullptr;
    std::vector<PayRequest> m_payments;
    static constexpr size_t kKeptResults = 32;
    std::deque<std::shared_ptr<const std::string>> m_keptResults;
    std::vector<ExtendData> m_submissions;
    ForeignThread m_thread;
};

}  // namespace host
