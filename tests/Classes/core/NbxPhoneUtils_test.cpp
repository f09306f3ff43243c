/*
 * Checks how NbxPhoneUtils turns Java answers into C++ numbers and bounded text, and how its
 * arguments cross to Java. Stub methods registered on the shared JavaBridge take the place of the
 * phone's Java class. Since that bridge is shared by the whole process, the tests clear it before
 * and after use.
 */
#include "core/NbxPhoneUtils.h"

#include "host/JavaBridge.h"
#include "host/JavaMethods.h"

#include <gtest/gtest.h>

#include <cstring>

using host::JavaValue;

namespace {

// The lambda keeps its own copy of the value, so the answer outlives the caller's. Registering a
// name again replaces its earlier answer, which the clipboard checks rely on.
void answer(const char* name, JavaValue value)
{
    host::JavaBridge::shared().setMethod(host::kClassNbxHelper, name, host::kSigString,
                                         [value](const std::vector<JavaValue>&) { return value; });
}

}  // namespace

TEST(NbxPhoneUtils, NumbersFromJavaTextAndTheirFallbacks)
{
    // Leading digits are taken and the rest ignored, so "42x" gives 42 and "abc" gives 0. A number
    // too large for an int stops at 2147483647. Only a null answer selects the defaults, 1001 for
    // the application values and 1 for the SDK index; an empty text gives 0.
    struct Case {
        JavaValue answer;
        int appId;  // getAppId and getApkVersion share these
        int sdkIndex;
    } cases[] = {
        {JavaValue::string("1203"), 1203, 1203}, {JavaValue::nullString(), 1001, 1},
        {JavaValue::string("abc"), 0, 0},        {JavaValue::string("42x"), 42, 42},
        {JavaValue::string(""), 0, 0},           {JavaValue::string("99999999999"), 2147483647, 2147483647},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer.asString());
        host::JavaBridge::shared().clear();
        answer("getAppId", c.answer);
        answer("getApkVersion", c.answer);
        answer("getSdkIndex", c.answer);
        EXPECT_EQ(NbxPhoneUtils::getAppId(), c.appId);
        EXPECT_EQ(NbxPhoneUtils::getApkVersion(), c.appId);
        EXPECT_EQ(NbxPhoneUtils::getSdkIndex(), c.sdkIndex);
    }
    host::JavaBridge::shared().clear();
}

TEST(NbxPhoneUtils, TextCopiesAreBoundedAndAlwaysTerminated)
{
    host::JavaBridge::shared().clear();
    answer("getChannel", JavaValue::string("abcdefgh"));
    struct Case {
        // The length includes the terminator: 9 just holds the eight letters, 8 cuts them to
        // "abcdefg", and 1 leaves room for the terminator alone.
        int len;
        const char* expected;
    } cases[] = {{16, "abcdefgh"}, {9, "abcdefgh"}, {8, "abcdefg"}, {1, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.len);
        char buffer[32];
        // The filler makes any write beyond the given length visible.
        std::memset(buffer, '#', sizeof buffer);
        NbxPhoneUtils::getChannel(buffer, c.len);
        EXPECT_STREQ(buffer, c.expected);
        // Nothing written past the given length.
        for (int i = c.len; i < 32; ++i) ASSERT_EQ(buffer[i], '#') << i;
    }
    char untouched[4] = "abc";
    // With length 0 there is no room even for a terminator, so the buffer must stay as it was.
    NbxPhoneUtils::getChannel(untouched, 0);
    EXPECT_STREQ(untouched, "abc");

    // A null answer copies nothing and the clipboard says so.
    answer("getClipboard", JavaValue::nullString());
    char clip[8] = "old";
    EXPECT_FALSE(NbxPhoneUtils::getClipboard(clip, sizeof clip));
    EXPECT_STREQ(clip, "old");
    answer("getClipboard", JavaValue::string("pasted"));
    EXPECT_TRUE(NbxPhoneUtils::getClipboard(clip, sizeof clip));
    EXPECT_STREQ(clip, "pasted");
    host::JavaBridge::shared().clear();
}

TEST(NbxPhoneUtils, ArgumentsReachTheJavaSide)
{
    host::JavaBridge::shared().clear();
    // The stub writes to this local by reference, which is one reason to clear the bridge at the
    // end.
    std::vector<JavaValue> seen;
    host::JavaBridge::shared().setMethod(host::kClassNbxHelper, "sendMessage", host::kSigVoidStringString,
                                         [&seen](const std::vector<JavaValue>& args) {
                                             seen = args;
                                             return JavaValue();
                                         });
    host::JavaBridge::shared().setMethod(host::kClassNbxHelper, "downloadFile", host::kSigVoidString,
                                         [](const std::vector<JavaValue>&) { return JavaValue(); });
    NbxPhoneUtils::sendMessage("to", nullptr);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], JavaValue::string("to"));
    // A null C string must arrive as a Java null and not as an empty string.
    EXPECT_EQ(seen[1], JavaValue::nullString());
    EXPECT_TRUE(NbxPhoneUtils::downloadFile("http://127.0.0.1/a.apk"));
    host::JavaBridge::shared().clear();
}
