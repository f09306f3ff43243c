/*
 * Checks the way of a QR scan from openZxing() to the registered callback. The scanner answers on
 * its own thread, the answer waits in MainThreadQueue, and running a frame delivers it on the main
 * thread. The callback stores what it got in g_scan, where the tests read it. The scanner, queue,
 * bridge and NbxZxing are shared objects, so the fixture resets them around each test.
 */
#include "core/NbxZxing.h"

#include "engine/base/Director.h"
#include "host/DesktopHost.h"
#include "host/JavaBridge.h"
#include "host/MainThreadQueue.h"
#include "host/QrScanner.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "support/LogCapture.h"

namespace {

// A result of -100 means the callback has not run, since no row expects that value from a real
// call.
struct Scan {
    int calls = 0;
    int result = -100;
    std::string text;
    void* self = nullptr;
    std::thread::id thread;
};
Scan g_scan;

void onScan(int result, const char* text, void* self, void*)
{
    ++g_scan.calls;
    g_scan.result = result;
    // Null is recorded as a visible word, because building a std::string from a null pointer is
    // undefined.
    g_scan.text = text ? text : "(null)";
    g_scan.self = self;
    g_scan.thread = std::this_thread::get_id();
}

class NbxZxingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        host::JavaBridge::shared().clear();
        host::QrScanner::shared().reset();
        host::MainThreadQueue::shared().clear();
        NbxZxing::removeSelf();
        g_scan = Scan();
    }
    void TearDown() override
    {
        engine::Director::destroyInstance();
        host::QrScanner::shared().reset();
        NbxZxing::removeSelf();
        host::MainThreadQueue::shared().clear();
        host::JavaBridge::shared().clear();
    }
};

}  // namespace

TEST_F(NbxZxingTest, ScannedTextReachesTheCallbackOnTheMainThreadNextFrame)
{
    host::DesktopHost desktop;
    desktop.settings().set("qr_scan_result", "1");
    desktop.settings().set("qr_scan_text", "https://example.invalid/invite?id=5");
    desktop.settings().set("answer_delay_ms", "0");
    desktop.install();

    int page = 0;
    NbxZxing::getInst()->openZxing(onScan, &page);
    EXPECT_EQ(desktop.count("startZxing"), 1);
    // Without this wait the scanner thread might not have queued its answer when the pending count
    // is checked.
    host::QrScanner::shared().waitIdle();
    EXPECT_NE(host::QrScanner::shared().threadId(), std::this_thread::get_id());
    // The answer is ready but must not have been delivered yet; the step below runs the queued
    // call.
    EXPECT_EQ(g_scan.calls, 0);
    ASSERT_EQ(host::MainThreadQueue::shared().pending(), 1u);
    engine::Director::getInstance()->step(1.0f / 60);
    EXPECT_EQ(g_scan.calls, 1);
    EXPECT_EQ(g_scan.result, 1);
    EXPECT_EQ(g_scan.text, "https://example.invalid/invite?id=5");
    EXPECT_EQ(g_scan.self, &page);
    EXPECT_EQ(g_scan.thread, std::this_thread::get_id());
}

TEST_F(NbxZxingTest, AnswerRules)
{
    // Only message 1 with a non-null self reaches the callback. The text in wparam becomes the
    // result, so "3" gives 3, while a null wparam counts as 1.
    struct Case {
        int msgId;
        const char* wparam;
        bool withSelf;
        int calls;
        int result;
    } cases[] = {
        {1, "0", true, 1, 0},    {1, nullptr, true, 1, 1}, {1, "3", true, 1, 3},
        {2, "1", true, 0, -100}, {1, "1", false, 0, -100},
    };
    NbxZxing::getInst()->openZxing(onScan, nullptr);  // no scanner on the Java side: the callback is kept all the same
    int self = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.msgId);
        // Starting from a fresh record gives the ignored rows their expected 0 calls and -100.
        g_scan = Scan();
        testsupport::LogCapture capture;
        NbxZxing::getInst()->commMsgCallback(c.msgId, const_cast<char*>(c.wparam), const_cast<char*>("t"),
                                             c.withSelf ? &self : nullptr, nullptr);
        host::MainThreadQueue::shared().drain();
        EXPECT_EQ(g_scan.calls, c.calls);
        EXPECT_EQ(g_scan.result, c.result);
        // The message is logged even when it is then ignored.
        EXPECT_EQ(capture.count("I/NbmCharge: commMsgCallback  msgID:" + std::to_string(c.msgId)), 1);
    }
}
