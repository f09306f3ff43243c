// The bridge to the channel's account and payment services: application string resources that name platform hooks,
// platform logins and logouts, the price list of the top-up offers and payments for accepted orders.
// The payment library answers on a thread of its own; every answer reaches the caller's callback on the main
// thread's next frame.
#pragma once

#include <map>

class PayInfo;

namespace qv {
class rsp_charge_list;
}  // namespace qv

class ChargeHelperAndroid {
public:
    // result 1: success, text "<login sdk>|<real sdk>|<account>"; below 1: failure, text shown to the player.
    typedef void (*LoginCallback)(int result, const char* text, void* userData);
    // The result of a platform logout.
    typedef void (*MessageCallback)(int result, void* userData);
    // A payment's result; data is the library's text (or null), valid during the call.
    typedef void (*ChargeCallback)(void* userData, int code, void* data);
    // Who the player is (the logged-in user's id), registered by the user layer.
    typedef int (*UserIdSource)();

    static ChargeHelperAndroid* getInstance();
    // Drops the one instance and its price list (tests, and the end of the run).
    static void removeSelf();

    // Reads the application string resource `name` into out (len bytes, always terminated). Without the Java
    // method logs "getString mothod not found!" and leaves out unchanged.
    static void getString(const char* name, char* out, int len);

    // Each reads a class-name and a method-name resource into the buffers; true when both are non-empty.
    static bool need3rdSubmitLoginData(char* cls, int clsLen, char* method, int methodLen);
    static bool need3rdsubmitServerRoleInfoData(char* cls, int clsLen, char* method, int methodLen);
    static bool need3rdsubmitUpgradeData(char* cls, int clsLen, char* method, int methodLen);
    static bool need3rdsubmitCreateRoleData(char* cls, int clsLen, char* method, int methodLen);
    static bool needLogout3rdAccont(char* cls, int clsLen, char* method, int methodLen);
    static bool need3rdSubmitExtendData(char* cls, int clsLen, char* method, int methodLen);
    static bool needLogin3rdAccont(char* cls, int clsLen, char* method, int methodLen);

    // Each calls that static "()V" method when it exists; nothing otherwise.
    static void submitLoginData(const char* cls, const char* method);
    static void submitServerRoleInfoData(const char* cls, const char* method);
    static void submitUpgradeData(const char* cls, const char* method);
    static void submitCreateRoleData(const char* cls, const char* method);

    // Stores the callback; when the "()V" method exists, registers loginCallback with userData at the payment
    // library and calls the method. Returns whether the method exists.
    static bool login3rdAccount(const char* cls, const char* method, LoginCallback callback, void* userData);
    // Store the callback, register loginCallback with userData, and call "WeChatLogin" / "QQLogin" of
    // "com/tk/tencent/NbTencentHelper" when it exists.
    static void loginWeChat(LoginCallback callback, void* userData);
    static void loginQQ(LoginCallback callback, void* userData);
    static void set3rdLoginSuccessCallBack(LoginCallback callback);
    // Stores the callback; when the "()V" method exists, registers commMsgCallback with userData and calls it.
    // The int is not used.
    static void logout3rdAccount(const char* cls, const char* method, MessageCallback callback, int unused,
                                 void* userData);

    // Takes a qv::rsp_charge_list and enters a PayInfo for every item whose id is not listed yet; listed entries
    // stay as they are.
    static void initPayInfo(const qv::rsp_charge_list& list);
    // The price list's entry for itemId, or null. The price list holds a reference to each entry.
    static PayInfo* getPayInfo(int itemId);
    // Starts the payment of an order the server accepted. An item not in the price list starts nothing and its
    // callback is not kept.
    static void doCharge(int itemId, const char* orderId, ChargeCallback callback, void* userData, const char* ext);
    // Calls the payment library with the calling thread's environment (nothing without one).
    static void doCharge(ChargeCallback callback, void* userData, int appId, int userId, int price, int itemId,
                         const char* payCode, const char* feeName, const char* orderExt, const char* orderId,
                         const char* ext);
    // Hands player data to the platform account service (nothing without an environment).
    static void on3rdSubmitExtendData(const char* cls, const char* method, int a, const char* b, int c, int d,
                                      const char* e, int f, int g, int h, const char* i);
    // Restarts the application through the Java side; without the method logs "restartApp mothod not found!".
    static void restartApp();
    // Without a source no payment is started: a payment must name its payer.
    static void setUserIdSource(UserIdSource source);

    // The payment library's answers, on its thread. Each copies what it needs and hands the stored callback's call
    // to the main thread.
    static void loginCallback(int msgId, void* wparam, void* lparam, void* userData);
    static void commMsgCallback(int msgId, void* wparam, void* lparam, void* userData);
    static void chargeCallback(void* userData, int code, void* data);

private:
    ChargeHelperAndroid() = default;
    ~ChargeHelperAndroid();

    // The callbacks are written on the main thread and read on the library's thread, under one lock of the source
    // file that also guards the instance pointer; the price list is the main thread's alone.
    LoginCallback m_loginCallback = nullptr;
    MessageCallback m_messageCallback = nullptr;
    ChargeCallback m_chargeCallback = nullptr;
    UserIdSource m_userIdSource = nullptr;
    std::map<int, PayInfo*> m_payInfos;
};
