/*
 * Checks the method table of JavaBridge: registering by class, name and signature, looking up,
 * calling, replacing and removing. The signature is the contract throughout, as it decides whether
 * a method is accepted, how many arguments a call needs and which type comes back. The rest covers
 * thread attachment and calls made into the bridge from inside a running method. Apart from the
 * environment lookup, which is static, each test uses a bridge of its own.
 */
#include "host/JavaBridge.h"

#include <gtest/gtest.h>

#include <thread>

#include "support/LogCapture.h"

using host::JavaBridge;
using host::JavaMethod;
using host::JavaValue;

TEST(JavaBridge, SignatureParameterCounts)
{
    // A count of -1 marks a malformed signature. In "(I[BLjava/lang/Object;J)[I" the parameters
    // are I, [B, Ljava/lang/Object; and J, so 4: an array counts once with its element type, and a
    // class name runs to its semicolon. "(L;)V" fails for its empty class name, "(I)" for its
    // missing return type and "()VV" for having two.
    struct Case {
        const char* signature;
        int count;
    } cases[] = {
        {"()V", 0},
        {"()Z", 0},
        {"()I", 0},
        {"()Ljava/lang/String;", 0},
        {"(Ljava/lang/String;)V", 1},
        {"(Ljava/lang/String;Ljava/lang/String;)V", 2},
        {"(Ljava/lang/String;)Ljava/lang/String;", 1},
        {"(I[BLjava/lang/Object;J)[I", 4},
        {"", -1},
        {"()", -1},
        {"V", -1},
        {"(I", -1},
        {"(L;)V", -1},
        {"(Ljava/lang/String)V", -1},
        {"(Q)V", -1},
        {"()VV", -1},
        {"(I)", -1},
    };
    for (const Case& c : cases) EXPECT_EQ(JavaBridge::parameterCount(c.signature), c.count) << c.signature;
}

TEST(JavaBridge, LookUpReplaceAndRemove)
{
    JavaBridge bridge;
    JavaMethod method;
    EXPECT_FALSE(bridge.getStaticMethodInfo(method, "a/B", "m", "()I"));
    // A null class name is a failed look-up, not a crash.
    EXPECT_FALSE(bridge.getStaticMethodInfo(method, nullptr, "m", "()I"));
    // Failed look-ups leave the method object unusable, which valid() reports.
    EXPECT_FALSE(method.valid());

    ASSERT_TRUE(
        bridge.setMethod("a/B", "m", "()I", [](const std::vector<JavaValue>&) { return JavaValue::integer(1); }));
    // Same name, other signature: a different method.
    EXPECT_FALSE(bridge.getStaticMethodInfo(method, "a/B", "m", "()Z"));
    ASSERT_TRUE(bridge.getStaticMethodInfo(method, "a/B", "m", "()I"));
    EXPECT_EQ(method.call().asInteger(), 1);

    bridge.setMethod("a/B", "m", "()I", [](const std::vector<JavaValue>&) { return JavaValue::integer(2); });
    // A method already looked up keeps its answer; a new look-up sees the replacement.
    EXPECT_EQ(method.call().asInteger(), 1);
    JavaMethod again;
    ASSERT_TRUE(bridge.getStaticMethodInfo(again, "a/B", "m", "()I"));
    EXPECT_EQ(again.call().asInteger(), 2);

    EXPECT_TRUE(bridge.removeMethod("a/B", "m", "()I"));
    // The result tells whether something was removed, so a second removal gives false.
    EXPECT_FALSE(bridge.removeMethod("a/B", "m", "()I"));
    EXPECT_FALSE(bridge.hasMethod("a/B", "m", "()I"));

    testsupport::LogCapture capture;
    // The signature never closes its parameter list, so the method is refused at registration
    // instead of failing later at a call.
    EXPECT_FALSE(bridge.setMethod("a/B", "bad", "(I", [](const std::vector<JavaValue>&) { return JavaValue(); }));
    EXPECT_EQ(capture.count("refused method a/B.bad(I"), 1);
}

