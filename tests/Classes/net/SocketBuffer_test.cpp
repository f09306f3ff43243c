/*
 * Checks two building blocks of the socket transport: the growable byte buffer, and the mutex that
 * reports misuse by exception. The buffer is tested first by itself, with bytes appended and
 * erased in memory, then against a connected socket pair where one buffer writes what the other
 * reads. Each test continues on the same objects, so a later expectation depends on the steps
 * before it.
 */
#include "net/SocketBuffer.h"

#include "net/MutualExclusion.h"
#include "net/ThreadException.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/socket.h>
#include <unistd.h>

namespace {

std::string contents(const SocketBuffer& b)
{
    // The explicit length keeps zero bytes; building from the pointer alone would stop at the
    // first one.
    return std::string(b.data(), static_cast<size_t>(b.length()));
}

}  // namespace

TEST(SocketBuffer, AppendGrowsToTwiceTheNeedAndEraseDropsFromTheFront)
{
    SocketBuffer b(8);
    EXPECT_TRUE(b.append("abcdef", 6));
    EXPECT_EQ(b.capacity(), 8);
    EXPECT_TRUE(b.append("ghij", 4));
    EXPECT_EQ(b.capacity(), 20);  // 2 x (6 + 4)
    EXPECT_TRUE(b.appendZero(2));
    EXPECT_EQ(contents(b), std::string("abcdefghij\0\0", 12));

    b.erase(0, 3);
    EXPECT_EQ(contents(b), std::string("defghij\0\0", 9));
    // Three bytes from offset 2 go: "defghij" loses "fgh" and leaves "deij".
    b.erase(2, 3);  // from the middle
    EXPECT_EQ(contents(b), std::string("deij\0\0", 6));
    // Room freed at the front is reused before growing.
    EXPECT_TRUE(b.append("0123456789abcd", 14));
    // 6 bytes held plus 14 new ones fill the 20 exactly, so no growth is due.
    EXPECT_EQ(b.capacity(), 20);
    EXPECT_EQ(contents(b), std::string("deij\0\0", 6) + "0123456789abcd");
    b.erase(0, 100);  // beyond the length: everything
    EXPECT_EQ(b.length(), 0);

    EXPECT_FALSE(b.append(nullptr, 3));
    EXPECT_FALSE(b.append("x", -1));
    EXPECT_FALSE(b.appendZero(-5));
    EXPECT_EQ(b.length(), 0);
}

TEST(SocketBuffer, ReadTakesWhatIsWaitingUpToTheLimitAndWriteDropsWhatWasSent)
{
    int fds[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
    SocketBuffer out(4), in(4);
    ASSERT_TRUE(out.append("0123456789", 10));
    EXPECT_EQ(out.write(fds[0]), 10);
    EXPECT_EQ(out.length(), 0);

    EXPECT_EQ(in.read(fds[1], 6), 6);
    // Only 4 of the 10 bytes are left; a read returns what is there instead of waiting for 100.
    EXPECT_EQ(in.read(fds[1], 100), 4);
    EXPECT_EQ(contents(in), "0123456789");
    EXPECT_EQ(in.read(fds[1], 0), -1);  // no room: nothing read

    ::close(fds[0]);
    EXPECT_EQ(in.read(fds[1], 100), 0);  // peer closed
    ::close(fds[1]);
}

TEST(MutualExclusion, ErrorCheckingMutexReportsMisuseWithItsMessage)
{
    MutualExclusion m(MutualExclusion::ERROR_CHECKING);
    try {
        m.Unlock();
        FAIL() << "unlocking a mutex not held must throw";
    } catch (const ThreadException& e) {
        EXPECT_EQ(e.getCode(), ThreadException::MUTEX_NOT_OWNED);
        EXPECT_STREQ(e.what(), "Error Checking MutEx - Calling Thread does not own this MutEx to Unlock it\n");
    }
    m.Lock();
    try {
        m.Lock();
        FAIL() << "locking twice must throw";
    } catch (const ThreadException& e) {
        EXPECT_EQ(e.getCode(), ThreadException::MUTEX_ALREADY_LOCKED);
        EXPECT_STREQ(e.what(), "Error Checking MutEx - Calling Thread has already locked this MutEx\n");
    }
    m.Unlock();

    MutualExclusion plain;
    EXPECT_TRUE(plain.TryLock());
    // TryLock reports a held mutex by returning false, even to the thread that holds it, and
    // doesn't throw.
    EXPECT_FALSE(plain.TryLock());
    plain.Unlock();
    EXPECT_STREQ(ThreadException(42).what(), "An unknown error occured\n");
}
