/*
 * Each call looks up a static Java method by name and signature, then runs it and converts the
 * answer. Text results share one helper, which passes the answer on to NbxPhoneUtils::copyText for
 * the bounded copy. No lookup is kept between calls, and a failed one ends the call with its
 * fallback.
 */
#include "core/NbmPhoneToolsUtil.h"

#include "core/NbxPhoneUtils.h"
#include "host/JavaBridge.h"
#include "host/JavaMethods.h"
#include "host/PlatformLog.h"

namespace {

constexpr const char* kTag = "NbmCharge";

// Fills method for the caller to run; it may be called only after a true result. A null
// missingLine makes the failure silent, as the vibrator calls want.
bool findMethod(host::JavaMethod& method, const char* name, const char* signature, const char* missingLine)
{
    if (host::JavaBridge::shared().getStaticMethodInfo(method, host::kClassAppToolsUtils, name, signature)) return true;
    if (missingLine) host::platformLog(host::kLogInfo, kTag, "%s", missingLine);
    return false;
}

void stringInto(const char* name, char* out, int len, const char* missingLine)
{
    host::JavaMethod method;
    if (!findMethod(method, name, host::kSigString, missingLine)) return;
    // The answer is held in a local so that its text outlives the copy. A null text makes copyText
    // return without touching out, so callers should set a default in the buffer first.
    host::JavaValue answer = method.call();
    NbxPhoneUtils::copyText(out, len, answer.asCString());
}

}  // namespace

int NbmPhoneToolsUtil::getGPSEnabled()
{
    host::JavaMethod method;
    if (!findMethod(method, "getGPSEnabled", host::kSigInt, "getGPSEnabled  mothod not found")) return 0;
    return method.call().asInteger();
}

void NbmPhoneToolsUtil::getLoctionByGPS(char* out, int len)
{
    stringInto("getLocationByGPS", out, len, "getLoctionByGPS mothod not found!");
}

bool NbmPhoneToolsUtil::vibratorOpen()
{
    host::JavaMethod method;
    // True tells only that the method was found and called; its signature returns nothing that
    // could report success.
    if (!findMethod(method, "vibratorOpen", host::kSigVoid, nullptr)) return false;
    method.call();
    return true;
}

void NbmPhoneToolsUtil::vibratorCancel()
{
    host::JavaMethod method;
    if (findMethod(method, "vibratorCancel", host::kSigVoid, nullptr)) method.call();
}

void NbmPhoneToolsUtil::getPhoneLocale(char* out, int len)
{
    stringInto("getPhoneLocale", out, len, "getPhoneLocale mothod not found!");
}