TEST(JavaBridge, ResultsFitTheSignatureAndArgumentsAreChecked)
{
    JavaBridge bridge;
    // A careless answer of the wrong kind still gives the caller the type its signature promises.
    auto wrong = [](const std::vector<JavaValue>&) { return JavaValue::integer(7); };
    bridge.setMethod("a/B", "s", "()Ljava/lang/String;", wrong);
    bridge.setMethod("a/B", "z", "()Z", [](const std::vector<JavaValue>&) { return JavaValue::boolean(true); });
    bridge.setMethod("a/B", "v", "()V", wrong);
    // Counts real runs of the body, to show below that a refused call does not reach it.
    int calls = 0;
    bridge.setMethod("a/B", "one", "(Ljava/lang/String;)I", [&calls](const std::vector<JavaValue>& args) {
        ++calls;
        return JavaValue::integer(static_cast<int>(args[0].asString().size()));
    });

    JavaMethod m;
    ASSERT_TRUE(bridge.getStaticMethodInfo(m, "a/B", "s", "()Ljava/lang/String;"));
    // The integer 7 does not fit a String signature, so the caller gets a null string.
    EXPECT_EQ(m.call(), JavaValue::nullString());
    ASSERT_TRUE(bridge.getStaticMethodInfo(m, "a/B", "z", "()Z"));
    EXPECT_TRUE(m.call().asBoolean());
    ASSERT_TRUE(bridge.getStaticMethodInfo(m, "a/B", "v", "()V"));
    EXPECT_TRUE(m.call().isVoid());

    ASSERT_TRUE(bridge.getStaticMethodInfo(m, "a/B", "one", "(Ljava/lang/String;)I"));
    EXPECT_EQ(m.call({JavaValue::string("four")}).asInteger(), 4);
    testsupport::LogCapture capture;
    // The call lacks its one argument, so the bridge answers the zero value of the return type
    // without running the body, where args[0] would be out of range.
    EXPECT_EQ(m.call(), JavaValue::integer(0));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(capture.count("called with 0 arguments"), 1);
}

TEST(JavaBridge, EnvironmentBelongsToAttachedThreadsOnly)
{
    host::ScopedJavaThread attach;
    host::JavaEnv* mine = JavaBridge::getEnv(host::kJniVersion1_4);
    ASSERT_NE(mine, nullptr);
    // Another version number is refused even though this thread is attached.
    EXPECT_EQ(JavaBridge::getEnv(0x00010006), nullptr);

    // Starts as a non-null value, so the null seen later must have come from the other thread's
    // look-up.
    host::JavaEnv* other = mine;
    host::JavaEnv* otherAttached = nullptr;
    std::thread([&] {
        other = JavaBridge::getEnv(host::kJniVersion1_4);
        host::ScopedJavaThread attachToo;
        otherAttached = JavaBridge::getEnv(host::kJniVersion1_4);
    }).join();
    EXPECT_EQ(other, nullptr);
    EXPECT_NE(otherAttached, nullptr);
    EXPECT_NE(otherAttached, mine);
}

TEST(JavaBridge, AMethodMayCallTheBridgeItself)
{
    JavaBridge bridge;
    bridge.setMethod("a/B", "inner", "()I", [](const std::vector<JavaValue>&) { return JavaValue::integer(3); });
    bridge.setMethod("a/B", "outer", "()I", [&bridge](const std::vector<JavaValue>&) {
        JavaMethod inner;
        bridge.getStaticMethodInfo(inner, "a/B", "inner", "()I");
        // The method removes itself while it is running. The function must survive that until it
        // returns, and neither the look-up nor the removal may block on the call in progress. The
        // answer is 3 + 1 = 4.
        bridge.removeMethod("a/B", "outer", "()I");
        return JavaValue::integer(inner.call().asInteger() + 1);
    });
    JavaMethod outer;
    ASSERT_TRUE(bridge.getStaticMethodInfo(outer, "a/B", "outer", "()I"));
    EXPECT_EQ(outer.call().asInteger(), 4);
    EXPECT_FALSE(bridge.hasMethod("a/B", "outer", "()I"));
}
