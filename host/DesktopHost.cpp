/*
 * Installs handlers on a JavaBridge that answer from m_settings when called, or write an Event to
 * m_events. The login and scan handlers return at once and pass their scripted answer to
 * PaymentLibrary or QrScanner together with the configured delay. install sets m_bridge, which set
 * relies on, and m_installed remembers what the destructor has to take back. Handlers and queries
 * share the events under m_mutex.
 */
#include "host/DesktopHost.h"

#include "engine/Log.h"
#include "host/JavaMethods.h"
#include "host/PaymentLibrary.h"
#include "host/QrScanner.h"

#include <chrono>

namespace host {
namespace {

// A missing setting becomes a null Java string, whereas one found with an empty value becomes an
// empty string.
JavaValue settingString(const HostSettings& settings, const std::string& key)
{
    auto value = settings.find(key);
    return value ? JavaValue::string(*value) : JavaValue::nullString();
}

// Without the setting the delay is 100 ms; a negative value such as -5 becomes 0.
std::chrono::milliseconds answerDelay(const HostSettings& settings)
{
    int ms = settings.getInt("answer_delay_ms", 100);
    return std::chrono::milliseconds(ms < 0 ? 0 : ms);
}

}  // namespace

DesktopHost::DesktopHost(HostSettings settings) : m_settings(std::move(settings)) {}

DesktopHost::~DesktopHost()
{
    if (!m_bridge) return;
    // The handlers capture this, so they must not stay on the bridge after the host is gone. The
    // bridge is not owned and has to outlive the host.
    for (const auto& key : m_installed) m_bridge->removeMethod(std::get<0>(key), std::get<1>(key), std::get<2>(key));
}

// Needs m_bridge, so it may run only from install onwards. Only methods the bridge accepted are
// listed for removal.
void DesktopHost::set(const char* classPath, const char* name, const char* signature, JavaBridge::Handler handler)
{
    if (m_bridge->setMethod(classPath, name, signature, std::move(handler)))
        m_installed.emplace_back(classPath, name, signature);
}

void DesktopHost::answerString(const char* classPath, const char* name, const char* key)
{
    // Copied into a string because the handler outlives this call and the pointer need not.
    std::string settingKey = key;
    set(classPath, name, kSigString,
        [this, settingKey](const std::vector<JavaValue>&) { return settingString(m_settings, settingKey); });
}

// For void methods without a desktop counterpart: the call is logged and recorded, and an empty
// JavaValue is returned. The texts are copied since the handler keeps them.
void DesktopHost::recordOnly(const char* classPath, const char* name, const char* signature, const char* what)
{
    std::string cls = classPath, method = name, text = what;
    set(classPath, name, signature, [this, cls, method, text](const std::vector<JavaValue>& args) {
        engine::log("desktop host: %s (%s)", method.c_str(), text.c_str());
        record(cls, method, args);
        return JavaValue();
    });
}

void DesktopHost::install(JavaBridge& bridge)
{
    // Has to come first, as each set below goes through m_bridge.
    m_bridge = &bridge;
    JavaBridge::attachCurrentThread();

    answerString(kClassNbxHelper, "getImsi", "imsi");
    answerString(kClassNbxHelper, "getImei", "imei");
    answerString(kClassNbxHelper, "getIccid", "iccid");
    answerString(kClassNbxHelper, "getMacAddress", "mac_address");
    answerString(kClassNbxHelper, "getChannel", "channel");
    answerString(kClassNbxHelper, "getOtherChannel", "other_channel");
    answerString(kClassNbxHelper, "getApkKey", "apk_key");
    answerString(kClassNbxHelper, "getSDpath", "sd_path");
    answerString(kClassNbxHelper, "getSDCardPath", "sd_card_path");
    // Registered under exactly this spelling; a tidied name would register a different method.
    answerString(kClassNbxHelper, "getChgetPublisherannel", "publisher");
    answerString(kClassNbxHelper, "getClipboard", "clipboard");
    answerString(kClassNbxHelper, "getAppId", "app_id");
    answerString(kClassNbxHelper, "getApkVersion", "apk_version");
    answerString(kClassNbxHelper, "getSdkIndex", "sdk_index");
    set(kClassNbxHelper, "is_NetWork_Available", kSigBool, [this](const std::vector<JavaValue>&) {
        // An unset value counts as connected, and so does any number other than 0.
        return JavaValue::boolean(m_settings.getInt("network_available", 1) != 0);
    });
    set(kClassNbxHelper, "getTimeZoneRawOffset", kSigInt, [this](const std::vector<JavaValue>&) {
        return JavaValue::integer(m_settings.getInt("time_zone_raw_offset", 0));
    });
    recordOnly(kClassNbxHelper, "installApk", kSigVoid, "no installer on the desktop");
    // Nothing on disk is touched; a test sees the request only as an event.
    recordOnly(kClassNbxHelper, "DeleteFolder", kSigVoid, "recorded only");
    recordOnly(kClassNbxHelper, "downloadFile", kSigVoidString, "no download on the desktop");
    recordOnly(kClassNbxHelper, "sendMessage", kSigVoidStringString, "recorded only");
    recordOnly(kClassNbxHelper, "openUrl", kSigVoidString, "links are not opened on the desktop");
    recordOnly(kClassNbxHelper, "saveUserNameToSDK", kSigVoidString, "recorded only");

    set(kClassAppToolsUtils, "getGPSEnabled", kSigInt,
        [this](const std::vector<JavaValue>&) { return JavaValue::integer(m_settings.getInt("gps_enabled", 0)); });
    answerString(kClassAppToolsUtils, "getLocationByGPS", "gps_location");
    recordOnly(kClassAppToolsUtils, "vibratorOpen", kSigVoid, "no vibrator on the desktop");
    recordOnly(kClassAppToolsUtils, "vibratorCancel", kSigVoid, "no vibrator on the desktop");
    answerString(kClassAppToolsUtils, "getPhoneLocale", "locale");
    set(kClassAppToolsUtils, "startZxing", kSigVoid, [this](const std::vector<JavaValue>& args) {
        engine::log("desktop host: startZxing (no camera; answering with the scripted scan)");
        // Recorded before the answer is posted, so whoever receives the answer already finds the
        // event.
        record(kClassAppToolsUtils, "startZxing", args);
        postScanAnswer();
        return JavaValue();
    });

    set(kClassTKToolHelper, "getResourceString", kSigStringString, [this](const std::vector<JavaValue>& args) {
        // A null or non-string argument gets a null answer; otherwise "title" reads the setting
        // "res.title".
        if (!args[0].isNonNullString()) return JavaValue::nullString();
        return settingString(m_settings, "res." + args[0].asString());
    });
    recordOnly(kClassTKToolHelper, "restartApplication", kSigVoid, "restart the program to load the update");

    set(kClassNbTencentHelper, "WeChatLogin", kSigVoid, [this](const std::vector<JavaValue>& args) {
        record(kClassNbTencentHelper, "WeChatLogin", args);
        startPlatformLogin("WeChatLogin");
        return JavaValue();
    });
    set(kClassNbTencentHelper, "QQLogin", kSigVoid, [this](const std::vector<JavaValue>& args) {
        record(kClassNbTencentHelper, "QQLogin", args);
        startPlatformLogin("QQLogin");
        return JavaValue();
    });

    // Runs after the fixed methods, so a hook that names one of them with the same signature
    // replaces it.
    installPlatformHooks();

    PaymentLibrary& payment = PaymentLibrary::shared();
    payment.setAnswerDelay(answerDelay(m_settings));
    auto data = m_settings.find("pay_result_data");
    // The payment result is handed over here and not looked up per call, so a later change in the
    // settings needs another install.
    payment.setPayResult(m_settings.getInt("pay_result_code", 0), data);
}

// The Java class and method of each hook come from the settings: the class resource
// "login_3rdaccount_class_name" is read from "res.login_3rdaccount_class_name". Both names are
// fixed in the handler at install time.
void DesktopHost::installPlatformHooks()
{
    for (const PlatformHookSpec& hook : kPlatformHooks) {
        std::string cls = m_settings.get(std::string("res.") + hook.classResource);
        std::string method = m_settings.get(std::string("res.") + hook.methodResource);
        // A hook needs both names; with either one missing or empty it is left out.
        if (cls.empty() || method.empty()) continue;
        // Behaviour is chosen by the resource, because the class and method names can be whatever
        // the settings say.
        std::string resource = hook.classResource;
        set(cls.c_str(), method.c_str(), kSigVoid, [this, cls, method, resource](const std::vector<JavaValue>& args) {
            record(cls, method, args);
            if (resource == "login_3rdaccount_class_name") {
                startPlatformLogin(method);
            } else if (resource == "logout_3rdaccount_class_name") {
                engine::log("desktop host: %s (platform logout)", method.c_str());
                // Logout answers carry code 1 and no text, login answers code 0 and a text.
                PaymentLibrary::shared().postCommMessage(1, m_settings.find("platform_logout_result"), std::string());
            } else {
                engine::log("desktop host: %s (platform data recorded)", method.c_str());
            }
            return JavaValue();
        });
    }
}

void DesktopHost::startPlatformLogin(const std::string& method)
{
    engine::log("desktop host: %s (no platform account service; answering with the scripted login)", method.c_str());
    PaymentLibrary& payment = PaymentLibrary::shared();
    // Set again for each login, so a delay changed since install takes effect.
    payment.setAnswerDelay(answerDelay(m_settings));
    payment.postCommMessage(0, m_settings.find("platform_login_result"), m_settings.find("platform_login_text"));
}

void DesktopHost::postScanAnswer()
{
    QrScanner::shared().postAnswer(m_settings.find("qr_scan_result"), m_settings.find("qr_scan_text"),
                                   answerDelay(m_settings));
}

void DesktopHost::record(const std::string& classPath, const std::string& method, const std::vector<JavaValue>& args)
{
    // The event is built before the lock is taken, which keeps the locked part down to the append.
    Event event{classPath, method, {}};
    for (const JavaValue& arg : args) event.args.push_back(arg.asString());
    std::lock_guard<std::mutex> lock(m_mutex);
    m_events.push_back(std::move(event));
}

// Returns a copy, so the caller can walk it while handlers on other threads go on recording.
std::vector<DesktopHost::Event> DesktopHost::events() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_events;
}

int DesktopHost::count(const std::string& method) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    int n = 0;
    // The comparison adds 1 or 0. Only the method name counts, so calls of the same name in
    // different classes are summed.
    for (const Event& event : m_events) n += event.method == method;
    return n;
}

void DesktopHost::clearEvents()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_events.clear();
}

}  // namespace host
