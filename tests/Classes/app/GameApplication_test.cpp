// The application shell: design resolution, search paths, the network-break state machine and the
// hub's global connection listener.
#include "app/GameApplication.h"

#include "tests/Classes/app/AppTestFixture.h"

#include "core/GameDelegate.h"
#include "core/GameHeartBeat.h"
#include "data/PlayerCommManager.h"
#include "engine/base/View.h"
#include "net/GameSocketNotifyParam.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <thread>

namespace {

// Exercises the application shell without a real window, one behaviour per test: sizing, search
// paths, launch, break notices and close events. Two paths of control matter. A break notice goes
// through NetWorkNotify, which asks the break watcher at once in the foreground and leaves the
// request pending in the background until the return. A connection event goes through
// onGameServerEvent, whose outcome depends on the running scene, an open login connection and an
// earlier break notice. Hub, player manager and activation counter are shared state, so tests
// compare with a starting count or undo what they register.
class GameApplicationTest : public AppTest {};

TEST_F(GameApplicationTest, DesignSizeGrowsAlongTheLongerSide)
{
    struct Case {
        float w, h, designW, designH;
    };
    // Both axes share one scale, the smaller of width/1334 and height/750, so neither design side
    // falls below its base. For 2668x1000 the ratios are 2 and 1.333; dividing by 1.333 gives
    // 2001x750. 667x375 has ratio 0.5 on both axes and becomes 1334x750.
    const Case cases[] = {
        {1334, 750, 1334, 750}, {2000, 750, 2000, 750},  {1334, 1000, 1334, 1000},
        {667, 375, 1334, 750},  {2668, 1000, 2001, 750},
    };
    for (const Case& c : cases) {
        engine::Size d = GameApplication::designSizeForFrame(engine::Size(c.w, c.h));
        EXPECT_NEAR(d.width, c.designW, 0.5f) << c.w << "x" << c.h;
        EXPECT_NEAR(d.height, c.designH, 0.5f) << c.w << "x" << c.h;
    }
}

TEST_F(GameApplicationTest, VersionedWritableFolderIsSearchedFirst)
{
    engine::FileUtils* files = engine::FileUtils::getInstance();
    // A single known entry is set first, so the exact count of three shows that setup puts two
    // folders in front and keeps the packaged one last.
    files->setSearchPaths({dir.file("packaged")});
    GameApplication::setupSearchPaths();
    const std::vector<std::string>& paths = files->getSearchPaths();
    ASSERT_EQ(paths.size(), 3u);
    EXPECT_EQ(paths[0], dir.path() + "/1001/");
    EXPECT_EQ(paths[1], dir.path() + "/");
    EXPECT_EQ(paths[2], dir.file("packaged") + "/");
}

// A surface that draws nothing, so that launching does not open one of its own.
class NullView : public engine::View {
public:
    void end() override {}
};

TEST_F(GameApplicationTest, LaunchScalesTheDesignAndRunsTheWelcomeScene)
{
    director()->setFrameSize(engine::Size(2000, 750));
    auto* view = new NullView();
    director()->setView(view);
    // Gives up the reference obtained from new; the director's own must keep the view alive during
    // launch.
    view->release();
    GameApplication app;
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    EXPECT_NEAR(app.getDesignScaleX(), 2000.0f / 1334, 0.001f);
    EXPECT_FLOAT_EQ(app.getDesignScaleY(), 1.0f);
    director()->step(0);
    ASSERT_NE(director()->getRunningScene(), nullptr);
    EXPECT_EQ(director()->getRunningScene()->getTag(), 9100019);
    EXPECT_TRUE(GameManager::getInstance()->globalListener);
}

TEST_F(GameApplicationTest, BreakNoticeWaitsForTheForegroundAndIsShownOnce)
{
    GameApplication app;
    // The activation count is static and carries over between tests, so the checks are relative to
    // this value.
    int before = GameFlowLinks::getBreakWatcherActivations();

    app.NetWorkNotify();
    EXPECT_TRUE(app.isNetworkBroken());
    EXPECT_FALSE(app.isBreakPending());
    EXPECT_EQ(GameFlowLinks::getBreakWatcherActivations(), before + 1);
    app.NetWorkNotify();  // a second notice asks again
    EXPECT_EQ(GameFlowLinks::getBreakWatcherActivations(), before + 2);

    app.applicationDidEnterBackground();
    EXPECT_FALSE(director()->isAnimationRunning());
    // The notice comes from a second thread, joined at once so the pending flag is read after the
    // call has finished. In the background the watcher's count must not move.
    std::thread javaThread([&app] { app.NetWorkNotify(); });
    javaThread.join();
    EXPECT_TRUE(app.isBreakPending());
    EXPECT_EQ(GameFlowLinks::getBreakWatcherActivations(), before + 2);
    app.applicationWillEnterForeground();
    EXPECT_TRUE(director()->isAnimationRunning());
    EXPECT_FALSE(app.isBreakPending());
    EXPECT_EQ(GameFlowLinks::getBreakWatcherActivations(), before + 3);
    app.applicationWillEnterForeground();  // nothing pending: nothing asked
    EXPECT_EQ(GameFlowLinks::getBreakWatcherActivations(), before + 3);
}

TEST_F(GameApplicationTest, BreakNoticeDuringAnUpdateIsDropped)
{
    GameApplication app;
    int before = GameFlowLinks::getBreakWatcherActivations();
    // The flag stays set for the whole test, so both the foreground and the background notice are
    // discarded, and coming back finds nothing to deliver.
    app.setUpdateInProgress(true);
    app.NetWorkNotify();
    EXPECT_FALSE(app.isBreakPending());
    app.applicationDidEnterBackground();
    app.NetWorkNotify();
    app.applicationWillEnterForeground();
    EXPECT_FALSE(app.isBreakPending());
    EXPECT_EQ(GameFlowLinks::getBreakWatcherActivations(), before);
}

// A listening socket on loopback, so that a connection of the hub stays open (pending or accepted).
class Listener {
public:
    Listener()
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        // Zeroed, so the port is 0 and the system picks a free one; getsockname reads it back
        // after the bind.
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr));
        ::listen(m_fd, 4);
        socklen_t len = sizeof(addr);
        ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&addr), &len);
        m_port = ntohs(addr.sin_port);
    }
    ~Listener() { ::close(m_fd); }
    int port() const { return m_port; }

