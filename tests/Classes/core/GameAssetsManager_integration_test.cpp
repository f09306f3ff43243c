// Downloads against nginx on loopback (HTTP, HTTPS with a test CA) and against a scripted
// peer for the faults: resume, refusals, stalls, cancellation.
#include "GameAssetsFixture.h"

#include "support/HttpFaultPeer.h"
#include "support/NginxCerts.h"
#include "support/NginxServer.h"
#include "support/ZipMaker.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using testsupport::HttpFaultPeer;
using testsupport::HttpFaultReply;

// Keeps the bytes of both packages in memory, so tests can compare what arrived with what was
// served and announce the exact size. The storage folder of the base fixture is separate from the
// served one, so a file found there was written by the test or the downloader.
class GameAssetsDownloadTest : public GameAssetsTest {
protected:
    // A served folder with a resource package "res_3.zip" and a binary "game.apk".
    void SetUp() override
    {
        {
            // The inner scope ends the writer's life before the archive is read back below.
            testsupport::ZipMaker zip(m_served.file("res_3.zip"));
            zip.addFolder("pics");
            zip.addFile("pics/a.png", packageBytes(300000));
            zip.addFile("text.txt", "hello");
        }
        zipBytes = readFile(m_served.file("res_3.zip"));
        apkBytes = packageBytes(250000);
        // A failed assertion in SetUp makes gtest skip the test body, so no test runs against a
        // half-filled folder.
        ASSERT_TRUE(writeFile(m_served.file("game.apk"), apkBytes));
    }

    testsupport::TempDir m_served;
    testsupport::TempDir m_work;
    std::string zipBytes;
    std::string apkBytes;
};

// The full path of a resource package: download, the "unzip" notice, unpacking, "success". The
// package itself is gone afterwards and just its contents remain.
TEST_F(GameAssetsDownloadTest, DownloadsAndUnpacksAResourcePackageOverHttp)
{
    testsupport::NginxServer nginx(m_served.path(), m_work.path());
    ASSERT_TRUE(nginx.ok());
    auto manager = makeManager(nginx.httpUrl("res_3.zip"), "res_3.zip", static_cast<int>(zipBytes.size()));
    manager->update();
    ASSERT_TRUE(runFrames(*manager));
    EXPECT_EQ(delegate.events, (std::vector<std::string>{"unzip", "success"}));
    EXPECT_EQ(readFile(storage() + "pics/a.png"), packageBytes(300000));
    EXPECT_EQ(readFile(storage() + "text.txt"), "hello");
    EXPECT_FALSE(fileExists(storage() + "res_3.zip"));
    // Byte counts, rising, one per whole percent at most, ending at the package size.
    ASSERT_FALSE(delegate.progress.empty());
    // Whole percents from 0 to 100 allow 101 different values.
    EXPECT_LE(delegate.progress.size(), 101u);
    for (size_t i = 1; i < delegate.progress.size(); ++i) EXPECT_GT(delegate.progress[i], delegate.progress[i - 1]);
    EXPECT_EQ(delegate.progress.back(), static_cast<int>(zipBytes.size()));
    EXPECT_EQ(manager->getCurPercent(), 100);
    EXPECT_EQ(logs.count("succeed downloading package"), 1);
}

// The archive only unpacks to the right bytes if the remainder was appended exactly at offset
// 100000. The first progress value counts the local part too, and the log line confirms the size
// that was found.
TEST_F(GameAssetsDownloadTest, ResumesFromTheLocalFileWithNginx)
{
    testsupport::NginxServer nginx(m_served.path(), m_work.path());
    ASSERT_TRUE(nginx.ok());
    const size_t have = 100000;
    ASSERT_TRUE(writeFile(storage() + "res_3.zip", zipBytes.substr(0, have)));
    auto manager = makeManager(nginx.httpUrl("res_3.zip"), "res_3.zip", static_cast<int>(zipBytes.size()));
    manager->update();
    ASSERT_TRUE(runFrames(*manager));
    EXPECT_EQ(delegate.events, (std::vector<std::string>{"unzip", "success"}));
    EXPECT_EQ(readFile(storage() + "pics/a.png"), packageBytes(300000));
    ASSERT_FALSE(delegate.progress.empty());
    EXPECT_GE(delegate.progress.front(), static_cast<int>(have));
    EXPECT_EQ(logs.count("downLoad -- locate file = " + storage() + "res_3.zip, 100000"), 1);
}

