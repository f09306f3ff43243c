/*
 * Passes logins, logouts, player data and payments to static Java methods and a payment library,
 * and brings the answers back to the main thread. A login, logout or charge stores the caller's
 * callback in the one instance, starts the queue's per-frame drain and hands the library one of
 * the static callbacks. The answer comes on the library's thread, where that static callback reads
 * the stored pointer under the mutex and posts the call to the main-thread queue. Charges by item
 * id also need the price list filled by initPayInfo and a user id source, or no payment starts.
 */
#include "core/ChargeHelperAndroid.h"

#include "engine/Log.h"
#include "engine/base/Director.h"
#include "host/JavaBridge.h"
#include "host/JavaMethods.h"
#include "host/MainThreadQueue.h"
#include "host/PaymentLibrary.h"

#include "core/NbxPhoneUtils.h"
#include "core/PayInfo.h"

#include "msg_charge.pb.h"

#include <mutex>
#include <optional>
#include <string>

namespace {

ChargeHelperAndroid* s_instance = nullptr;

std::mutex& sharedMutex()
{
    // Built on first use, which C++ makes thread-safe. The mutex is not recursive and getInstance
    // locks it too, so callers here fetch the instance first and lock afterwards; the other way
    // round would deadlock.
    static std::mutex m;
    return m;
}

std::optional<std::string> copyOf(void* text)
{
    // Null stays distinct from empty text, and the copy frees the posted call from the library's
    // pointer, which need not be valid by the next frame.
    if (!text) return std::nullopt;
    return std::string(static_cast<const char*>(text));
}

// The result digit of a platform answer: 1 when there is none.
int resultOf(const std::optional<std::string>& wparam, const char* logFormat)
{
    // Only the first character counts: "1" and "12" both give 1, "0" gives 0. Empty text gives
    // -48, the value its terminating zero would give, which callers see as below 1.
    if (!wparam) return 1;
    engine::log(logFormat, wparam->c_str());
    return wparam->empty() ? -'0' : (*wparam)[0] - '0';
}

// The answers arrive on the platform's thread and wait in the main-thread queue; the frame loop runs them.
void drainAnswersEachFrame()
{
    host::MainThreadQueue::shared().drainEachFrame(*engine::Director::getInstance()->getScheduler());
}

bool needHook(const char* classResource, const char* methodResource, char* cls, int clsLen, char* method, int methodLen)
{
    ChargeHelperAndroid::getString(classResource, cls, clsLen);
    ChargeHelperAndroid::getString(methodResource, method, methodLen);
    // getString leaves a buffer as it was when the Java method is not found, so callers have to
    // pass buffers that begin with a zero byte; otherwise old contents would count as a hook.
    return cls && method && clsLen > 0 && methodLen > 0 && cls[0] != '\0' && method[0] != '\0';
}

// Calls a static "()V" method when it exists; returns whether it does.
bool callHook(const char* cls, const char* method)
{
    host::JavaMethod found;
    if (!host::JavaBridge::shared().getStaticMethodInfo(found, cls, method, host::kSigVoid)) return false;
    found.call();
    return true;
}

}  // namespace

ChargeHelperAndroid* ChargeHelperAndroid::getInstance()
{
    std::lock_guard<std::mutex> lock(sharedMutex());
    if (!s_instance) s_instance = new ChargeHelperAndroid();
    return s_instance;
}

void ChargeHelperAndroid::removeSelf()
{
    ChargeHelperAndroid* instance;
    {
        // The pointer is detached under the lock and the object deleted outside it. An answer
        // arriving from then on finds null and is dropped, and the releases in the destructor run
        // without holding the lock.
        std::lock_guard<std::mutex> lock(sharedMutex());
        instance = s_instance;
        s_instance = nullptr;
    }
    delete instance;
}

ChargeHelperAndroid::~ChargeHelperAndroid()
{
    // Gives back the reference initPayInfo took for each entry.
    for (auto& entry : m_payInfos) {
        if (entry.second) entry.second->release();
    }
}

void ChargeHelperAndroid::getString(const char* name, char* out, int len)
{
    host::JavaMethod method;
    if (!host::JavaBridge::shared().getStaticMethodInfo(method, host::kClassTKToolHelper, "getResourceString",
                                                        host::kSigStringString)) {
        engine::log("getString mothod not found!");
        return;
    }
    host::JavaValue answer = method.call({host::JavaValue::fromCString(name)});
    NbxPhoneUtils::copyText(out, len, answer.asCString());
}

bool ChargeHelperAndroid::need3rdSubmitLoginData(char* cls, int clsLen, char* method, int methodLen)
{
    return needHook("submit_logindata_class_name", "submit_logindata_method_name", cls, clsLen, method, methodLen);
}

bool ChargeHelperAndroid::need3rdsubmitServerRoleInfoData(char* cls, int clsLen, char* method, int methodLen)
{
    return needHook("submit_roleinfodata_class_name", "submit_roleinfodata_method_name", cls, clsLen, method,
                    methodLen);
}

