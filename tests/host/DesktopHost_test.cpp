/*
 * Installs the desktop host's answers into a JavaBridge and fetches them back by class, name and
 * signature, the way calling code would. Settings feed the answers, while side effects are read
 * back through events() and the log. The payment test uses the process-wide PaymentLibrary, whose
 * callbacks run on its own thread, so it calls waitIdle() before reading what a callback wrote and
 * reset() before and after its work.
 */
#include "host/DesktopHost.h"

#include "host/JavaMethods.h"
#include "host/PaymentLibrary.h"
#include "host/QrScanner.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/LogCapture.h"
#include "support/TempDir.h"

using host::JavaBridge;
using host::JavaMethod;
using host::JavaValue;

namespace {

// A failed look-up comes back as the text "<missing>", so a test can tell an absent method from
// one that is there and answers a null string.
JavaValue call(JavaBridge& bridge, const char* cls, const char* name, const char* signature,
               std::vector<JavaValue> args = {})
{
    JavaMethod method;
    if (!bridge.getStaticMethodInfo(method, cls, name, signature)) return JavaValue::string("<missing>");
    return method.call(args);
}

}  // namespace

TEST(DesktopHost, AnswersEveryMethodOfTheContract)
{
    JavaBridge bridge;
    host::DesktopHost desktop;
    desktop.settings().set("answer_delay_ms", "0");
    desktop.install(bridge);
    // The loop walks the contract table itself, so an entry added there without an answer in the
    // host fails here and prints its full name.
    for (const host::JavaMethodSpec& spec : host::kJavaMethods) {
        EXPECT_TRUE(bridge.hasMethod(spec.classPath, spec.name, spec.signature))
            << spec.classPath << "." << spec.name << spec.signature;
    }
    EXPECT_NE(JavaBridge::getEnv(host::kJniVersion1_4), nullptr) << "install attaches the main thread";
    // Both objects are shared by the whole process; waiting lets queued work end before the bridge
    // and the host are destroyed.
    host::PaymentLibrary::shared().waitIdle();
    host::QrScanner::shared().waitIdle();
}