private:
    int m_fd = -1;
    int m_port = 0;
};

// Counts how often the close delegate fires. The player manager calls back into this object, so it
// must outlive the registration.
struct CloseCounter {
    int calls = 0;
    bool onClose(void*)
    {
        ++calls;
        return true;
    }
};

TEST_F(GameApplicationTest, ConnectionListenerRoutesOnlyTheLobbysOwnDisconnection)
{
    GameApplication app;
    GameSocketNotifyParam close;
    close.event = GAME_CONNECT_CLOSE;
    GameSocketNotifyParam success;
    success.event = GAME_CONNECT_SUCCESS;

    EXPECT_FALSE(app.onGameServerEvent(nullptr));
    EXPECT_FALSE(app.onGameServerEvent(&close));  // no running scene

    runSceneWithRootLayer();
    CloseCounter counter;
    PlayerCommManager::getInstance()->setSocketCloseDelegate(MakeDelegate(&counter, &CloseCounter::onClose));
    GameManager* hub = GameManager::getInstance();
    hub->heartBeat->activate();
    EXPECT_TRUE(app.onGameServerEvent(&success));
    EXPECT_TRUE(hub->heartBeat->isActive());

    // A login connection is open: only the overlay goes.
    Listener listener;
    ASSERT_TRUE(hub->connectLoginServer("127.0.0.1", listener.port(), nullptr));
    DialogWaiting::show();
    ASSERT_NE(DialogWaiting::getInstance(nullptr, false)->getParent(), nullptr);
    EXPECT_TRUE(app.onGameServerEvent(&close));
    EXPECT_EQ(DialogWaiting::getInstance(nullptr, false)->getParent(), nullptr);
    EXPECT_TRUE(hub->heartBeat->isActive());
    EXPECT_EQ(counter.calls, 0);

    // The game connection itself closed: heart-beat off, the lobby's road told.
    GameManager::destroyInstance();
    // The old hub is gone along with its login connection, so the pointer is fetched again and the
    // new heart-beat activated before the close.
    hub = GameManager::getInstance();
    hub->heartBeat->activate();
    EXPECT_TRUE(app.onGameServerEvent(&close));
    EXPECT_FALSE(hub->heartBeat->isActive());
    EXPECT_EQ(counter.calls, 1);

    // After a network-break notice a close does nothing at all.
    app.NetWorkNotify();
    // The previous close stopped the heart-beat. Starting it again and showing the overlay gives
    // the ignored close something it could visibly change; the counter stays at 1.
    hub->heartBeat->activate();
    DialogWaiting::show();
    EXPECT_TRUE(app.onGameServerEvent(&close));
    EXPECT_NE(DialogWaiting::getInstance(nullptr, false)->getParent(), nullptr);
    EXPECT_TRUE(hub->heartBeat->isActive());
    EXPECT_EQ(counter.calls, 1);
    // Unregisters before the local counter goes out of scope, as the shared manager would
    // otherwise keep a dangling target.
    PlayerCommManager::getInstance()->setSocketCloseDelegate(nullptr);
}

}  // namespace