bool ChargeHelperAndroid::need3rdsubmitUpgradeData(char* cls, int clsLen, char* method, int methodLen)
{
    return needHook("submit_upgradedata_class_name", "submit_upgradedata_method_name", cls, clsLen, method, methodLen);
}

bool ChargeHelperAndroid::need3rdsubmitCreateRoleData(char* cls, int clsLen, char* method, int methodLen)
{
    return needHook("submit_ceateroledata_class_name", "submit_ceateroledata_method_name", cls, clsLen, method,
                    methodLen);
}

bool ChargeHelperAndroid::needLogout3rdAccont(char* cls, int clsLen, char* method, int methodLen)
{
    return needHook("logout_3rdaccount_class_name", "logout_3rdaccount_method_name", cls, clsLen, method, methodLen);
}

bool ChargeHelperAndroid::need3rdSubmitExtendData(char* cls, int clsLen, char* method, int methodLen)
{
    return needHook("submit_extenddate_class_name", "submit_extenddate_method_name", cls, clsLen, method, methodLen);
}

bool ChargeHelperAndroid::needLogin3rdAccont(char* cls, int clsLen, char* method, int methodLen)
{
    return needHook("login_3rdaccount_class_name", "login_3rdaccount_method_name", cls, clsLen, method, methodLen);
}

void ChargeHelperAndroid::submitLoginData(const char* cls, const char* method)
{
    callHook(cls, method);
}

void ChargeHelperAndroid::submitServerRoleInfoData(const char* cls, const char* method)
{
    callHook(cls, method);
}

void ChargeHelperAndroid::submitUpgradeData(const char* cls, const char* method)
{
    callHook(cls, method);
}

void ChargeHelperAndroid::submitCreateRoleData(const char* cls, const char* method)
{
    callHook(cls, method);
}

bool ChargeHelperAndroid::login3rdAccount(const char* cls, const char* method, LoginCallback callback, void* userData)
{
    // Stored before the lookup, so a return of false still leaves this callback in place of the
    // earlier one. Registration waits until the method is known to exist, and comes before the
    // call because the platform may answer at once.
    set3rdLoginSuccessCallBack(callback);
    host::JavaMethod found;
    if (!host::JavaBridge::shared().getStaticMethodInfo(found, cls, method, host::kSigVoid)) return false;
    drainAnswersEachFrame();
    TKPC_Register_CommMessage_Callback(&ChargeHelperAndroid::loginCallback, userData);
    found.call();
    return true;
}

// The callback is stored and registered before the login starts, so an answer that comes at once finds them.
void ChargeHelperAndroid::loginWeChat(LoginCallback callback, void* userData)
{
    set3rdLoginSuccessCallBack(callback);
    drainAnswersEachFrame();
    TKPC_Register_CommMessage_Callback(&ChargeHelperAndroid::loginCallback, userData);
    callHook(host::kClassNbTencentHelper, "WeChatLogin");
}

void ChargeHelperAndroid::loginQQ(LoginCallback callback, void* userData)
{
    set3rdLoginSuccessCallBack(callback);
    drainAnswersEachFrame();
    TKPC_Register_CommMessage_Callback(&ChargeHelperAndroid::loginCallback, userData);
    callHook(host::kClassNbTencentHelper, "QQLogin");
}

void ChargeHelperAndroid::set3rdLoginSuccessCallBack(LoginCallback callback)
{
    ChargeHelperAndroid* self = getInstance();
    std::lock_guard<std::mutex> lock(sharedMutex());
    self->m_loginCallback = callback;
}

void ChargeHelperAndroid::logout3rdAccount(const char* cls, const char* method, MessageCallback callback, int,
                                           void* userData)
{
    {
        // The braces end the lock before the Java call. An answer given during that call would
        // need the same mutex in commMsgCallback.
        ChargeHelperAndroid* self = getInstance();
        std::lock_guard<std::mutex> lock(sharedMutex());
        self->m_messageCallback = callback;
    }
    host::JavaMethod found;
    if (!host::JavaBridge::shared().getStaticMethodInfo(found, cls, method, host::kSigVoid)) return;
    drainAnswersEachFrame();
    TKPC_Register_CommMessage_Callback(&ChargeHelperAndroid::commMsgCallback, userData);
    found.call();
}

void ChargeHelperAndroid::initPayInfo(const qv::rsp_charge_list& list)
{
    ChargeHelperAndroid* self = getInstance();
    for (const qv::obj_charge_item& item : list.items()) {
        // The first entry for an id wins, also within one list. Overwriting it would lose the
        // reference the map holds and leave pointers handed out by getPayInfo apart from the list.
        if (self->m_payInfos.count(item.chargeid())) continue;
        PayInfo* info = PayInfo::create(item, NbxPhoneUtils::getSdkIndex());
        // An item without a PayInfo is not entered, so a later list can try the id again.
        if (!info) continue;
        info->retain();
        self->m_payInfos[item.chargeid()] = info;
    }
}

PayInfo* ChargeHelperAndroid::getPayInfo(int itemId)
{
    ChargeHelperAndroid* self = getInstance();
    // A lookup with [] would insert a null entry for an unknown id, and initPayInfo would then
    // skip that id from there on.
    auto it = self->m_payInfos.find(itemId);
    return it == self->m_payInfos.end() ? nullptr : it->second;
}