TEST_F(GameAssetsDownloadTest, SendsTheRangeAndCountsProgressFromTheLocalSize)
{
    const std::string package = packageBytes(1000);
    // The scripted reply carries bytes 400 to 999 of 1000, matching the 400 bytes put in storage
    // below.
    HttpFaultPeer peer({HttpFaultReply::partial(package.substr(400), 400, 1000)});
    ASSERT_TRUE(peer.ok());
    ASSERT_TRUE(writeFile(storage() + "game.apk", package.substr(0, 400)));
    auto manager = makeManager(peer.url("game.apk"), "game.apk", 1000);
    manager->update();
    ASSERT_TRUE(runFrames(*manager));
    EXPECT_EQ(delegate.events, (std::vector<std::string>{"unzip", "success"}));
    ASSERT_EQ(peer.requests().size(), 1u);
    // The leading CR LF pins the match to the start of a header line. The range is open-ended:
    // everything from byte 400 on.
    EXPECT_NE(peer.requests()[0].find("\r\nRange: bytes=400-"), std::string::npos);
    EXPECT_NE(peer.requests()[0].find("\r\nAccept-Language: zh-CN"), std::string::npos);
    ASSERT_FALSE(delegate.progress.empty());
    EXPECT_GE(delegate.progress.front(), 400);
    EXPECT_EQ(delegate.progress.back(), 1000);
    EXPECT_EQ(readFile(storage() + "game.apk"), package);
}

// A local file of the announced size counts as downloaded. The peer would answer 500, so a request
// made by mistake would turn the run into an error. Both closing notices still come, but no
// progress, as nothing was transferred.
TEST_F(GameAssetsDownloadTest, ACompleteLocalFileSkipsTheTransfer)
{
    HttpFaultPeer peer({HttpFaultReply::make(500, "Server Error", "")});
    ASSERT_TRUE(peer.ok());
    ASSERT_TRUE(writeFile(storage() + "game.apk", apkBytes));
    auto manager = makeManager(peer.url("game.apk"), "game.apk", static_cast<int>(apkBytes.size()));
    manager->update();
    ASSERT_TRUE(runFrames(*manager));
    EXPECT_EQ(delegate.events, (std::vector<std::string>{"unzip", "success"}));
    EXPECT_TRUE(peer.requests().empty());
    EXPECT_TRUE(delegate.progress.empty());
}

// The query makes the address end in ".apk" while nginx still serves the zip, so the mode follows
// from the address and not from the content. The "unzip" notice is sent in this mode as well, and
// the package stays in storage under its file name.
TEST_F(GameAssetsDownloadTest, InstallerModeKeepsThePackageAndUnpacksNothing)
{
    testsupport::NginxServer nginx(m_served.path(), m_work.path());
    ASSERT_TRUE(nginx.ok());
    // An installer that happens to be a zip must still not be unpacked.
    auto manager = makeManager(nginx.httpUrl("res_3.zip?v=game.apk"), "game.apk", static_cast<int>(zipBytes.size()));
    manager->update();
    ASSERT_TRUE(runFrames(*manager));
    EXPECT_TRUE(manager->isApkMode());
    EXPECT_EQ(delegate.events, (std::vector<std::string>{"unzip", "success"}));
    EXPECT_EQ(readFile(storage() + "game.apk"), zipBytes);
    EXPECT_FALSE(fileExists(storage() + "text.txt"));
    EXPECT_EQ(logs.count("apkfileName = " + storage() + "game.apk"), 1);
}

TEST_F(GameAssetsDownloadTest, InstallerModeReportsAnErrorPageAsAnError)
{
    const std::string page = "<html><body>404 Not Found</body></html>";
    HttpFaultPeer peer({HttpFaultReply::make(404, "Not Found", page, "Content-Type: text/html\r\n")});
    ASSERT_TRUE(peer.ok());
    ASSERT_TRUE(writeFile(storage() + "game.apk", apkBytes.substr(0, 1000)));
    auto manager = makeManager(peer.url("game.apk"), "game.apk", static_cast<int>(apkBytes.size()));
    manager->update();
    ASSERT_TRUE(runFrames(*manager));
    // The number is the ErrorCode value as the recording delegate prints it.
    EXPECT_EQ(delegate.events, (std::vector<std::string>{"error 2"}));
    // The part already downloaded is kept for the next attempt; nothing of the page is added.
    EXPECT_EQ(readFile(storage() + "game.apk"), apkBytes.substr(0, 1000));
}