TEST(DesktopHost, FactsComeFromTheSettingsFileOverDefaults)
{
    testsupport::TempDir dir;
    {
        std::ofstream out(dir.file("host.conf"));
        out << "# desktop facts\n"
               "channel = test_export\n"
               "apk_version=1203\n"
               "\n"
               "this line is wrong\n"
               "network_available = 0\n"
               "time_zone_raw_offset = 28800000\n"
               "res.login_3rdaccount_class_name = com/desk/Platform\n"
               "imsi =\n";
    }
    host::HostSettings settings;
    testsupport::LogCapture capture;
    ASSERT_TRUE(settings.load(dir.file("host.conf")));
    EXPECT_EQ(capture.count("line 5 is not"), 1);
    // A failed load must leave the earlier values alone, since the host below is built from these
    // same settings.
    EXPECT_FALSE(settings.load(dir.file("absent.conf")));

    JavaBridge bridge;
    host::DesktopHost desktop(settings);
    desktop.install(bridge);
    using host::kClassAppToolsUtils;
    using host::kClassNbxHelper;
    using host::kClassTKToolHelper;
    EXPECT_EQ(call(bridge, kClassNbxHelper, "getChannel", host::kSigString), JavaValue::string("test_export"));
    EXPECT_EQ(call(bridge, kClassNbxHelper, "getApkVersion", host::kSigString), JavaValue::string("1203"));
    // The file names neither this key nor the SDK index, so both answers come from the defaults.
    EXPECT_EQ(call(bridge, kClassNbxHelper, "getAppId", host::kSigString), JavaValue::string("1001"));
    EXPECT_EQ(call(bridge, kClassNbxHelper, "getSdkIndex", host::kSigString), JavaValue::string("1"));
    // "imsi =" sets an empty value, which answers an empty string. That differs from a removed
    // key, which answers null.
    EXPECT_EQ(call(bridge, kClassNbxHelper, "getImsi", host::kSigString), JavaValue::string(""));
    EXPECT_EQ(call(bridge, kClassNbxHelper, "getOtherChannel", host::kSigString), JavaValue::string("0"));
    EXPECT_EQ(call(bridge, kClassNbxHelper, "is_NetWork_Available", host::kSigBool), JavaValue::boolean(false));
    EXPECT_EQ(call(bridge, kClassNbxHelper, "getTimeZoneRawOffset", host::kSigInt), JavaValue::integer(28800000));
    // The argument is looked up with "res." in front: login_3rdaccount_class_name finds the key
    // res.login_3rdaccount_class_name. A name without such a key, as in the next call, answers
    // null.
    EXPECT_EQ(call(bridge, kClassTKToolHelper, "getResourceString", host::kSigStringString,
                   {JavaValue::string("login_3rdaccount_class_name")}),
              JavaValue::string("com/desk/Platform"));
    EXPECT_EQ(call(bridge, kClassTKToolHelper, "getResourceString", host::kSigStringString,
                   {JavaValue::string("login_3rdaccount_method_name")}),
              JavaValue::nullString());
    EXPECT_FALSE(call(bridge, kClassAppToolsUtils, "getPhoneLocale", host::kSigString).asString().empty());

    // Answers follow the settings at call time; a removed key answers null.
    desktop.settings().set("clipboard", "copied");
    EXPECT_EQ(call(bridge, kClassNbxHelper, "getClipboard", host::kSigString), JavaValue::string("copied"));
    desktop.settings().remove("apk_version");
    EXPECT_EQ(call(bridge, kClassNbxHelper, "getApkVersion", host::kSigString), JavaValue::nullString());
}

TEST(DesktopHost, SideEffectsAreLoggedAndRecorded)
{
    JavaBridge bridge;
    host::DesktopHost desktop;
    desktop.install(bridge);
    testsupport::LogCapture capture;
    call(bridge, host::kClassNbxHelper, "installApk", host::kSigVoid);
    call(bridge, host::kClassNbxHelper, "openUrl", host::kSigVoidString, {JavaValue::string("http://127.0.0.1/")});
    // The null second argument is recorded as an empty string, so the event still has two
    // arguments.
    call(bridge, host::kClassNbxHelper, "sendMessage", host::kSigVoidStringString,
         {JavaValue::string("a"), JavaValue::nullString()});
    call(bridge, host::kClassTKToolHelper, "restartApplication", host::kSigVoid);
    call(bridge, host::kClassAppToolsUtils, "vibratorOpen", host::kSigVoid);

    auto events = desktop.events();
    // This must be an ASSERT, as the lines below index into the vector and would read past its end
    // if an event were lost.
    ASSERT_EQ(events.size(), 5u);
    EXPECT_EQ(events[0].method, "installApk");
    EXPECT_EQ(events[1].method, "openUrl");
    EXPECT_EQ(events[1].args, (std::vector<std::string>{"http://127.0.0.1/"}));
    EXPECT_EQ(events[2].args, (std::vector<std::string>{"a", ""}));
    EXPECT_EQ(events[3].classPath, host::kClassTKToolHelper);
    EXPECT_EQ(desktop.count("vibratorOpen"), 1);
    EXPECT_EQ(capture.count("desktop host: installApk"), 1);
    EXPECT_EQ(capture.count("desktop host: restartApplication"), 1);
    desktop.clearEvents();
    EXPECT_TRUE(desktop.events().empty());
}

