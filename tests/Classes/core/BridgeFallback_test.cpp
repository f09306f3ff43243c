// Every device and payment bridge call when its Java method is missing: the fallback result and the log line.
#include "core/ChargeHelperAndroid.h"
#include "core/NbmPhoneToolsUtil.h"
#include "core/NbxPhoneUtils.h"
#include "core/NbxZxing.h"

#include "engine/base/Director.h"
#include "host/DesktopHost.h"
#include "host/JavaBridge.h"
#include "host/JavaMethods.h"
#include "host/MainThreadQueue.h"
#include "host/PaymentLibrary.h"
#include "host/QrScanner.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "support/LogCapture.h"

namespace {

// One row of the table both tests run. The first test compares the result and the log with
// `expected` and `line`; the second only calls `run` and ignores both.
struct FallbackCase {
    // Names the row in a failure message and takes no part in the comparison.
    const char* call;
    // Runs the wrapper; returns its result as text ("" for void), with any text it wrote after a '|'.
    std::function<std::string()> run;
    std::string expected;
    const char* line;  // null: no line at all
};

// Wraps a getter that writes into a buffer and has no result of its own. The buffer starts as 15
// 'x' and a terminator: a getter that writes "ab" gives "|ab", one that writes nothing gives
// kUntouched. The getter is captured by value, since the returned function outlives this call.
template <typename Getter> std::function<std::string()> textCall(Getter getter)
{
    return [getter] {
        char buffer[16];
        std::memset(buffer, 'x', sizeof buffer);
        // Set before the getter runs, so a buffer left alone can still be read as a string.
        buffer[sizeof buffer - 1] = '\0';
        getter(buffer, static_cast<int>(sizeof buffer));
        return std::string("|") + buffer;
    };
}

// Fifteen 'x' after the bar, one less than the 16-byte buffer in textCall; the two must change
// together.
const std::string kUntouched = "|xxxxxxxxxxxxxxx";

// A scan receiver that keeps nothing, so an answer from the desktop's scanner touches no test
// state.
void noZxing(int, const char*, void*, void*) {}

// The lines are compared whole with what the wrappers log, so spellings such as "mothod" and the
// double space in the getGPSEnabled line belong to the expectation. Correcting one here alone
// makes its row fail.
std::vector<FallbackCase> cases()
{
    // In the rows for void calls the comma operator runs the call first and then yields an empty
    // string as the row's result.
    return {
        {"getImsi", textCall(NbxPhoneUtils::getImsi), kUntouched, "I/Nbx: getImsi mothod not found!"},
        {"getImei", textCall(NbxPhoneUtils::getImei), kUntouched, "I/Nbx: getImei mothod not found!"},
        {"getIccid", textCall(NbxPhoneUtils::getIccid), kUntouched, "I/Nbx: getIccid mothod not found!"},
        {"getMacAddress", textCall(NbxPhoneUtils::getMacAddress), kUntouched, "I/Nbx: getMacAddress mothod not found!"},
        {"getChannel", textCall(NbxPhoneUtils::getChannel), kUntouched, "I/Nbx: getChannel mothod not found!"},
        {"getOtherChannel", textCall(NbxPhoneUtils::getOtherChannel), kUntouched,
         "I/Nbx: getOtherChannel mothod not found!"},
        {"getApkKey", textCall(NbxPhoneUtils::getApkKey), kUntouched, "I/Nbx: getApkKey mothod not found!"},
        {"getSDPath", textCall(NbxPhoneUtils::getSDPath), kUntouched, "I/Nbx: getSDpath mothod not found!"},
        {"getSDCardPath", textCall(NbxPhoneUtils::getSDCardPath), kUntouched, "I/Nbx: getSDCardpath mothod not found!"},
        {"getPublisher", textCall(NbxPhoneUtils::getPublisher), kUntouched,
         "I/Nbx: getChagetPublishernnel mothod not found!"},
        {"getClipboard",
         [] {
             // The preset text and the returned flag are checked together: "false|keep" means the
             // call reported failure and also left the caller's buffer as it was.
             char buffer[16] = "keep";
             bool copied = NbxPhoneUtils::getClipboard(buffer, sizeof buffer);
             return std::string(copied ? "true|" : "false|") + buffer;
         },
         "false|keep", "I/Nbx: getClipboard mothod not found!"},
        {"isNetWorkVaild", [] { return std::string(NbxPhoneUtils::isNetWorkVaild() ? "true" : "false"); }, "false",
         "I/Nbx: is_NetWork_Available mothod not found!"},
        {"getAppId", [] { return std::to_string(NbxPhoneUtils::getAppId()); }, "1001",
         "I/Nbx: getAppId mothod not found!"},
        {"getApkVersion", [] { return std::to_string(NbxPhoneUtils::getApkVersion()); }, "1001",
         "I/Nbx: getApkVersion mothod not found!"},
        {"getSdkIndex", [] { return std::to_string(NbxPhoneUtils::getSdkIndex()); }, "1", nullptr},
        {"getTimeZoneRawOffset", [] { return std::to_string(NbxPhoneUtils::getTimeZoneRawOffset()); }, "0",
         "I/Nbx: getTimeZoneRawOffset mothod not found!"},
        {"installApk", [] { return NbxPhoneUtils::installApk(), std::string(); }, "",
         "I/Nbx: installApk mothod not found!"},
        {"DeleteFolder", [] { return NbxPhoneUtils::DeleteFolder(), std::string(); }, "", nullptr},
        {"downloadFile", [] { return std::string(NbxPhoneUtils::downloadFile("http://x/a.apk") ? "true" : "false"); },
         "false", "I/Nbx: downloadFile mothod not found!"},
        {"sendMessage", [] { return NbxPhoneUtils::sendMessage("a", "b"), std::string(); }, "",
         "I/Nbx: sendMessage mothod not found!"},
        {"openUrl", [] { return NbxPhoneUtils::openUrl("http://x/"), std::string(); }, "",
         "I/Nbx: openUrl mothod not found!"},
        {"saveUserNameToSDK", [] { return NbxPhoneUtils::saveUserNameToSDK("name"), std::string(); }, "",
         "I/Nbx: saveUserNameToSDK mothod not found!"},
        {"getGPSEnabled", [] { return std::to_string(NbmPhoneToolsUtil::getGPSEnabled()); }, "0",
         "I/NbmCharge: getGPSEnabled  mothod not found"},
        {"getLoctionByGPS", textCall(NbmPhoneToolsUtil::getLoctionByGPS), kUntouched,
         "I/NbmCharge: getLoctionByGPS mothod not found!"},
        {"vibratorOpen", [] { return std::string(NbmPhoneToolsUtil::vibratorOpen() ? "true" : "false"); }, "false",
         nullptr},
        {"vibratorCancel", [] { return NbmPhoneToolsUtil::vibratorCancel(), std::string(); }, "", nullptr},
        {"getPhoneLocale", textCall(NbmPhoneToolsUtil::getPhoneLocale), kUntouched,
         "I/NbmCharge: getPhoneLocale mothod not found!"},
        {"openZxing", [] { return NbxZxing::getInst()->openZxing(noZxing, nullptr), std::string(); }, "",
         "I/NbmCharge: openZxing mothod not found!"},
        {"getString", textCall([](char* out, int len) { ChargeHelperAndroid::getString("name", out, len); }),
         kUntouched, "getString mothod not found!"},
        {"needLogin3rdAccont",
         [] {
             // Only the flag is compared. The query reads its class and method names through
             // getString, which is why the expected line names getString and not this call.
             char cls[8] = {}, method[8] = {};
             return std::string(ChargeHelperAndroid::needLogin3rdAccont(cls, 8, method, 8) ? "true" : "false");
         },
         "false", "getString mothod not found!"},
        {"restartApp", [] { return ChargeHelperAndroid::restartApp(), std::string(); }, "",
         "restartApp mothod not found!"},
        {"login3rdAccount",
         [] { return std::string(ChargeHelperAndroid::login3rdAccount("a/B", "m", nullptr, nullptr) ? "t" : "f"); },
         "f", nullptr},
        {"loginWeChat", [] { return ChargeHelperAndroid::loginWeChat(nullptr, nullptr), std::string(); }, "", nullptr},
    };
}

}  // namespace

