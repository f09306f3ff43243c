#include "core/ChargeHelperAndroid.h"

#include "core/PayInfo.h"
#include "engine/base/Director.h"
#include "host/DesktopHost.h"
#include "host/JavaBridge.h"
#include "host/JavaMethods.h"
#include "host/MainThreadQueue.h"
#include "host/PaymentLibrary.h"

#include "msg_charge.pb.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "support/LogCapture.h"

namespace {

// Waits (bounded) until the payment library has posted `count` tasks to the main thread.
bool waitForPosted(size_t count)
{
    // Counts the tasks now in the queue, not those added since the call, so a test must drain one
    // answer before it waits for the next. Gives false after ten seconds instead of hanging.
    host::PaymentLibrary::shared().waitIdle();
    // The payment library posts from a thread of its own: wall time, wide for a loaded machine.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (host::MainThreadQueue::shared().pending() < count) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// The item belongs to the list, so the returned pointer is good only while the list lives. The
// order text is derived from the id: item 30 carries "ext-30", which the payment test expects to
// find again.
qv::obj_charge_item* addItem(qv::rsp_charge_list& list, int id, int money, const std::string& payCode,
                             const std::string& feeName)
{
    qv::obj_charge_item* item = list.add_items();
    item->set_chargeid(id);
    item->set_listtype(2);
    item->set_money(money);
    item->set_userdiamond(0);
    item->set_givediamond(0);
    item->set_img("charge");
    // Fixed at 1 so that a different index from the bridge can be told apart from the item's own.
    item->set_sdkindex(1);
    item->set_sdkpaycode(payCode);
    item->set_feename(feeName);
    item->set_orderext("ext-" + std::to_string(id));
    return item;
}

// The payer id source handed to setUserIdSource; 777 must come back in the recorded payment.
int userId()
{
    return 777;
}

// The defaults mean "nothing delivered". The thread is kept because a receiver must run on the
// test's thread, not on the one that produced the answer.
struct Received {
    std::thread::id thread;
    int code = -1;
    std::string data;
    void* userData = nullptr;
    int calls = 0;
};
Received g_received;

void* g_rawData = nullptr;
// Keeps the pointer and never reads through it, so it can take data that has no terminator.
// onCharge can't, since it builds a string from the data.
void onChargeRaw(void*, int, void* data)
{
    g_rawData = data;
}

// Copies the text, so the test can look at it after the callback's data is gone. A null becomes
// "(null)" to keep it apart from an empty text.
void onCharge(void* userData, int code, void* data)
{
    g_received.thread = std::this_thread::get_id();
    g_received.code = code;
    g_received.data = data ? static_cast<const char*>(data) : "(null)";
    g_received.userData = userData;
    ++g_received.calls;
}

// The result starts at -100, a value outside the 0 and 1 used by these tests, so a receiver that
// was never called is easy to tell.
struct LoginReceived {
    int result = -100;
    std::string text;
    void* userData = nullptr;
    int calls = 0;
    std::thread::id thread;
};
LoginReceived g_login;

void onLogin(int result, const char* text, void* userData)
{
    g_login.result = result;
    g_login.text = text ? text : "(null)";
    g_login.userData = userData;
    g_login.thread = std::this_thread::get_id();
    ++g_login.calls;
}

int g_logoutResult = -100;
void onLogout(int result, void*)
{
    g_logoutResult = result;
}

class ChargeHelperAndroidTest : public ::testing::Test {
protected:
    // Clears before the test as well as after it, because the singletons are shared by the whole
    // process and other tests may have left state in them.
    void SetUp() override
    {
        host::JavaBridge::shared().clear();
        host::PaymentLibrary::shared().reset();
        host::MainThreadQueue::shared().clear();
        ChargeHelperAndroid::removeSelf();
        g_received = Received();
        g_login = LoginReceived();
        g_logoutResult = -100;
        // Calls such as doCharge do nothing on a thread without a Java environment, so the test's
        // own thread needs one.
        host::JavaBridge::attachCurrentThread();
    }
    void TearDown() override
    {
        engine::Director::destroyInstance();
        host::PaymentLibrary::shared().reset();
        // Comes after the payment library is reset, so an answer it had posted is dropped too.
        host::MainThreadQueue::shared().clear();
        ChargeHelperAndroid::removeSelf();
        host::JavaBridge::shared().clear();
    }
};

}  // namespace

TEST_F(ChargeHelperAndroidTest, InitPayInfoKeepsTheFirstEntryPerId)
{
    // The bridge answers in text; the "3" must come out as the number 3 in place of the 1 that
    // addItem puts into the item.
    host::JavaBridge::shared().setMethod(
        host::kClassNbxHelper, "getSdkIndex", host::kSigString,
        [](const std::vector<host::JavaValue>&) { return host::JavaValue::string("3"); });
    qv::rsp_charge_list first;
    first.set_userid(1);
    addItem(first, 10, 600, "code-a", "60 diamonds");
    addItem(first, 11, 3000, "code-b", "300 diamonds");
    // Same id within one list: the entry with "code-a" and 600 must stay.
    addItem(first, 10, 9900, "code-dup", "dup in the same list");
    ChargeHelperAndroid::getInstance()->initPayInfo(first);

    qv::rsp_charge_list second;
    second.set_userid(1);
    // Item 11 is already known, so it keeps "300 diamonds", while item 12 is new and is added. A
    // second list extends the first and does not replace it.
    addItem(second, 11, 1, "code-new", "changed");
    addItem(second, 12, 100, "code-c", "10 diamonds");
    ChargeHelperAndroid::initPayInfo(second);

    PayInfo* ten = ChargeHelperAndroid::getPayInfo(10);
    ASSERT_NE(ten, nullptr);
    EXPECT_STREQ(ten->getPayCode(), "code-a");
    EXPECT_FLOAT_EQ(ten->getPrice(), 600.f);
    EXPECT_EQ(ten->getOrderExt(), "ext-10");
    EXPECT_EQ(ten->getSdkIndex(), 3);
    EXPECT_STREQ(ten->getReserved1(), "");
    ASSERT_NE(ChargeHelperAndroid::getPayInfo(11), nullptr);
    EXPECT_STREQ(ChargeHelperAndroid::getPayInfo(11)->getFeeName(), "300 diamonds");
    ASSERT_NE(ChargeHelperAndroid::getPayInfo(12), nullptr);
    EXPECT_EQ(ChargeHelperAndroid::getPayInfo(13), nullptr);
}

TEST_F(ChargeHelperAndroidTest, OverlongTextsNeverPassTheirFields)
{
    testsupport::LogCapture capture;
    qv::rsp_charge_list list;
    list.set_userid(1);
    // One character too many: a pay code of 64 is refused with a log line and the item is left
    // out, while the 63 of item 21 are kept whole.
    addItem(list, 20, 100, std::string(64, 'p'), "ok");
    // The fee name has 254 + 3 = 257 bytes. Unlike a pay code it is shortened, and to 254 bytes,
    // because cutting inside the last character would leave broken UTF-8.
    addItem(list, 21, 100, std::string(63, 'p'), std::string(254, 'f') + "\xe4\xb8\xad");  // a 3-byte character
    ChargeHelperAndroid::initPayInfo(list);
    EXPECT_EQ(ChargeHelperAndroid::getPayInfo(20), nullptr);
    EXPECT_EQ(capture.count("pay code of item 20"), 1);
    PayInfo* info = ChargeHelperAndroid::getPayInfo(21);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(std::string(info->getPayCode()), std::string(63, 'p'));
    // Cut before the character that would not fit whole.
    EXPECT_EQ(std::string(info->getFeeName()), std::string(254, 'f'));
}

TEST_F(ChargeHelperAndroidTest, PaymentResultFromTheLibraryThreadReachesItsReceiverOnTheNextFrame)
{
    host::JavaBridge::shared().setMethod(
        host::kClassNbxHelper, "getAppId", host::kSigString,
        [](const std::vector<host::JavaValue>&) { return host::JavaValue::string("1203"); });
    ChargeHelperAndroid::setUserIdSource(userId);
    // Scripted before doCharge, since the library answers from its own thread as soon as it has
    // the payment.
    host::PaymentLibrary::shared().setPayResult(5, std::string("paid"));
    qv::rsp_charge_list list;
    list.set_userid(1);
    addItem(list, 30, 1299, "code-30", "fee");
    ChargeHelperAndroid::initPayInfo(list);

    // Only its address matters: it goes in as user data and must come back unchanged.
    int receiver = 0;
    ChargeHelperAndroid::doCharge(30, "order-1", onCharge, &receiver, "extra");
    ASSERT_TRUE(waitForPosted(1));
    // Makes sure the answer really came from another thread; otherwise the checks on delivery
    // would prove little.
    EXPECT_NE(host::PaymentLibrary::shared().threadId(), std::this_thread::get_id());
    EXPECT_EQ(g_received.calls, 0) << "delivered off the main thread";

    // The next frame of the engine's loop hands it over.
    engine::Director::getInstance()->step(1.0f / 60);
    EXPECT_EQ(host::MainThreadQueue::shared().pending(), 0u);
    EXPECT_EQ(g_received.calls, 1);
    EXPECT_EQ(g_received.thread, std::this_thread::get_id());
    EXPECT_EQ(g_received.code, 5);
    EXPECT_EQ(g_received.data, "paid");
    EXPECT_EQ(g_received.userData, &receiver);

    // The record joins three sources: app id and payer from the bridge and the id source, price,
    // codes and "ext-30" from the price list, order id and "extra" from the doCharge call.
    auto payments = host::PaymentLibrary::shared().payments();
    ASSERT_EQ(payments.size(), 1u);
    const auto& p = payments[0];
    EXPECT_EQ(p.appId, 1203);
    EXPECT_EQ(p.userId, 777);
    EXPECT_EQ(p.price, 1299);
    EXPECT_EQ(p.itemId, 30);
    EXPECT_EQ(p.payCode, "code-30");
    EXPECT_EQ(p.feeName, "fee");
    EXPECT_EQ(p.orderExt, "ext-30");
    EXPECT_EQ(p.orderId, "order-1");
    EXPECT_EQ(p.ext, "extra");
}

TEST_F(ChargeHelperAndroidTest, PaymentResultDataReachesTheReceiverAsItCame)
{
    ChargeHelperAndroid::setUserIdSource(userId);
    qv::rsp_charge_list list;
    list.set_userid(1);
    addItem(list, 31, 600, "code-31", "fee");
    ChargeHelperAndroid::initPayInfo(list);
    // This payment puts onChargeRaw in place as the receiver. Its own answer is delivered by the
    // step below, and the receiver then stays for the direct callback.
    ChargeHelperAndroid::doCharge(31, "order-2", onChargeRaw, nullptr, "");
    ASSERT_TRUE(waitForPosted(1));
    engine::Director::getInstance()->step(1.0f / 60);

    // Opaque bytes with no terminator: the very pointer arrives, nothing is read from it.
    static const unsigned char opaque[4] = {0xff, 0x00, 0x7f, 0x80};
    // Wipes what the first answer left, so only the second delivery can satisfy the check.
    g_rawData = nullptr;
    // The callback only queues the answer, and the thread has ended by the time it is delivered.
    // The bytes are static, so they still exist on that later frame.
    std::thread library([] { ChargeHelperAndroid::chargeCallback(nullptr, 2, const_cast<unsigned char*>(opaque)); });
    library.join();
    engine::Director::getInstance()->step(1.0f / 60);
    EXPECT_EQ(g_rawData, static_cast<const void*>(opaque));
}

TEST_F(ChargeHelperAndroidTest, PaymentsThatMustNotStart)
{
    // Item 40 is valid, so each attempt below fails for one reason only: an unknown id, then a
    // thread without an environment, then no payer.
    qv::rsp_charge_list list;
    list.set_userid(1);
    addItem(list, 40, 100, "code", "fee");
    ChargeHelperAndroid::initPayInfo(list);

    // An item not in the price list.
    ChargeHelperAndroid::setUserIdSource(userId);
    ChargeHelperAndroid::doCharge(41, "o", onCharge, nullptr, "");
    // A thread without a Java environment.
    std::thread([] { ChargeHelperAndroid::doCharge(40, "o", onCharge, nullptr, ""); }).join();
    // No payer known.
    ChargeHelperAndroid::setUserIdSource(nullptr);
    ChargeHelperAndroid::doCharge(40, "o", onCharge, nullptr, "");

    host::PaymentLibrary::shared().waitIdle();
    EXPECT_TRUE(host::PaymentLibrary::shared().payments().empty());
    // Zero tasks run means the receiver isn't told of a refused payment, not even with an error
    // code.
    EXPECT_EQ(host::MainThreadQueue::shared().drain(), 0u);
    EXPECT_EQ(g_received.calls, 0);
}

TEST_F(ChargeHelperAndroidTest, LoginAnswers)
{
    // Message 0 is delivered with result 0 for "0" and 1 for "1" or a null wparam; a null text
    // reaches the receiver as null. Messages 1 and 7 deliver nothing, so their rows expect the
    // untouched defaults.
    struct Case {
        int msgId;
        const char* wparam;
        const char* lparam;
        int calls;
        int result;
        const char* text;
    } cases[] = {
        {0, "1", "2|5|player", 1, 1, "2|5|player"}, {0, nullptr, "2|5|player", 1, 1, "2|5|player"},
        {0, "0", "refused", 1, 0, "refused"},       {0, "1", nullptr, 1, 1, "(null)"},
        {1, "1", "ignored", 0, -100, ""},           {7, nullptr, nullptr, 0, -100, ""},
    };
    int scene = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.msgId);
        SCOPED_TRACE(c.wparam ? c.wparam : "null");
        g_login = LoginReceived();
        // Set again for every row, so no row depends on whether the one before used the receiver
        // up.
        ChargeHelperAndroid::set3rdLoginSuccessCallBack(onLogin);
        std::thread([&c, &scene] {
            ChargeHelperAndroid::loginCallback(c.msgId, const_cast<char*>(c.wparam), const_cast<char*>(c.lparam),
                                               &scene);
        }).join();
        // The thread has already ended here, so a count of zero shows that the callback queued the
        // answer and did not call the receiver itself.
        EXPECT_EQ(g_login.calls, 0);
        host::MainThreadQueue::shared().drain();
        EXPECT_EQ(g_login.calls, c.calls);
        EXPECT_EQ(g_login.result, c.result);
        EXPECT_EQ(g_login.text, c.text);
        if (c.calls) {
            EXPECT_EQ(g_login.userData, &scene);
        }
    }
}