TEST(DesktopHost, TestsOverrideOrRemoveAnyMethodAndTheHostTakesItsOwnBack)
{
    // The bridge is declared outside the block so that it outlives the host and shows what the
    // host's destructor leaves behind.
    JavaBridge bridge;
    {
        host::DesktopHost desktop;
        desktop.install(bridge);
        bridge.setMethod(host::kClassNbxHelper, "getChannel", host::kSigString,
                         [](const std::vector<JavaValue>&) { return JavaValue::string("scripted"); });
        EXPECT_EQ(call(bridge, host::kClassNbxHelper, "getChannel", host::kSigString), JavaValue::string("scripted"));
        bridge.removeMethod(host::kClassNbxHelper, "getImsi", host::kSigString);
        EXPECT_EQ(call(bridge, host::kClassNbxHelper, "getImsi", host::kSigString), JavaValue::string("<missing>"));
        // This class is not part of the host's contract, so the host must leave it in place when
        // it takes its own methods back.
        bridge.setMethod("other/Class", "kept", "()V", [](const std::vector<JavaValue>&) { return JavaValue(); });
    }
    EXPECT_FALSE(bridge.hasMethod(host::kClassNbxHelper, "getApkVersion", host::kSigString));
    EXPECT_TRUE(bridge.hasMethod("other/Class", "kept", "()V"));
}

TEST(PaymentLibrary, ReportsTheConfiguredResultFromItsOwnThread)
{
    host::PaymentLibrary& library = host::PaymentLibrary::shared();
    // Payments, results and callbacks left by earlier tests would otherwise show up in the counts
    // below.
    library.reset();
    library.setPayResult(2, std::nullopt);
    struct Seen {
        int code = -1;
        bool nullData = false;
        std::thread::id thread;
        void* userData = nullptr;
    } seen;
    // A lambda without captures converts to the plain function pointer the library takes, so the
    // test's state has to travel through userData.
    auto onResult = [](void* userData, int code, void* data) {
        Seen* s = static_cast<Seen*>(userData);
        s->code = code;
        s->nullData = data == nullptr;
        s->thread = std::this_thread::get_id();
        s->userData = userData;
    };
    // Gives this thread an environment, which getEnv() needs for the second payment call below.
    host::ScopedJavaThread attach;
    TKPC_AndroidMultiPay(nullptr, onResult, &seen, 1, 2, 3, 4, "p", "f", "e", "o", "x");
    EXPECT_TRUE(library.payments().empty()) << "no environment, no payment";
    // The null stands in the place of "e" in the call above and is recorded as an empty orderExt.
    TKPC_AndroidMultiPay(JavaBridge::getEnv(host::kJniVersion1_4), onResult, &seen, 1, 2, 3, 4, "p", "f", nullptr, "o",
                         "x");
    library.waitIdle();
    EXPECT_EQ(seen.code, 2);
    EXPECT_TRUE(seen.nullData);
    EXPECT_EQ(seen.userData, &seen);
    // The two thread checks belong together: the callback ran on the library's thread, and that
    // thread is not the caller's.
    EXPECT_EQ(seen.thread, library.threadId());
    EXPECT_NE(seen.thread, std::this_thread::get_id());
    ASSERT_EQ(library.payments().size(), 1u);
    EXPECT_EQ(library.payments()[0].orderExt, "");

    // A platform message goes to the function registered when it is delivered.
    static int s_msg = -1;
    // These are static because the callback captures nothing and is registered with null user
    // data, so it has nowhere else to write.
    static std::string s_wparam;
    TKPC_Register_CommMessage_Callback(
        [](int msgId, void* wparam, void*, void*) {
            s_msg = msgId;
            // The text is copied inside the callback, so the test does not depend on how long the
            // pointer stays good.
            s_wparam = static_cast<const char*>(wparam);
        },
        nullptr);
    library.postCommMessage(0, std::string("1"), std::nullopt);
    library.waitIdle();
    EXPECT_EQ(s_msg, 0);
    EXPECT_EQ(s_wparam, "1");
    // Also unregisters the callback, so later tests don't write into this test's statics.
    library.reset();
    EXPECT_FALSE(library.hasCommCallback());
}
