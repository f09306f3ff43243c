/*
 * Every device query or command here becomes one static call on the Java helper class, looked up
 * afresh each time. Small helpers cover the common shapes: text copied into a caller's buffer, a
 * number sent as text, and a command without a result. Each decides what happens when the lookup
 * fails, so the public methods mostly supply a name, a fallback and a log line. copyText and
 * parseInt do the conversions and need no Java side.
 */
#include "core/NbxPhoneUtils.h"

#include "host/JavaBridge.h"
#include "host/JavaMethods.h"
#include "host/PlatformLog.h"

#include <climits>
#include <cstdlib>
#include <cstring>

namespace {

constexpr const char* kTag = "Nbx";

// Looks the method up; when it is missing writes `missingLine` (if any) and returns false.
bool findMethod(host::JavaMethod& method, const char* name, const char* signature, const char* missingLine)
{
    if (host::JavaBridge::shared().getStaticMethodInfo(method, host::kClassNbxHelper, name, signature)) return true;
    if (missingLine) host::platformLog(host::kLogInfo, kTag, "%s", missingLine);
    return false;
}

// False covers a missing method, a null answer and an unusable buffer alike. Most getters drop
// this result, so their callers learn of a failure only from an unchanged buffer; getClipboard
// passes it on.
bool stringInto(const char* name, char* out, int len, const char* missingLine)
{
    host::JavaMethod method;
    if (!findMethod(method, name, host::kSigString, missingLine)) return false;
    host::JavaValue answer = method.call();
    return NbxPhoneUtils::copyText(out, len, answer.asCString());
}

// Asks for a text signature and parses the answer itself. The fallback replaces a missing method
// or a null answer only: with fallback 1001, null gives 1001 but "abc" gives 0.
int numberOr(const char* name, int fallback, const char* missingLine)
{
    host::JavaMethod method;
    if (!findMethod(method, name, host::kSigString, missingLine)) return fallback;
    host::JavaValue answer = method.call();
    const char* text = answer.asCString();
    return text ? NbxPhoneUtils::parseInt(text) : fallback;
}

void callVoid(const char* name, const char* signature, const std::vector<host::JavaValue>& args,
              const char* missingLine)
{
    host::JavaMethod method;
    // The arguments must match signature in number and type, since nothing here compares them.
    if (findMethod(method, name, signature, missingLine)) method.call(args);
}

}  // namespace

bool NbxPhoneUtils::copyText(char* out, int len, const char* text)
{
    if (!out || !text || len < 1) return false;
    // One byte is reserved for the terminator. With len 4 and "abcdef", room is 3 and out becomes
    // "abc"; with len 1 only the terminator is written. The cut counts bytes, so it can fall
    // inside a multi-byte character.
    size_t room = static_cast<size_t>(len) - 1;
    size_t n = std::strlen(text);
    if (n > room) n = room;
    std::memcpy(out, text, n);
    out[n] = '\0';
    return true;
}

int NbxPhoneUtils::parseInt(const char* text)
{
    if (!text) return 0;
    // strtol skips leading white space and stops at the first character that is no digit, so
    // "12ab" gives 12 and "ab" gives 0.
    long value = std::strtol(text, nullptr, 10);
    // Where long is wider than int, a plain cast would change a large value: "3000000000" is held
    // at INT_MAX instead. Where both have the same width, strtol has already limited it.
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

void NbxPhoneUtils::getImsi(char* out, int len)
{
    stringInto("getImsi", out, len, "getImsi mothod not found!");
}

void NbxPhoneUtils::getImei(char* out, int len)
{
    stringInto("getImei", out, len, "getImei mothod not found!");
}

void NbxPhoneUtils::getIccid(char* out, int len)
{
    stringInto("getIccid", out, len, "getIccid mothod not found!");
}

void NbxPhoneUtils::getMacAddress(char* out, int len)
{
    stringInto("getMacAddress", out, len, "getMacAddress mothod not found!");
}

void NbxPhoneUtils::getChannel(char* out, int len)
{
    stringInto("getChannel", out, len, "getChannel mothod not found!");
}

void NbxPhoneUtils::getOtherChannel(char* out, int len)
{
    stringInto("getOtherChannel", out, len, "getOtherChannel mothod not found!");
}

void NbxPhoneUtils::getApkKey(char* out, int len)
{
    stringInto("getApkKey", out, len, "getApkKey mothod not found!");
}

void NbxPhoneUtils::getSDPath(char* out, int len)
{
    stringInto("getSDpath", out, len, "getSDpath mothod not found!");
}

void NbxPhoneUtils::getSDCardPath(char* out, int len)
{
    stringInto("getSDCardPath", out, len, "getSDCardpath mothod not found!");
}

void NbxPhoneUtils::getPublisher(char* out, int len)
{
    stringInto("getChgetPublisherannel", out, len, "getChagetPublishernnel mothod not found!");
}

bool NbxPhoneUtils::getClipboard(char* out, int len)
{
    return stringInto("getClipboard", out, len, "getClipboard mothod not found!");
}

bool NbxPhoneUtils::isNetWorkVaild()
{
    host::JavaMethod method;
    // A missing method cannot be told apart from an answer of no network, except by the log line.
    if (!findMethod(method, "is_NetWork_Available", host::kSigBool, "is_NetWork_Available mothod not found!"))
        return false;
    return method.call().asBoolean();
}

int NbxPhoneUtils::getAppId()
{
    return numberOr("getAppId", 1001, "getAppId mothod not found!");
}

int NbxPhoneUtils::getApkVersion()
{
    // The data folders of GameVersion and GameUpdateTime are named after this number, so the
    // fallback also decides which folder they use.
    return numberOr("getApkVersion", 1001, "getApkVersion mothod not found!");
}

int NbxPhoneUtils::getSdkIndex()
{
    // The null line keeps a missing method silent here, unlike the two getters above.
    return numberOr("getSdkIndex", 1, nullptr);
}

int NbxPhoneUtils::getTimeZoneRawOffset()
{
    host::JavaMethod method;
    // Uses the int signature, so the answer is read directly and parseInt plays no part.
    if (!findMethod(method, "getTimeZoneRawOffset", host::kSigInt, "getTimeZoneRawOffset mothod not found!")) return 0;
    return method.call().asInteger();
}

void NbxPhoneUtils::installApk()
{
    callVoid("installApk", host::kSigVoid, {}, "installApk mothod not found!");
}

void NbxPhoneUtils::DeleteFolder()
{
    callVoid("DeleteFolder", host::kSigVoid, {}, nullptr);
}

bool NbxPhoneUtils::downloadFile(const char* url)
{
    host::JavaMethod method;
    if (!findMethod(method, "downloadFile", host::kSigVoidString, "downloadFile mothod not found!")) return false;
    // True means the request was handed over; the call brings back no word on the download itself.
    method.call({host::JavaValue::fromCString(url)});
    return true;
}

void NbxPhoneUtils::sendMessage(const char* a, const char* b)
{
    callVoid("sendMessage", host::kSigVoidStringString,
             {host::JavaValue::fromCString(a), host::JavaValue::fromCString(b)}, "sendMessage mothod not found!");
}

void NbxPhoneUtils::openUrl(const char* url)
{
    callVoid("openUrl", host::kSigVoidString, {host::JavaValue::fromCString(url)}, "openUrl mothod not found!");
}

void NbxPhoneUtils::saveUserNameToSDK(const char* name)
{
    callVoid("saveUserNameToSDK", host::kSigVoidString, {host::JavaValue::fromCString(name)},
             "saveUserNameToSDK mothod not found!");
}
