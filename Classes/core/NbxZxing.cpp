#include "core/NbxZxing.h"

#include "engine/base/Director.h"
#include "host/JavaBridge.h"
#include "host/JavaMethods.h"
#include "host/MainThreadQueue.h"
#include "host/PlatformLog.h"
#include "host/QrScanner.h"

#include <optional>
#include <string>

namespace {

constexpr const char* kTag = "NbmCharge";
NbxZxing* s_instance = nullptr;

// The answers arrive on the platform's thread and wait in the main-thread queue; the frame loop runs them.
void drainAnswersEachFrame()
{
    host::MainThreadQueue::shared().drainEachFrame(*engine::Director::getInstance()->getScheduler());
}

}  // namespace

NbxZxing* NbxZxing::getInst()
{
    if (!s_instance) s_instance = new NbxZxing();
    return s_instance;
}

void NbxZxing::removeSelf()
{
    host::QrScanner::shared().setReceiver(nullptr);
    delete s_instance;
    s_instance = nullptr;
}

void NbxZxing::openZxing(ZxingCallback callback, void* userData)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_callback = callback;
        m_userData = userData;
    }
    host::JavaMethod method;
    if (!host::JavaBridge::shared().getStaticMethodInfo(method, host::kClassAppToolsUtils, "startZxing",
                                                        host::kSigVoid)) {
        host::platformLog(host::kLogInfo, kTag, "openZxing mothod not found!");
        return;
    }
    // The scanner answers on its own thread; the answer comes back through commMsgCallback.
    drainAnswersEachFrame();
    host::QrScanner::shared().setReceiver([this](int msgId, const char* wparam, const char* lparam) {
        void* self;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            self = m_userData;
        }
        commMsgCallback(msgId, const_cast<char*>(wparam), const_cast<char*>(lparam), self, nullptr);
    });
    method.call();
}

void NbxZxing::commMsgCallback(int msgId, void* wparam, void* lparam, void* self, void* extra)
{
    host::platformLog(host::kLogInfo, kTag, "commMsgCallback  msgID:%d", msgId);
    ZxingCallback callback;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        callback = m_callback;
    }
    if (!self || msgId != 1 || !callback) return;
    int result = 1;
    if (wparam) {
        const char* text = static_cast<const char*>(wparam);
        host::platformLog(host::kLogInfo, kTag, "commMsgCallback  wparam:%s", text);
        result = text[0] - '0';
    }
    // The texts live only during this call, and the callback touches the user interface: copy and hand it over.
    std::optional<std::string> scanned;
    if (lparam) scanned = static_cast<const char*>(lparam);
    host::MainThreadQueue::shared().post([callback, result, scanned, self, extra] {
        callback(result, scanned ? scanned->c_str() : nullptr, self, extra);
    });
}
