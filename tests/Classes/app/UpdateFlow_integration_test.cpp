// The update step against the loopback peer (update server) and nginx (download host): a resource
// package is downloaded, unpacked where the client searches first, and the login road goes on with
// the updated texts; an installer package is handed to the installer and the road stops there.
#include "tests/Classes/app/AppTestFixture.h"

#include "Widget/DialogCommon.h"
#include "app/GameApplication.h"
#include "core/GameAssetsManager.h"
#include "dialog/DialogUpdate.h"
#include "engine/render/Label.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "scene/SceneLogin.h"
#include "scene/SceneUtil.h"
#include "support/NginxCerts.h"
#include "support/NginxServer.h"
#include "support/ZipMaker.h"
#include "tests/peer/Peer.h"

#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <memory>

namespace {

using qvpeer::Role;

// Each test scripts one update answer, runs the login scene and steps frames until a state shows.
// The package is served by an nginx local to the test body, so that server is gone before TearDown
// stops the peer.
class UpdateFlowTest : public AppTest {
protected:
    // The order matters: the ports can be read only from a started peer, and the certificates need
    // their directory first. A failed ASSERT leaves SetUp at once, and gtest then skips the test
    // body.
    void SetUp() override
    {
        AppTest::SetUp();
        std::string error;
        ASSERT_TRUE(peer.start(&error)) << error;
        keepTimeWith(peer);
        // A frame also waits for a download under way: its worker posts its notices before it stops.
        testClock.settleOn([] {
            // The dialog is looked up afresh on each check, because it exists only during part of
            // the login road. No dialog, or a dialog without an assets manager, counts as settled,
            // so frames before and after the update don't wait.
            DialogUpdate* update = runningUpdateDialog();
            GameAssetsManager* assets = update ? update->getAssetManager() : nullptr;
            return !assets || !assets->isRunning();
        });
        GameFlowLinks::setLoginPortOverride(peer.port(Role::Login));
        GameFlowLinks::setUpdatePortOverride(peer.port(Role::Update));
        ASSERT_TRUE(engine::FileUtils::getInstance()->createDirectory(dir.file("www")));
        ASSERT_TRUE(engine::FileUtils::getInstance()->createDirectory(dir.file("nginx")));
        ASSERT_TRUE(engine::FileUtils::getInstance()->createDirectory(dir.file("certs")));
        certs = std::make_unique<testsupport::NginxCerts>(dir.file("certs"));
        ASSERT_TRUE(certs->ok());
        // Packages come over HTTPS only; the test CA stands in for the system's store.
        GameAssetsManager::setDefaultCaFile(certs->caFile());
    }
    void TearDown() override
    {
        // The peer's log is printed only for a failed test, and before the peer is stopped.
        if (HasFailure())
            for (const std::string& line : peer.logLines()) std::printf("peer: %s\n", line.c_str());
        AppTest::TearDown();
        peer.stop();
        // The CA file is held statically and would outlive the fixture, whose certificate
        // directory belongs to this one test.
        GameAssetsManager::setDefaultCaFile("");
    }

    // Looks only at direct children of the running root layer and gives null when there is no
    // scene or no dialog yet. Callers must check for null.
    static DialogUpdate* runningUpdateDialog()
    {
        engine::Node* login = SceneUtil::runningRootLayer();
        if (!login) return nullptr;
        for (engine::Node* child : login->getChildren())
            if (auto* update = dynamic_cast<DialogUpdate*>(child)) return update;
        return nullptr;
    }

    // The zero-length frame lets the director take up the scene before its root layer is asked
    // for. The cast is unchecked, so this holds only while the login scene is the running one.
    SceneLogin* runLogin()
    {
        GameManager::getInstance()->init();
        director()->runWithScene(SceneLogin::createScene(false));
        director()->step(0);
        return static_cast<SceneLogin*>(SceneUtil::runningRootLayer());
    }

    // A missing file gives -1 and an empty one 0, so tests can tell "never written" from "written
    // without content".
    static long fileSize(const std::string& path)
    {
        struct stat st {};
        return ::stat(path.c_str(), &st) == 0 ? static_cast<long>(st.st_size) : -1;
    }

    // Builds the answer as protobuf text: scriptUpdate(1, url, 3000) gives result 1, the quoted
    // url and size 3000. The url is not escaped, so it must hold no quote or backslash. In these
    // tests result 2 announces a resource package and 1 an installer. Call it before runLogin,
    // which starts the road that asks for it.
    void scriptUpdate(int result, const std::string& url, long size)
    {
        peer.setReply("qv.rsp_update", "result: " + std::to_string(result) + "\ndownurl: \"" + url +
                                           "\"\nsize: " + std::to_string(size) + "\n");
    }

