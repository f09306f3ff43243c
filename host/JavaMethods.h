// The contract with the application's Java side: every static method the core calls, by class path, name and
// signature, with what the core does when the method is missing. A host answers all of them; the names are the
// Java side's own, misspellings included.
#pragma once

namespace host {

constexpr const char* kClassNbxHelper = "com/tk/util/NbxHelper";
constexpr const char* kClassAppToolsUtils = "com/app/tools/AppToolsUtils";
constexpr const char* kClassTKToolHelper = "com/tk/tool/TKToolHelper";
constexpr const char* kClassNbTencentHelper = "com/tk/tencent/NbTencentHelper";

constexpr const char* kSigString = "()Ljava/lang/String;";
constexpr const char* kSigBool = "()Z";
constexpr const char* kSigInt = "()I";
constexpr const char* kSigVoid = "()V";
constexpr const char* kSigVoidString = "(Ljava/lang/String;)V";
constexpr const char* kSigVoidStringString = "(Ljava/lang/String;Ljava/lang/String;)V";
constexpr const char* kSigStringString = "(Ljava/lang/String;)Ljava/lang/String;";

struct JavaMethodSpec {
    const char* classPath;
    const char* name;
    const char* signature;
    const char* fallback;  // what the core does without it
};

// Besides these, the application's string resources may name platform hooks ("()V" methods of any class) for
// platform login, logout and data submission; the core calls them only when both names are set.
constexpr JavaMethodSpec kJavaMethods[] = {
    {kClassNbxHelper, "getImsi", kSigString, "empty text"},
    {kClassNbxHelper, "getImei", kSigString, "empty text"},
    {kClassNbxHelper, "getIccid", kSigString, "empty text"},
    {kClassNbxHelper, "getMacAddress", kSigString, "empty text"},
    {kClassNbxHelper, "getChannel", kSigString, "empty text"},
    {kClassNbxHelper, "getOtherChannel", kSigString, "empty text"},
    {kClassNbxHelper, "getApkKey", kSigString, "empty text"},
    {kClassNbxHelper, "getSDpath", kSigString, "empty text"},
    {kClassNbxHelper, "getSDCardPath", kSigString, "empty text"},
    {kClassNbxHelper, "getChgetPublisherannel", kSigString, "empty text"},
    {kClassNbxHelper, "getClipboard", kSigString, "empty text, false"},
    {kClassNbxHelper, "is_NetWork_Available", kSigBool, "false"},
    {kClassNbxHelper, "getAppId", kSigString, "1001"},
    {kClassNbxHelper, "getApkVersion", kSigString, "1001"},
    {kClassNbxHelper, "getSdkIndex", kSigString, "1"},
    {kClassNbxHelper, "getTimeZoneRawOffset", kSigInt, "0"},
    {kClassNbxHelper, "installApk", kSigVoid, "nothing installed"},
    {kClassNbxHelper, "DeleteFolder", kSigVoid, "nothing"},
    {kClassNbxHelper, "downloadFile", kSigVoidString, "false"},
    {kClassNbxHelper, "sendMessage", kSigVoidStringString, "nothing"},
    {kClassNbxHelper, "openUrl", kSigVoidString, "nothing"},
    {kClassNbxHelper, "saveUserNameToSDK", kSigVoidString, "nothing"},
    {kClassAppToolsUtils, "getGPSEnabled", kSigInt, "0"},
    {kClassAppToolsUtils, "getLocationByGPS", kSigString, "empty text"},
    {kClassAppToolsUtils, "vibratorOpen", kSigVoid, "false"},
    {kClassAppToolsUtils, "vibratorCancel", kSigVoid, "nothing"},
    {kClassAppToolsUtils, "getPhoneLocale", kSigString, "empty text"},
    {kClassAppToolsUtils, "startZxing", kSigVoid, "no scan"},
    {kClassTKToolHelper, "getResourceString", kSigStringString, "buffer unchanged"},
    {kClassTKToolHelper, "restartApplication", kSigVoid, "no restart"},
    {kClassNbTencentHelper, "WeChatLogin", kSigVoid, "no login started"},
    {kClassNbTencentHelper, "QQLogin", kSigVoid, "no login started"},
};

// Application string resources that name platform hooks, as (class-name resource, method-name resource).
struct PlatformHookSpec {
    const char* classResource;
    const char* methodResource;
};

constexpr PlatformHookSpec kPlatformHooks[] = {
    {"submit_logindata_class_name", "submit_logindata_method_name"},
    {"submit_roleinfodata_class_name", "submit_roleinfodata_method_name"},
    {"submit_upgradedata_class_name", "submit_upgradedata_method_name"},
    {"submit_ceateroledata_class_name", "submit_ceateroledata_method_name"},
    {"logout_3rdaccount_class_name", "logout_3rdaccount_method_name"},
    {"submit_extenddate_class_name", "submit_extenddate_method_name"},
    {"login_3rdaccount_class_name", "login_3rdaccount_method_name"},
};

}  // namespace host