// The announced size is 1000 and each round starts with the first 400 bytes on disk. A part that
// can still be continued is kept, while a file that cannot lead to the package is deleted: after a
// 416, or when 1005 bytes come for 1000. A 200 reply starts the file over, so the short package
// leaves 900 bytes, not 1300.
TEST_F(GameAssetsDownloadTest, RefusesWhatIsNotThePackage)
{
    const std::string package = packageBytes(1000);
    struct Case {
        const char* what;
        HttpFaultReply reply;
        std::string expectedFile;  // the local file afterwards; "-" when deleted
    };
    const Case cases[] = {
        {"404 with an HTML body", HttpFaultReply::make(404, "Not Found", "<html>gone</html>"), package.substr(0, 400)},
        {"416", HttpFaultReply::make(416, "Range Not Satisfiable", ""), "-"},
        {"a resume at the wrong place", HttpFaultReply::partial(package.substr(300), 300, 1000),
         package.substr(0, 400)},
        {"a redirect loop's last word", HttpFaultReply::make(302, "Found", "", "Location: /nowhere\r\n"),
         package.substr(0, 400)},
        {"a longer package than announced", HttpFaultReply::make(200, "OK", package + "extra"), "-"},
        {"a shorter package than announced", HttpFaultReply::make(200, "OK", package.substr(0, 900)),
         package.substr(0, 900)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Reset in place, because each manager is given the address of this one object.
        delegate = RecordingDelegate();
        // Declared before the manager, so at the end of the round the downloader is destroyed
        // while its peer still exists.
        HttpFaultPeer peer({c.reply});
        ASSERT_TRUE(peer.ok());
        // Written anew each round, since the round before may have deleted or replaced it.
        ASSERT_TRUE(writeFile(storage() + "game.apk", package.substr(0, 400)));
        auto manager = makeManager(peer.url("game.apk"), "game.apk", 1000);
        manager->update();
        ASSERT_TRUE(runFrames(*manager));
        EXPECT_EQ(delegate.events, (std::vector<std::string>{"error 2"}));
        if (c.expectedFile == "-") {
            EXPECT_FALSE(fileExists(storage() + "game.apk"));
        } else {
            EXPECT_EQ(readFile(storage() + "game.apk"), c.expectedFile);
        }
    }
}

TEST_F(GameAssetsDownloadTest, ARefusalBeforeAnyByteLeavesNoEmptyPackageBehind)
{
    // Without a local file the attempt creates one; a refusal must not leave it empty on disk. A
    // part that did arrive is kept for the next attempt to resume (above).
    const HttpFaultReply replies[] = {
        HttpFaultReply::make(404, "Not Found", "<html>gone</html>"),
        HttpFaultReply::make(503, "Service Unavailable", ""),
        HttpFaultReply::make(200, "OK", ""),
    };
    // No local file is prepared here, so the check at the end of each round also makes sure that
    // the next one starts without one.
    for (const HttpFaultReply& reply : replies) {
        delegate = RecordingDelegate();
        HttpFaultPeer peer({reply});
        ASSERT_TRUE(peer.ok());
        auto manager = makeManager(peer.url("res.zip"), "res.zip", 1000);
        manager->update();
        ASSERT_TRUE(runFrames(*manager));
        EXPECT_EQ(delegate.events, (std::vector<std::string>{"error 2"}));
        EXPECT_FALSE(fileExists(storage() + "res.zip"));
    }
}

// The scheme is judged before any connection. Letter case does not matter, a missing scheme is
// refused too, and allowing plain HTTP opens the way for that scheme alone, not for ftp.
TEST_F(GameAssetsDownloadTest, PlainHttpIsRefusedUnlessTheHostAllowsIt)
{
    const std::string package = packageBytes(1000);
    struct Case {
        const char* what;
        std::string scheme;
        bool allowed;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {"http", "http://", false, {"error 10"}},
        {"upper-case HTTP", "HTTP://", false, {"error 10"}},
        {"no scheme", "", false, {"error 10"}},
        {"another scheme", "ftp://", false, {"error 10"}},
        {"http when allowed", "http://", true, {"unzip", "success"}},
        {"another scheme when http is allowed", "ftp://", true, {"error 10"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        delegate = RecordingDelegate();
        // The log is counted per round below, so lines from earlier rounds must go.
        logs.clear();
        HttpFaultPeer peer({HttpFaultReply::make(200, "OK", package)});
        ASSERT_TRUE(peer.ok());
        std::string url = c.scheme + "127.0.0.1:" + std::to_string(peer.port()) + "/game.apk";
        auto manager = makeManager(url, "game.apk", 1000, c.allowed);
        manager->update();
        // The refusal arrives as a notice like other errors, so frames are needed even though
        // nothing is transferred.
        ASSERT_TRUE(runFrames(*manager));
        EXPECT_EQ(delegate.events, c.events);
        if (c.events.front() == "error 10") {
            // No request reached the peer and no file was created, so the refusal came before both
            // steps.
            EXPECT_TRUE(peer.requests().empty());
            EXPECT_FALSE(fileExists(storage() + "game.apk"));
            EXPECT_EQ(logs.count("is not an HTTPS URL"), 1);
        }
        ::remove((storage() + "game.apk").c_str());
    }
}

TEST_F(GameAssetsDownloadTest, ABodyPastTheAnnouncedSizeIsCutOffAndDropped)
{
    // No Content-Length: only the bytes themselves show that the body is too long.
    HttpFaultReply endless;
    endless.head = "HTTP/1.1 200 OK\r\nConnection: close\r\n";
    // 64 << 20 is 67,108,864 bytes, far above the announced 1000, so reading the whole body would
    // be noticed.
    endless.body = std::string(64u << 20, 'x');
    HttpFaultPeer peer({endless});
    ASSERT_TRUE(peer.ok());
    auto manager = makeManager(peer.url("game.apk"), "game.apk", 1000);
    auto started = std::chrono::steady_clock::now();
    manager->update();
    ASSERT_TRUE(runFrames(*manager));
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    EXPECT_EQ(delegate.events, (std::vector<std::string>{"error 2"}));
    // The log line tells this early stop from an ordinary failed transfer, which also reports
    // error 2.
    EXPECT_EQ(logs.count("more than the announced 1000 bytes"), 1);
    EXPECT_FALSE(fileExists(storage() + "game.apk"));
    // Wall time on a worker thread: well under the whole body's cost even on a loaded machine.
    EXPECT_LT(seconds, 10.0);
}

TEST_F(GameAssetsDownloadTest, TheConnectionTimeoutIsUsed)
{
    // A listener that never accepts, its queue filled: further connects hang in the handshake.
    int listener = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof addr;
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ASSERT_EQ(listen(listener, 0), 0);
    // Binding to port 0 lets the system choose a port, which is read back here for the address.
    ASSERT_EQ(getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &length), 0);
    std::vector<int> fillers;
    for (int i = 0; i < 4; ++i) {
        // Non-blocking, so connect() returns at once and the test itself does not hang on the full
        // queue.
        int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        fillers.push_back(fd);
    }
    std::string url = "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/game.apk";
    auto manager = makeManager(url, "game.apk", 1000);
    // Replaces the 3 seconds set by makeManager(). It has to come before update(), which starts
    // the transfer.
    manager->setConnectionTimeout(1);
    auto started = std::chrono::steady_clock::now();
    manager->update();
    ASSERT_TRUE(runFrames(*manager, 10));
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    EXPECT_EQ(delegate.events, (std::vector<std::string>{"error 2"}));
    // The connect time-out is wall time; the upper bound leaves a loaded machine room and still
    // tells the 1 s limit from the library's own minutes.
    EXPECT_GE(seconds, 0.9);
    EXPECT_LT(seconds, 8.0);
    for (int fd : fillers) close(fd);
    close(listener);
}

// The local 400 bytes are filler, not the start of the package. A 200 reply holds the whole body,
// so it must be written from byte 0; appending it would give 1400 bytes with the filler in front.
TEST_F(GameAssetsDownloadTest, AServerThatIgnoresTheRangeRewritesTheFile)
{
    const std::string package = packageBytes(1000);
    HttpFaultPeer peer({HttpFaultReply::make(200, "OK", package)});
    ASSERT_TRUE(peer.ok());
    ASSERT_TRUE(writeFile(storage() + "game.apk", std::string(400, 'x')));
    auto manager = makeManager(peer.url("game.apk"), "game.apk", 1000);
    manager->update();
    ASSERT_TRUE(runFrames(*manager));
    EXPECT_EQ(delegate.events, (std::vector<std::string>{"unzip", "success"}));
    EXPECT_EQ(readFile(storage() + "game.apk"), package);
    EXPECT_EQ(delegate.progress.back(), 1000);
}

// 1500 bytes cannot be the start of a 1000-byte package, so the attempt drops them and asks for
// the whole file, without a Range header.
TEST_F(GameAssetsDownloadTest, ALocalFileLongerThanThePackageIsFetchedAgain)
{
    const std::string package = packageBytes(1000);
    HttpFaultPeer peer({HttpFaultReply::make(200, "OK", package)});
    ASSERT_TRUE(peer.ok());
    ASSERT_TRUE(writeFile(storage() + "game.apk", std::string(1500, 'x')));
    auto manager = makeManager(peer.url("game.apk"), "game.apk", 1000);
    manager->update();
    ASSERT_TRUE(runFrames(*manager));
    EXPECT_EQ(delegate.events, (std::vector<std::string>{"unzip", "success"}));
    EXPECT_EQ(readFile(storage() + "game.apk"), package);
    ASSERT_EQ(peer.requests().size(), 1u);
    EXPECT_EQ(peer.requests()[0].find("Range:"), std::string::npos);
}

TEST_F(GameAssetsDownloadTest, ADroppedConnectionResumesOnTheNextAttempt)
{
    const std::string package = packageBytes(1000);
    HttpFaultReply dropped = HttpFaultReply::make(200, "OK", package);
    // The peer stops after 600 of the 1000 bytes. Its second scripted reply carries the other 400,
    // for the request that continues there.
    dropped.sendBytes = 600;
    HttpFaultPeer peer({dropped, HttpFaultReply::partial(package.substr(600), 600, 1000)});
    ASSERT_TRUE(peer.ok());
    auto manager = makeManager(peer.url("game.apk"), "game.apk", 1000);
    manager->update();
    ASSERT_TRUE(runFrames(*manager));
    EXPECT_EQ(delegate.events, (std::vector<std::string>{"error 2"}));
    // What arrived before the break stays on disk, and its size is what the next request starts
    // from.
    EXPECT_EQ(readFile(storage() + "game.apk"), package.substr(0, 600));

    // The owner retries from onError; the second run asks for the rest only.
    manager->update();
    ASSERT_TRUE(runFrames(*manager));
    // The delegate is not reset between the runs, so the first error still heads the list.
    EXPECT_EQ(delegate.events, (std::vector<std::string>{"error 2", "unzip", "success"}));
    ASSERT_EQ(peer.requests().size(), 2u);
    EXPECT_NE(peer.requests()[1].find("\r\nRange: bytes=600-"), std::string::npos);
    EXPECT_EQ(readFile(storage() + "game.apk"), package);
}

TEST_F(GameAssetsDownloadTest, AStallPastTheLowSpeedLimitFails)
{
    const std::string package = packageBytes(1000);
    HttpFaultReply stall = HttpFaultReply::make(200, "OK", package);
    // One byte, then nothing: below 1 byte per second from the start.
    stall.sendBytes = 1;
    // The peer stays silent for 15 seconds, longer than the 14 allowed to the run and the 12
    // checked below. An error inside those bounds therefore comes from the downloader's own limit
    // and not from the peer hanging up.
    stall.stallMs = 15000;
    HttpFaultPeer peer({stall});
    ASSERT_TRUE(peer.ok());
    auto manager = makeManager(peer.url("game.apk"), "game.apk", 1000);
    auto started = std::chrono::steady_clock::now();
    manager->update();
    ASSERT_TRUE(runFrames(*manager, 14));
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    EXPECT_EQ(delegate.events, (std::vector<std::string>{"error 2"}));
    EXPECT_GE(seconds, 4.5);
    EXPECT_LT(seconds, 12.0);
    // The single byte that came is kept, as with other broken transfers.
    EXPECT_EQ(readFile(storage() + "game.apk"), package.substr(0, 1));
}

// Further update() calls are ignored both right after the start and once the request has reached
// the peer, so a single request is seen. The peer stalls for 4 seconds, and a cancel() that
// returns in under 2 has not waited for it.
TEST_F(GameAssetsDownloadTest, UpdateWhileRunningChangesNothingAndCancelStopsAtOnce)
{
    HttpFaultReply stall = HttpFaultReply::make(200, "OK", packageBytes(1000));
    stall.sendBytes = 10;
    stall.stallMs = 4000;
    HttpFaultPeer peer({stall});
    ASSERT_TRUE(peer.ok());
    auto manager = makeManager(peer.url("game.apk"), "game.apk", 1000);
    manager->update();
    manager->update();
    while (peer.requests().empty()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    manager->update();
    EXPECT_TRUE(manager->isRunning());
    auto started = std::chrono::steady_clock::now();
    manager->cancel();
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    EXPECT_LT(seconds, 2.0);
    // No waiting here: the worker has stopped by the time cancel() returns.
    EXPECT_FALSE(manager->isRunning());
    // Frames would deliver waiting notices. After cancel() no event comes, not even an error for
    // the broken transfer.
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_TRUE(delegate.events.empty());
    EXPECT_EQ(peer.requests().size(), 1u);
}

TEST_F(GameAssetsDownloadTest, DestroyingTheDownloaderMidTransferIsSafe)
{
    HttpFaultReply stall = HttpFaultReply::make(200, "OK", packageBytes(100000));
    // Half the package comes before the stall, enough to post progress while the transfer is still
    // open.
    stall.sendBytes = 50000;
    stall.stallMs = 4000;
    HttpFaultPeer peer({stall});
    ASSERT_TRUE(peer.ok());
    auto manager = makeManager(peer.url("game.apk"), "game.apk", 100000);
    manager->update();
    // The delegate's owner goes away from inside a notice, as a closing dialog would.
    delegate.onEvent = [&](const std::string&) { manager.reset(); };
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    // runFrames() is no use here, because it goes on asking the manager after each frame. This
    // loop checks the pointer first.
    while (manager && std::chrono::steady_clock::now() < deadline) {
        frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(manager, nullptr);
    // The first progress notice destroyed the manager, and notices still waiting were dropped with
    // it.
    EXPECT_EQ(delegate.progress.size(), 1u);
}

TEST_F(GameAssetsDownloadTest, DeliversOneNoticePerFrame)
{
    const std::string package = packageBytes(1000);
    HttpFaultPeer peer({HttpFaultReply::make(200, "OK", package)});
    ASSERT_TRUE(peer.ok());
    auto manager = makeManager(peer.url("game.apk"), "game.apk", 1000);
    manager->update();
    while (manager->isRunning()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    // The worker has finished and no frame has run since the start, so the queue holds the notices
    // of the whole run and its length is final.
    size_t pending = manager->getHelper()->pendingCount();
    ASSERT_GE(pending, 3u);  // progress, unzip, success
    for (size_t frames = 1; frames <= pending; ++frames) {
        frame();
        // Each frame adds exactly one notice, counted over both lists because progress is recorded
        // apart from the events.
        EXPECT_EQ(delegate.events.size() + delegate.progress.size(), frames);
    }
    EXPECT_EQ(delegate.events, (std::vector<std::string>{"unzip", "success"}));
}

// An empty address and addresses that do not name a zip are turned down inside update(): no worker
// runs, and the delegate hears nothing beyond a log line. The last part passes that check and
// fails later, on the file name, which does reach the delegate as an error.
TEST_F(GameAssetsDownloadTest, RefusedStartsPostNothing)
{
    // Nothing is expected to connect to these addresses, so no server is needed.
    const char* urls[] = {"", "http://127.0.0.1:1/pack/res_3.tar", "http://127.0.0.1:1/pack/readme"};
    for (const char* url : urls) {
        logs.clear();
        auto manager = makeManager(url, "res_3.zip", 1000);
        manager->update();
        EXPECT_FALSE(manager->isRunning());
        EXPECT_EQ(manager->getHelper()->pendingCount(), 0u);
        EXPECT_EQ(logs.count("no version file url, or no package url, or the package is not a zip file"), 1);
    }
    // A file name from the server that is not one plain name fails to open, code 1.
    auto manager = makeManager("http://127.0.0.1:1/pack/res_3.zip", "..", 1000);
    manager->update();
    ASSERT_TRUE(runFrames(*manager));
    EXPECT_EQ(delegate.events, (std::vector<std::string>{"error 1"}));
}

// Adds test certificates and an nginx that serves the same folder over HTTPS. The certificates are
// declared before the server, which receives a plain pointer to them, so they are also destroyed
// after it.
class GameAssetsTlsTest : public GameAssetsDownloadTest {
protected:
    void SetUp() override
    {
        // The base fills the served folder first. The certificates must exist before nginx is
        // started with them.
        GameAssetsDownloadTest::SetUp();
        certs = std::make_unique<testsupport::NginxCerts>(m_certDir.path());
        ASSERT_TRUE(certs->ok());
        nginx = std::make_unique<testsupport::NginxServer>(m_served.path(), m_work.path(), certs.get());
        ASSERT_TRUE(nginx->ok());
    }

    testsupport::TempDir m_certDir;
    std::unique_ptr<testsupport::NginxCerts> certs;
    std::unique_ptr<testsupport::NginxServer> nginx;
};

TEST_F(GameAssetsTlsTest, DownloadsWhenTheCertificateIsTrusted)
{
    // The last argument leaves plain HTTP at the downloader's default, refused, so success here
    // needs HTTPS throughout.
    auto manager = makeManager(nginx->httpsUrl("game.apk"), "game.apk", static_cast<int>(apkBytes.size()), false);
    // The test CA is unknown to the system, so it has to be named before update().
    manager->setCaFile(certs->caFile().c_str());
    manager->update();
    ASSERT_TRUE(runFrames(*manager));
    EXPECT_EQ(delegate.events, (std::vector<std::string>{"unzip", "success"}));
    EXPECT_EQ(readFile(storage() + "game.apk"), apkBytes);
}

// The first request goes over HTTPS in both cases, so the scheme check at the start passes. The
// refusal in the second case comes while following the redirect, and therefore shows as transfer
// error 2 and not as error 10.
TEST_F(GameAssetsTlsTest, RedirectsAreFollowedOnlyToHttps)
{
    struct Case {
        const char* what;
        std::string path;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {"to HTTPS", "moved/game.apk", {"unzip", "success"}},
        {"to plain HTTP", "to-http/game.apk", {"error 2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        delegate = RecordingDelegate();
        ::remove((storage() + "game.apk").c_str());
        auto manager = makeManager(nginx->httpsUrl(c.path), "game.apk", static_cast<int>(apkBytes.size()), false);
        manager->setCaFile(certs->caFile().c_str());
        manager->update();
        ASSERT_TRUE(runFrames(*manager));
        EXPECT_EQ(delegate.events, c.events);
        // readFile() gives an empty string for a missing file too, so this holds whether the
        // failed attempt left no file or an empty one.
        EXPECT_EQ(readFile(storage() + "game.apk"), c.events.back() == "success" ? apkBytes : "");
    }
}

TEST_F(GameAssetsTlsTest, RefusesAnUntrustedCertificateAndAWrongName)
{
    struct Case {
        const char* what;
        std::string url;
        std::string caFile;
    };
    const Case cases[] = {
        {"no extra CA", nginx->httpsUrl("game.apk"), ""},
        {"another CA", nginx->httpsUrl("game.apk"), certs->otherCaFile()},
        {"name mismatch", nginx->httpsUrl("game.apk", "127.0.0.1"), certs->caFile()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        delegate = RecordingDelegate();
        auto manager = makeManager(c.url, "game.apk", static_cast<int>(apkBytes.size()), false);
        manager->setCaFile(c.caFile.c_str());
        manager->update();
        ASSERT_TRUE(runFrames(*manager));
        EXPECT_EQ(delegate.events, (std::vector<std::string>{"error 2"}));
        // The check comes before any content: not one byte of the package may be stored.
        EXPECT_EQ(readFile(storage() + "game.apk"), "");
    }
}

}  // namespace