TEST(BridgeFallback, EachMissingMethodGivesItsFallbackAndLine)
{
    // With no method registered, every wrapper in the table has to take its fallback path.
    host::JavaBridge::shared().clear();
    for (const FallbackCase& c : cases()) {
        SCOPED_TRACE(c.call);
        // A new capture for each row keeps the lines of one call from being counted for the next.
        testsupport::LogCapture capture;
        EXPECT_EQ(c.run(), c.expected);
        auto lines = capture.lines();
        if (c.line) {
            // Guards the index below. A failed ASSERT leaves the whole test, so later rows are
            // then not run.
            ASSERT_GE(lines.size(), 1u);
            EXPECT_EQ(lines[0], c.line);
            // The two resource reads of a query each log once.
            for (const auto& line : lines) EXPECT_EQ(line, c.line);
        } else {
            // The streamed lines[0] is evaluated only when the expectation fails, which means
            // there is at least one line to show.
            EXPECT_TRUE(lines.empty()) << lines[0];
        }
    }
    // The rows above may have created these singletons; removing them lets the next test begin
    // without their state.
    NbxZxing::removeSelf();
    ChargeHelperAndroid::removeSelf();
}

TEST(BridgeFallback, TheDesktopHostAnswersEveryCallOfTheBridges)
{
    host::JavaBridge::shared().clear();
    {
        host::DesktopHost desktop;
        // Set before install and before any call, so no answer of the desktop is held back for a
        // delay.
        desktop.settings().set("answer_delay_ms", "0");
        desktop.install();
        testsupport::LogCapture capture;
        // The results are dropped on purpose: the desktop's answers may differ from the fallbacks,
        // and only the absence of "not found" lines matters here.
        for (const FallbackCase& c : cases()) c.run();
        EXPECT_EQ(capture.count("not found"), 0);
        for (const auto& line : capture.lines()) EXPECT_EQ(line.find("not found"), std::string::npos) << line;
        // These two calls answer later through a callback and return nothing, so the host's own
        // count shows that they arrived.
        EXPECT_EQ(desktop.count("startZxing"), 1);
        EXPECT_EQ(desktop.count("WeChatLogin"), 1);
        // Both waits stand inside the block, so work started by the calls ends while `desktop`
        // still exists.
        host::PaymentLibrary::shared().waitIdle();
        host::QrScanner::shared().waitIdle();
    }
    engine::Director::destroyInstance();
    host::PaymentLibrary::shared().reset();
    host::QrScanner::shared().reset();
    // Cleared after both libraries are reset, so answers they had posted don't run in a later
    // test.
    host::MainThreadQueue::shared().clear();
    NbxZxing::removeSelf();
    ChargeHelperAndroid::removeSelf();
    host::JavaBridge::shared().clear();
}
