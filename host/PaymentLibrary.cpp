/*
 * Plays the payment library on the desktop: the C functions turn their arguments into records and
 * pass them to the shared PaymentLibrary, which keeps them for payments and submissions to return.
 * pay posts the scripted result to m_thread with the set delay, and postCommMessage sends a
 * platform message to the registered callback the same way; submit only records. m_mutex guards
 * the settings, the records and the callback pair, and is not held while a callback runs.
 */
#include "host/PaymentLibrary.h"

#include "engine/Log.h"

namespace {

// Null and empty text both become an empty string, so the records cannot tell them apart.
std::string text(const char* s)
{
    return s ? std::string(s) : std::string();
}

}  // namespace

extern "C" {

void TKPC_AndroidMultiPay(host::JavaEnv* env, TKPC_PayResultFunc result, void* userData, int appId, int userId,
                          int price, int itemId, const char* payCode, const char* feeName, const char* orderExt,
                          const char* orderId, const char* ext)
{
    // Without an environment nothing is recorded and result is not called, so the caller gets no
    // answer.
    if (!env) {
        engine::log("TKPC_AndroidMultiPay: no environment, payment not started");
        return;
    }
    host::PaymentLibrary::PayRequest request;
    request.appId = appId;
    request.userId = userId;
    request.price = price;
    request.itemId = itemId;
    request.payCode = text(payCode);
    request.feeName = text(feeName);
    request.orderExt = text(orderExt);
    request.orderId = text(orderId);
    request.ext = text(ext);
    host::PaymentLibrary::shared().pay(result, userData, std::move(request));
}

void TKPC_Register_CommMessage_Callback(TKPC_CommMessageFunc callback, void* userData)
{
    host::PaymentLibrary::shared().registerCommCallback(callback, userData);
}

void TKPC_AndroidGameSubmitExtendData(const char* className, const char* methodName, host::JavaEnv* env, int a,
                                      const char* b, int c, int d, const char* e, int f, int g, int h, const char* i)
{
    if (!env) {
        engine::log("TKPC_AndroidGameSubmitExtendData: no environment, nothing sent");
        return;
    }
    host::PaymentLibrary::ExtendData data;
    data.className = text(className);
    data.methodName = text(methodName);
    data.a = a;
    data.b = text(b);
    data.c = c;
    data.d = d;
    data.e = text(e);
    data.f = f;
    data.g = g;
    data.h = h;
    data.i = text(i);
    host::PaymentLibrary::shared().submit(std::move(data));
}

}  // extern "C"

namespace host {

PaymentLibrary& PaymentLibrary::shared()
{
    static PaymentLibrary library;
    return library;
}

// Applies to later payments only, as pay copies the code and text when called. Without data the
// callback receives a null pointer, while empty text arrives as a pointer to "".
void PaymentLibrary::setPayResult(int code, std::optional<std::string> data)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_resultCode = code;
    m_resultData = std::move(data);
}

void PaymentLibrary::setAnswerDelay(std::chrono::milliseconds delay)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_delay = delay < std::chrono::milliseconds(0) ? std::chrono::milliseconds(0) : delay;
}

void PaymentLibrary::pay(TKPC_PayResultFunc result, void* userData, PayRequest request)
{
    int code;
    std::shared_ptr<const std::string> data;
    std::chrono::milliseconds delay;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Logged before the move, which leaves the strings in request unspecified.
        engine::log("payment: item %d, price %d, order %s", request.itemId, request.price, request.orderId.c_str());
        m_payments.push_back(std::move(request));
        code = m_resultCode;
        if (m_resultData) {
            data = std::make_shared<const std::string>(*m_resultData);
            // Keeps the text alive after the callback returns, so a receiver may hold the pointer
            // until kKeptResults later payments with data have pushed it out.
            m_keptResults.push_back(data);
            if (m_keptResults.size() > kKeptResults) m_keptResults.pop_front();
        }
        delay = m_delay;
    }
    // Without a callback the payment is still recorded, but no answer is posted.
    if (!result) return;
    m_thread.post(
        [result, userData, code, data] { result(userData, code, data ? const_cast<char*>(data->c_str()) : nullptr); },
        delay);
}

void PaymentLibrary::registerCommCallback(TKPC_CommMessageFunc callback, void* userData)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_commCallback = callback;
    m_commUserData = userData;
}

void PaymentLibrary::postCommMessage(int msgId, std::optional<std::string> wparam, std::optional<std::string> lparam)
{
    std::chrono::milliseconds delay;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        delay = m_delay;
    }
    m_thread.post(
        [this, msgId, wparam, lparam]() mutable {
            TKPC_CommMessageFunc callback;
            void* userData;
            {
                // The callback is looked up at delivery, so one registered after the post still
                // gets the message. Copying the pair and unlocking first lets the callback call
                // into this class again, whose mutex is not recursive.
                std::lock_guard<std::mutex> lock(m_mutex);
                callback = m_commCallback;
                userData = m_commUserData;
            }
            if (!callback) {
                engine::log("payment: platform message %d has no receiver", msgId);
                return;
            }
            // These pointers lead into the task's own copies and are gone with it, so a receiver
            // must copy text it wants to keep.
            callback(msgId, wparam ? &(*wparam)[0] : nullptr, lparam ? &(*lparam)[0] : nullptr, userData);
        },
        delay);
}

void PaymentLibrary::submit(ExtendData data)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_submissions.push_back(std::move(data));
}

std::vector<PaymentLibrary::PayRequest> PaymentLibrary::payments() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_payments;
}

std::vector<PaymentLibrary::ExtendData> PaymentLibrary::submissions() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_submissions;
}

bool PaymentLibrary::hasCommCallback() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_commCallback != nullptr;
}

void PaymentLibrary::waitIdle()
{
    m_thread.waitIdle();
}

std::thread::id PaymentLibrary::threadId() const
{
    return m_thread.id();
}

void PaymentLibrary::reset()
{
    // Must come before the lock: a message task locks m_mutex itself and could not finish while
    // reset held it.
    m_thread.cancelPending();
    m_thread.waitIdle();
    std::lock_guard<std::mutex> lock(m_mutex);
    m_resultCode = 0;
    m_resultData = std::string();
    m_delay = std::chrono::milliseconds(0);
    m_commCallback = nullptr;
    m_commUserData = nullptr;
    m_payments.clear();
    m_submissions.clear();
}

}  // namespace host