void ChargeHelperAndroid::doCharge(int itemId, const char* orderId, ChargeCallback callback, void* userData,
                                   const char* ext)
{
    ChargeHelperAndroid* self = getInstance();
    auto it = self->m_payInfos.find(itemId);
    if (it == self->m_payInfos.end()) return;
    PayInfo* info = it->second;
    UserIdSource userIdSource;
    {
        std::lock_guard<std::mutex> lock(sharedMutex());
        self->m_chargeCallback = info ? callback : nullptr;
        // Copied under the lock but called after it, so the source may itself use this class
        // without a deadlock.
        userIdSource = self->m_userIdSource;
    }
    if (!info) return;
    if (!userIdSource) {
        engine::log("doCharge: no user id source, payment of item %d not started", itemId);
        return;
    }
    // The library is given chargeCallback, not the caller's function. userData travels with the
    // payment, while the caller's function is read from the single slot when the answer comes, so
    // the latest charge decides it. The cast drops any fraction of the price.
    doCharge(&ChargeHelperAndroid::chargeCallback, userData, NbxPhoneUtils::getAppId(), userIdSource(),
             static_cast<int>(info->getPrice()), itemId, info->getPayCode(), info->getFeeName(),
             info->getOrderExt().c_str(), orderId, ext);
}

void ChargeHelperAndroid::doCharge(ChargeCallback callback, void* userData, int appId, int userId, int price,
                                   int itemId, const char* payCode, const char* feeName, const char* orderExt,
                                   const char* orderId, const char* ext)
{
    // A Java environment belongs to one thread, so it is fetched anew for each payment rather than
    // kept.
    host::JavaEnv* env = host::JavaBridge::getEnv(host::kJniVersion1_4);
    if (!env) return;
    drainAnswersEachFrame();
    TKPC_AndroidMultiPay(env, callback, userData, appId, userId, price, itemId, payCode, feeName, orderExt, orderId,
                         ext);
}

void ChargeHelperAndroid::on3rdSubmitExtendData(const char* cls, const char* method, int a, const char* b, int c, int d,
                                                const char* e, int f, int g, int h, const char* i)
{
    host::JavaEnv* env = host::JavaBridge::getEnv(host::kJniVersion1_4);
    if (!env) return;
    TKPC_AndroidGameSubmitExtendData(cls, method, env, a, b, c, d, e, f, g, h, i);
}

void ChargeHelperAndroid::restartApp()
{
    if (!callHook(host::kClassTKToolHelper, "restartApplication")) engine::log("restartApp mothod not found!");
}

void ChargeHelperAndroid::setUserIdSource(UserIdSource source)
{
    ChargeHelperAndroid* self = getInstance();
    std::lock_guard<std::mutex> lock(sharedMutex());
    // Null is accepted and switches payments by item id off until a source is set again.
    self->m_userIdSource = source;
}

void ChargeHelperAndroid::loginCallback(int msgId, void* wparam, void* lparam, void* userData)
{
    engine::log("ChargeHelperAndroid::loginCallback");
    LoginCallback callback = nullptr;
    {
        std::lock_guard<std::mutex> lock(sharedMutex());
        // Reads s_instance directly: getInstance would lock the mutex a second time, and could
        // create an instance just to find no callback in it.
        if (s_instance) callback = s_instance->m_loginCallback;
    }
    if (msgId != 0 || !callback) return;
    int result = resultOf(copyOf(wparam), "loginCallback  wparam:%s");
    std::optional<std::string> text = copyOf(lparam);
    // The lambda holds its own callback and text, so it works even if removeSelf runs before the
    // frame does. Absent text reaches the caller as null, not as an empty string.
    host::MainThreadQueue::shared().post(
        [callback, result, text, userData] { callback(result, text ? text->c_str() : nullptr, userData); });
}

void ChargeHelperAndroid::commMsgCallback(int, void* wparam, void*, void* userData)
{
    MessageCallback callback = nullptr;
    {
        std::lock_guard<std::mutex> lock(sharedMutex());
        if (s_instance) callback = s_instance->m_messageCallback;
    }
    if (!callback) return;
    // A logout answer without text counts as a success, since resultOf gives 1 for null. The
    // message id is not looked at, unlike in loginCallback.
    int result = resultOf(copyOf(wparam), "commMsgCallback  wparam:%s");
    host::MainThreadQueue::shared().post([callback, result, userData] { callback(result, userData); });
}

void ChargeHelperAndroid::chargeCallback(void* userData, int code, void* data)
{
    ChargeCallback callback = nullptr;
    {
        std::lock_guard<std::mutex> lock(sharedMutex());
        if (s_instance) callback = s_instance->m_chargeCallback;
    }
    if (!callback) return;
    // The data is the library's and opaque (no length, not necessarily text): it is handed on as it came, and
    // stays valid as long as the library keeps it.
    host::MainThreadQueue::shared().post([callback, userData, code, data] { callback(userData, code, data); });
}
