// Device and channel facts from the application's Java side ("com/tk/util/NbxHelper"), each with a fixed fallback
// and a line under the platform log tag "Nbx" when the Java method is missing.
#pragma once

class NbxPhoneUtils {
public:
    // Text results go into out, a buffer of len bytes: at most len - 1 bytes of text and always a terminator.
    // A null answer (or a missing method) leaves out unchanged.
    static void getImsi(char* out, int len);
    static void getImei(char* out, int len);
    static void getIccid(char* out, int len);
    static void getMacAddress(char* out, int len);
    // The distribution channel's name.
    static void getChannel(char* out, int len);
    // The second channel text; the top-up screen starts a payment only when it is not "0".
    static void getOtherChannel(char* out, int len);
    static void getApkKey(char* out, int len);
    static void getSDPath(char* out, int len);
    static void getSDCardPath(char* out, int len);
    static void getPublisher(char* out, int len);
    // True when the Java side answered a text (copied into out).
    static bool getClipboard(char* out, int len);

    // False when the method is missing.
    static bool isNetWorkVaild();
    // The answers as decimal numbers: 1001 (application id and version) or 1 (sdk index) when the method is
    // missing or answers null; a text that is not a number gives 0.
    static int getAppId();
    static int getApkVersion();
    static int getSdkIndex();
    // The time zone's standard offset in milliseconds; 0 when missing.
    static int getTimeZoneRawOffset();

    // Hands the downloaded application package to the installer.
    static void installApk();
    static void DeleteFolder();
    // Returns whether the Java method exists.
    static bool downloadFile(const char* url);
    static void sendMessage(const char* a, const char* b);
    static void openUrl(const char* url);
    // Hands the account name to the platform account service.
    static void saveUserNameToSDK(const char* name);

    // Copies text into out as the text getters do (bounded, always terminated). Returns false, copying nothing,
    // when text or out is null or len < 1.
    static bool copyText(char* out, int len, const char* text);
    // The leading decimal number of text as the Java bridges read numbers (0 when there is none).
    static int parseInt(const char* text);
};