TEST_F(ChargeHelperAndroidTest, PlatformLoginAndLogoutThroughTheDesktopHost)
{
    host::DesktopHost desktop;
    // The "res." settings play the part of the app's string resources, from which the queries
    // below take the platform's class and method names.
    desktop.settings().set("res.login_3rdaccount_class_name", "com/desk/Platform");
    desktop.settings().set("res.login_3rdaccount_method_name", "login");
    desktop.settings().set("res.logout_3rdaccount_class_name", "com/desk/Platform");
    desktop.settings().set("res.logout_3rdaccount_method_name", "logout");
    desktop.settings().set("platform_login_result", "1");
    desktop.settings().set("platform_login_text", "1|1|deskuser");
    desktop.settings().set("answer_delay_ms", "0");
    desktop.install();

    char cls[128] = {}, method[128] = {};
    // The length passed is one less than the buffer, which keeps the zeroed last byte as
    // terminator for the comparisons below.
    ASSERT_TRUE(ChargeHelperAndroid::needLogin3rdAccont(cls, sizeof cls - 1, method, sizeof method - 1));
    EXPECT_STREQ(cls, "com/desk/Platform");
    EXPECT_STREQ(method, "login");
    int scene = 0;
    EXPECT_TRUE(ChargeHelperAndroid::login3rdAccount(cls, method, onLogin, &scene));
    // The answer has to be in the queue before the step, or the frame would find nothing to
    // deliver.
    ASSERT_TRUE(waitForPosted(1));
    engine::Director::getInstance()->step(1.0f / 60);
    EXPECT_EQ(g_login.calls, 1);
    EXPECT_EQ(g_login.result, 1);
    EXPECT_EQ(g_login.text, "1|1|deskuser");
    EXPECT_EQ(g_login.thread, std::this_thread::get_id());
    EXPECT_EQ(desktop.count("login"), 1);

    char outCls[128] = {}, outMethod[128] = {};
    ASSERT_TRUE(ChargeHelperAndroid::needLogout3rdAccont(outCls, 127, outMethod, 127));
    ChargeHelperAndroid::logout3rdAccount(outCls, outMethod, onLogout, 0, &scene);
    ASSERT_TRUE(waitForPosted(1));
    host::MainThreadQueue::shared().drain();
    // The value was -100 before, so 1 shows that onLogout has run.
    EXPECT_EQ(g_logoutResult, 1);

    // WeChat on the desktop answers with the scripted failure text.
    desktop.settings().set("platform_login_result", "0");
    desktop.settings().set("platform_login_text", "not here");
    // Without this reset the result and text of the earlier platform login would still be there.
    g_login = LoginReceived();
    ChargeHelperAndroid::loginWeChat(onLogin, &scene);
    ASSERT_TRUE(waitForPosted(1));
    host::MainThreadQueue::shared().drain();
    EXPECT_EQ(g_login.result, 0);
    EXPECT_EQ(g_login.text, "not here");
    EXPECT_EQ(desktop.count("WeChatLogin"), 1);

    // Queries without resources answer false.
    char none[16] = {}, noneMethod[16] = {};
    // No resource names were set for this query, unlike the login and logout ones, so it has
    // nothing to give even though the desktop is installed.
    EXPECT_FALSE(ChargeHelperAndroid::need3rdSubmitLoginData(none, 15, noneMethod, 15));
}

TEST_F(ChargeHelperAndroidTest, ExtendDataNeedsAnEnvironment)
{
    ChargeHelperAndroid::on3rdSubmitExtendData("c", "m", 1, "nick", 1, 9301, "9301", 1500000000, 1, 0, "null");
    // A new thread has no Java environment, so this call is dropped and only the first one is
    // recorded.
    std::thread([] { ChargeHelperAndroid::on3rdSubmitExtendData("c", "m", 2, "x", 0, 0, "", 0, 0, 0, ""); }).join();
    auto sent = host::PaymentLibrary::shared().submissions();
    // An ASSERT, because the checks below index the first entry.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].className, "c");
    EXPECT_EQ(sent[0].a, 1);
    EXPECT_EQ(sent[0].b, "nick");
    EXPECT_EQ(sent[0].d, 9301);
    EXPECT_EQ(sent[0].e, "9301");
    EXPECT_EQ(sent[0].f, 1500000000);
    EXPECT_EQ(sent[0].i, "null");
}
