// The road from the welcome scene into the login scene's update step, without servers: the 2-second
// page, the update check's back-off, the update reply's checks and the size line.
#include "tests/Classes/app/AppTestFixture.h"

#include "app/GameApplication.h"
#include "dialog/DialogUpdate.h"
#include "engine/ui/Menu.h"
#include "msg_update.pb.h"
#include "scene/SceneLogin.h"
#include "scene/SceneWelcome.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace {

// A loopback port nothing listens on.
int closedPort()
{
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr));
    socklen_t len = sizeof(addr);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    return ntohs(addr.sin_port);
}

class LoginFlowTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        GameFlowLinks::setUpdatePortOverride(closedPort());
        GameFlowLinks::setLoginPortOverride(closedPort());
    }

    SceneLogin* runLogin()
    {
        director()->runWithScene(SceneLogin::createScene(false));
        director()->step(0);
        return static_cast<SceneLogin*>(director()->getRunningScene()->getChildByTag(9100002));
    }

    DialogUpdate* updateDialog(SceneLogin* login)
    {
        for (engine::Node* child : login->getChildren())
            if (auto* d = dynamic_cast<DialogUpdate*>(child)) return d;
        return nullptr;
    }

    // Steps frames of `dt`, each after the network thread's events (a refused connect) have come.
    void stepReal(int count, float dt) { stepFrames(count, dt); }
};

TEST_F(LoginFlowTest, WelcomePageHandsOverToTheLoginSceneAfterTwoSeconds)
{
    director()->runWithScene(SceneWelcome::createScene(true));
    director()->step(0);
    EXPECT_EQ(director()->getRunningScene()->getTag(), SceneWelcome::TAG_SCENE);
    stepFrames(110);
    EXPECT_EQ(director()->getRunningScene()->getTag(), SceneWelcome::TAG_SCENE);
    stepFrames(15);
    ASSERT_EQ(director()->getRunningScene()->getTag(), SceneLogin::TAG_SCENE);
    auto* login = static_cast<SceneLogin*>(director()->getRunningScene()->getChildByTag(9100002));
    ASSERT_NE(login, nullptr);
    EXPECT_FALSE(login->isAccountChoice());
    EXPECT_NE(login->getChildByTag(SceneLogin::TAG_VERSION_LABEL), nullptr);
    EXPECT_NE(updateDialog(login), nullptr);
    // The per-version data folder is owner-only.
    struct stat st {};
    ASSERT_EQ(::stat(dir.file("1001/data").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST_F(LoginFlowTest, UnreachableUpdateServerIsRetriedWithABackOff)
{
    SceneLogin* login = runLogin();
    DialogUpdate* update = updateDialog(login);
    ASSERT_NE(update, nullptr);
    // Each refused connect doubles the wait before the next one, up to 30 s; a retry never comes
    // sooner than its wait (simulated time, frames of 0.1 s).
    std::vector<float> delays{update->getReconnectDelay()};
    std::vector<float> changedAt{0};
    float now = 0;
    for (int i = 0; i < 2000 && delays.size() < 6; ++i) {
        stepReal(1, 0.1f);
        now += 0.1f;
        if (update->getReconnectDelay() != delays.back()) {
            delays.push_back(update->getReconnectDelay());
            changedAt.push_back(now);
        }
    }
    ASSERT_EQ(delays.size(), 6u) << "the check stopped retrying";
    EXPECT_EQ(delays, (std::vector<float>{1, 2, 4, 8, 16, 30}));
    for (size_t i = 2; i < changedAt.size(); ++i)
        EXPECT_GE(changedAt[i] - changedAt[i - 1], delays[i - 2] - 0.05f) << "retry " << i;
    EXPECT_EQ(login->getLoginMenu(), nullptr);
}

TEST_F(LoginFlowTest, UpdateReplyWhoseKindAndPackageDisagreeIsAnError)
{
    GameApplication app;
    struct Case {
        int result;
        const char* url;
        bool starts;
    };
    const Case cases[] = {
        {1, "http://127.0.0.1:1/game.zip", false},  // installer kind, resource package
        {2, "http://127.0.0.1:1/res.apk", false},   // resource kind, installer package
        {2, "http://127.0.0.1:1/res.tar", false},   // neither
        {1, "http://127.0.0.1:1/dl/game.apk", true},
    };
    for (const Case& c : cases) {
        director()->runWithScene(SceneLogin::createScene(false));
        director()->step(0);
        auto* login = static_cast<SceneLogin*>(director()->getRunningScene()->getChildByTag(9100002));
        DialogUpdate* update = updateDialog(login);
        ASSERT_NE(update, nullptr);
        qv::rsp_update rsp;
        rsp.set_result(c.result);
        rsp.set_downurl(c.url);
        rsp.set_size(2000);
        update->onRspUpdate(rsp);
        EXPECT_EQ(app.isUpdateInProgress(), c.starts) << c.url;
        EXPECT_EQ(login->getLoginMenu(), nullptr) << c.url;
        EXPECT_NE(update->getChildByTag(DialogUpdate::TAG_PROGRESS_BAR), nullptr);
        if (c.starts) {
            EXPECT_EQ(update->getFileName(), "game.apk");
        }
        engine::Director::destroyInstance();
        director()->setFrameSize(engine::Size(1334, 750));
        EXPECT_FALSE(app.isUpdateInProgress()) << "the dialog's end clears the flag";
    }
}

TEST_F(LoginFlowTest, NoUpdateHandsOverToTheLoginButtons)
{
    SceneLogin* login = runLogin();
    DialogUpdate* update = updateDialog(login);
    ASSERT_NE(update, nullptr);
    qv::rsp_update rsp;
    rsp.set_result(2);  // an update without a URL counts as none
    rsp.set_size(100);
    update->onRspUpdate(rsp);
    director()->step(0);
    EXPECT_EQ(updateDialog(login), nullptr);
    ASSERT_NE(login->getLoginMenu(), nullptr);
    EXPECT_NE(login->getLoginMenu()->getChildByTag(SceneLogin::TAG_ACCOUNT_LOGIN), nullptr);
    EXPECT_EQ(GameSetConf::getInstance()->getSetConf("set_is_updatafinish"), 1);
    EXPECT_EQ(GameSetConf::getInstance()->getSetConf("set_is_uncompressfinish"), 1);
}

TEST_F(LoginFlowTest, SizeLineSwitchesToMegabytesAboveOneMegabyte)
{
    // Texts are the empty entries of missing tables: only the numbers remain.
    EXPECT_EQ(DialogUpdate::progressText(0, 1048576), "...0.00/1024.00(0%)");
    EXPECT_EQ(DialogUpdate::progressText(524288, 1048576), "...512.00/1024.00(50%)");
    EXPECT_EQ(DialogUpdate::progressText(1048577, 1048577), "...1.00/1.00(100%)");
    // Past 2^31 / 100 bytes the percentage still holds (64-bit arithmetic).
    EXPECT_EQ(DialogUpdate::progressText(2000000000, 2000000000), "...1907.35/1907.35(100%)");
}

}  // namespace