    qvpeer::Peer peer;
    // Held by pointer because it can be built only once its directory exists. The nginx servers
    // take the raw pointer, so this must outlive them.
    std::unique_ptr<testsupport::NginxCerts> certs;
};

TEST_F(UpdateFlowTest, ResourcePackageIsUnpackedAndTheLoginGoesOnWithItsTexts)
{
    {
        // The inner block ends the ZipMaker before the size is measured below, so the scripted
        // size is that of the file nginx will serve.
        testsupport::ZipMaker zip(dir.file("www/res.zip"));
        ASSERT_TRUE(zip.ok());
        ASSERT_TRUE(zip.addFile("chs/str/comm_str.txt", "0:Updated login;"));
    }
    testsupport::NginxServer nginx(dir.file("www"), dir.file("nginx"), certs.get());
    ASSERT_TRUE(nginx.ok());
    scriptUpdate(2, nginx.httpsUrl("res.zip"), fileSize(dir.file("www/res.zip")));
    GameApplication app;

    SceneLogin* login = runLogin();
    // The login menu stays null until the road gets past the update, so its appearance marks the
    // end of download, unpacking and reload together.
    ASSERT_TRUE(runUntil([&] { return login->getLoginMenu() != nullptr; }, 30)) << "the login road did not go on";
    EXPECT_FALSE(app.isUpdateInProgress());
    EXPECT_GT(fileSize(dir.file("1001/chs/str/comm_str.txt")), 0);
    EXPECT_EQ(GameSetConf::getInstance()->getSetConf("set_is_updatafinish"), 1);
    EXPECT_EQ(GameSetConf::getInstance()->getSetConf("set_is_uncompressfinish"), 1);
    auto* account = login->getLoginMenu()->getChildByTag(SceneLogin::TAG_ACCOUNT_LOGIN);
    ASSERT_NE(account, nullptr);
    bool updatedText = false;
    // The table entry "0:Updated login;" must show up as the label text "Updated login". One
    // matching label among the button's children is enough.
    for (engine::Node* child : account->getChildren())
        if (auto* label = dynamic_cast<engine::Label*>(child)) updatedText |= label->getString() == "Updated login";
    EXPECT_TRUE(updatedText) << "the text tables were not read again from the update";
}

TEST_F(UpdateFlowTest, InstallerPackageGoesToTheInstallerAndTheRoadStops)
{
    // The temporary stream closes at the end of this statement, so all 3000 bytes are on disk
    // before nginx starts.
    std::ofstream(dir.file("www/game.apk"), std::ios::binary) << std::string(3000, 'a');
    testsupport::NginxServer nginx(dir.file("www"), dir.file("nginx"), certs.get());
    ASSERT_TRUE(nginx.ok());
    // The path steps into a folder and out again. The file must still land directly in the 1001
    // folder under its last name, game.apk, as the size check below shows.
    scriptUpdate(1, nginx.httpsUrl("dl/../game.apk"), 3000);
    GameApplication app;

    SceneLogin* login = runLogin();
    ASSERT_TRUE(runUntil([&] { return host.count("installApk") > 0; }, 30)) << "the installer was not called";
    EXPECT_EQ(fileSize(dir.file("1001/game.apk")), 3000);
    // The condition is never true, so this just runs frames for 0.3 s and gives a road that
    // wrongly went on the time to show its menu.
    runUntil([] { return false; }, 0.3);
    EXPECT_EQ(login->getLoginMenu(), nullptr);
    EXPECT_TRUE(app.isUpdateInProgress()) << "the break dialog stays off while the installer runs";
}

TEST_F(UpdateFlowTest, APlainHttpPackageIsAnUpdateErrorAndNothingIsFetched)
{
    {
        testsupport::ZipMaker zip(dir.file("www/res.zip"));
        ASSERT_TRUE(zip.addFile("chs/str/comm_str.txt", "0:Updated login;"));
    }
    testsupport::NginxServer nginx(dir.file("www"), dir.file("nginx"), certs.get());
    ASSERT_TRUE(nginx.ok());
    scriptUpdate(2, nginx.httpUrl("res.zip"), fileSize(dir.file("www/res.zip")));
    GameApplication app;

    SceneLogin* login = runLogin();
    // Waiting for the start first matters: the wait for "not in progress" below could otherwise be
    // met before the update had begun.
    ASSERT_TRUE(runUntil([&] { return app.isUpdateInProgress(); }, 30)) << "the update did not start";
    // The dialog hears the error and stops the road with its message.
    ASSERT_TRUE(runUntil([&] { return !app.isUpdateInProgress(); }, 5));
    runUntil([] { return false; }, 0.3);
    EXPECT_EQ(login->getLoginMenu(), nullptr);
    EXPECT_EQ(fileSize(dir.file("1001/res.zip")), -1);
    EXPECT_EQ(fileSize(dir.file("1001/chs/str/comm_str.txt")), -1);
}

TEST(UpdateRetryDelay, DoublesFromOneSecondUpToThirty)
{
    // The delay is 2 to the power (count - 1), capped at 30: count 5 gives 16, while 6 would give
    // 32 and is cut to 30. Count 100 checks that a doubling far beyond the range of an int still
    // ends at the cap.
    const std::pair<int, float> cases[] = {{1, 1}, {2, 2}, {3, 4}, {5, 16}, {6, 30}, {7, 30}, {100, 30}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(DialogUpdate::retryDelay(c.first), c.second) << c.first;
}

TEST_F(UpdateFlowTest, TransferErrorsRetryAfterTheBackOffThenOfferToTryAgainOrQuit)
{
    // Nothing listens at the package's address: every attempt fails at once.
    scriptUpdate(2, "https://127.0.0.1:" + std::to_string(peer.port(Role::Login) + 7) + "/res.zip", 5000);
    GameApplication app;
    SceneLogin* login = runLogin();
    DialogUpdate* update = nullptr;
    ASSERT_TRUE(runUntil(
        [&] {
            // The assignment inside the condition keeps the dialog in `update` for the rest of the
            // test. A count of 1 means the first attempt has failed and its wait has begun.
            for (engine::Node* child : login->getChildren())
                if ((update = dynamic_cast<DialogUpdate*>(child))) return update->getRetryCount() == 1;
            return false;
        },
        30))
        << "the first transfer error was not retried";
    // Frame time, not wall time, runs the waits: 1 s before the first retry, then 2 s.
    auto frames = [&](float seconds) { stepFrames(static_cast<int>(seconds * 60)); };
    // At 60 frames a second this is 54 frames, a tenth of a second short of the first wait.
    frames(0.9f);
    EXPECT_EQ(update->getRetryCount(), 1) << "retried before its second";
    ASSERT_TRUE(runUntil([&] { return update->getRetryCount() == 2; }, 10));
    // The second wait began when the count reached 2, so these 114 frames stop just short of its
    // end.
    frames(1.9f);
    EXPECT_EQ(update->getRetryCount(), 2) << "the second wait is two seconds";
    ASSERT_TRUE(runUntil([&] { return update->getRetryCount() == 3; }, 10));

    // The last retry failed: a box offers to try again (a fresh count) or to quit.
    while (update->getRetryCount() <= DialogUpdate::MAX_RETRIES) update->onError(GameAssetsManager::NETWORK);
    // The loop above feeds errors by hand until the count has passed MAX_RETRIES, which spares the
    // long waits. Even then no box is open; the next error brings it.
    EXPECT_EQ(update->getChildByTag(DialogUpdate::TAG_RETRY_BOX), nullptr);
    update->onError(GameAssetsManager::NETWORK);
    auto* box = dynamic_cast<DialogCommon*>(update->getChildByTag(DialogUpdate::TAG_RETRY_BOX));
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(app.isUpdateInProgress());
    // OK removes the box, so `box` must not be used after this call until it is looked up again.
    box->onMenuOkClick(nullptr);
    EXPECT_EQ(update->getChildByTag(DialogUpdate::TAG_RETRY_BOX), nullptr);
    EXPECT_EQ(update->getRetryCount(), 0);
    EXPECT_TRUE(app.isUpdateInProgress());
    // The address still refuses connections, so a count of 1 can come only from a new attempt that
    // was made and failed.
    ASSERT_TRUE(runUntil([&] { return update->getRetryCount() == 1; }, 10)) << "trying again downloads again";

    while (update->getRetryCount() <= DialogUpdate::MAX_RETRIES) update->onError(GameAssetsManager::NETWORK);
    // A zip error with the retries used up leads to the same box as a network error.
    update->onError(GameAssetsManager::ERROR_ZIP);
    box = dynamic_cast<DialogCommon*>(update->getChildByTag(DialogUpdate::TAG_RETRY_BOX));
    ASSERT_NE(box, nullptr);
    box->onMenuCancelClick(nullptr);
    director()->step(0);
    EXPECT_TRUE(director()->isEnded()) << "cancel quits";
}

}  // namespace
