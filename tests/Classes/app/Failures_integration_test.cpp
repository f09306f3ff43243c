// Failures a player can meet on the road to the lobby, against the loopback peer: replies longer
// than the frame header's 16-bit length, a hall entry whose answer never comes, a refused guest
// registration, and a device that cannot keep the new account.
#include "tests/Classes/app/LobbyRoadFixture.h"

#include "Widget/DialogCommon.h"
#include "Widget/DialogWaiting.h"
#include "app/GameApplication.h"
#include "app/WidgetLoading.h"
#include "data/GameUser.h"
#include "data/PlayerFriendManager.h"
#include "data/PlayerMailManager.h"
#include "data/PlayerRankManager.h"
#include "dialog/LobbyIds.h"
#include "engine/ui/Menu.h"
#include "host/FileCredentialStore.h"
#include "scene/SceneLogin.h"
#include "scene/SceneMain.h"
#include "scene/SceneUtil.h"
#include "support/LogCapture.h"
#include "tests/Classes/Widget/MainLayerScene.h"
#include "tests/peer/Peer.h"
#include "tests/peer/PeerHandlers.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <memory>
#include <string>
#include <vector>

namespace {

using qvpeer::Role;

// While it lives, no file of this process may grow past `bytes`: writes fail as on a full disk.
class FullDisk {
public:
    // Saves the current limit and signal action, then lowers the limit for the whole process, so
    // the client and the loopback peer's own file writes are both held to it. With 0 bytes no
    // regular file can grow at all.
    explicit FullDisk(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_old);
        // The default action of SIGXFSZ kills the process. With the signal ignored, a write past
        // the limit returns an error instead, which is what the code under test must meet.
        m_oldSignal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_old;
        // The hard limit stays as it was: a process without privileges may raise its soft limit
        // again up to the hard one, but could not win back a lowered hard limit.
        limit.rlim_cur = bytes;
        m_ok = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FullDisk() { lift(); }
    // May be called early by a test and again by the destructor: the first call clears m_ok, so
    // the second does nothing. The limit goes back before the signal action, so at no point can an
    // oversized write meet the default action and end the process.
    void lift()
    {
        if (!m_ok) return;
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldSignal);
        m_ok = false;
    }
    bool ok() const { return m_ok; }

private:
    rlimit m_old{};
    void (*m_oldSignal)(int) = SIG_DFL;
    bool m_ok = false;
};

// The lookups give null while their scene or node is not there, so predicates can poll them across
// scene changes. The assertions inside press and tap return from the helper alone: a failed one
// marks the test as failed, but the test body runs on.
class FailuresTest : public LobbyRoadTest {
protected:
    void SetUp() override
    {
        LobbyRoadTest::SetUp();
        // A fatal assertion in the base SetUp leaves just that function, so without this check the
        // set-up would go on with a half-built fixture.
        if (HasFatalFailure()) return;
        ASSERT_TRUE(useSampleResources());
    }

    // The scene tag is compared before the static_cast, which itself checks nothing: in another
    // scene the root layer is of a different class.
    SceneLogin* loginLayer() const
    {
        return sceneTag() == SceneLogin::TAG_SCENE ? static_cast<SceneLogin*>(SceneUtil::runningRootLayer()) : nullptr;
    }
    WidgetLoading* loadingWidget() const
    {
        SceneLogin* login = loginLayer();
        return login ? static_cast<WidgetLoading*>(login->getChildByName(SceneLogin::LOADING_NAME)) : nullptr;
    }
    // The dialog counts as blocking while it hangs on a parent node; the instance itself may exist
    // without one.
    static bool waitingBlocks() { return DialogWaiting::getInstance(nullptr, false)->getParent() != nullptr; }

    // A new start of the program over the same folders and credential file: nothing of the run before
    // stays in memory.
    void restart(const std::string& credentials)
    {
        app.reset();
        // Must come before the lines below. It destroys the file utilities, audio engine and
        // director, puts an empty memory credential store in place and sets both port overrides to
        // 0, so anything set earlier would be lost and the new start would find neither the
        // account file nor the peer.
        resetShared();
        engine::FileUtils* files = engine::FileUtils::getInstance();
        files->setWritablePath(dir.path() + "/");
        files->setResourceRoot(dir.file("res"));
        engine::AudioEngine::getInstance()->setBackend(std::make_shared<engine::SilentAudioBackend>());
        director()->setFrameSize(engine::Size(1334, 750));
        host::CredentialStore::setShared(std::make_shared<host::FileCredentialStore>(credentials));
        GameFlowLinks::setLoginPortOverride(peer.port(Role::Login));
        GameFlowLinks::setUpdatePortOverride(peer.port(Role::Update));
    }

    // Taps a box's OK (true) or cancel button as the player does.
    static void press(engine::Node* boxNode, bool ok)
    {
        auto* box = dynamic_cast<DialogCommon*>(boxNode);
        ASSERT_NE(box, nullptr);
        engine::Menu* menu = nullptr;
        // A failed cast leaves menu null, so after a loop without a match the assertion below
        // catches it.
        for (engine::Node* child : box->getPanel()->getChildren())
            if ((menu = dynamic_cast<engine::Menu*>(child))) break;
        ASSERT_NE(menu, nullptr);
        // The hidden close button, then cancel (when there is one), then OK.
        std::vector<engine::Node*> buttons;
        // Leaving out the hidden close button makes the first entry cancel and the last one OK. In
        // a box with a single button both ends are that button, so either value of ok presses it.
        for (engine::Node* item : menu->getChildren())
            if (item->isVisible()) buttons.push_back(item);
        ASSERT_FALSE(buttons.empty());
        tap(ok ? buttons.back() : buttons.front());
    }

    // A tap (touch 0) on the middle of a menu item.
    static void tap(engine::Node* item)
    {
        ASSERT_NE(item, nullptr);
        // An item's position is in its parent's space, hence the conversion through the parent and
        // not through the item.
        const engine::Vec2 at = item->getParent()->convertToWorldSpace(item->getPosition());
        engine::EventDispatcher* dispatcher = director()->getEventDispatcher();
        dispatcher->handleTouch(engine::EventTouch::EventCode::Began, 0, at);
        dispatcher->handleTouch(engine::EventTouch::EventCode::Ended, 0, at);
    }
};

// The running number is joined straight onto the text before it, so ids stay distinct: "userid: 3"
// with a count of 3 gives userid 30, 31 and 32.
std::string repeated(int count, const std::string& before, const std::string& after)
{
    std::string text;
    for (int i = 0; i < count; ++i) text += before + std::to_string(i) + after;
    return text;
}

TEST_F(FailuresTest, RepliesLongerThanTheSixteenBitLengthReachTheLobbyWhole)
{
    // The replies are set before the lobby is entered because they are asked for on the way there.
    // A mail's title and text take 14 + 39 = 53 bytes, so 1000 mails pass 65535 bytes once the
    // other fields add 13 bytes to each.
    peer.setReply("qv.rsp_mail",
                  "userid: 10001\n" + repeated(1000, "mails { index: ",
                                               " opt: 0 fromuid: 0 time: 1699995000 title: \"Season rewards\" "
                                               "context: \"Your season rewards are here: 300 gold.\" }\n"));
    peer.setReply("qv.rsp_my_friend",
                  "userid: 10001\n" +
                      repeated(5000, "friends { userid: 3", " relation: 2 nick: \"Friend\" iconid: 1001 grade: 3 }\n"));
    peer.setReply("qv.rsp_rank", "userid: 10001\ngraderank {\n" +
                                     repeated(10000, "  graderank { rank: ",
                                              " userid: 20001 name: \"Iron Owl\" icon: 1001 grade: 6 star: 12 }\n") +
                                     "}\n");
    ASSERT_TRUE(enterLobby(kNewPlayerLoginWithoutNotice));

    for (const char* type : {"qv.rsp_mail", "qv.rsp_my_friend", "qv.rsp_rank"}) {
        bool long_ = false;
        // 65535 is the largest length 16 bits can hold. Looking at the peer's own record of sent
        // frames keeps the counts below from passing on replies that were short after all.
        for (const qvpeer::FrameRecord& frame : peer.frames())
            if (!frame.fromClient && frame.typeName == type && frame.payload.size() > 65535) long_ = true;
        EXPECT_TRUE(long_) << type << " was not sent longer than 64 KB";
    }
    // Exact counts, since a reply cut short or split wrongly would lose entries.
    EXPECT_EQ(PlayerMailManager::getInstance()->getMailCount(), 1000);
    EXPECT_EQ(PlayerFriendManager::getInstance()->getFriendCount(true, true), 5000);
    EXPECT_EQ(PlayerRankManager::getInstance()->getGradeCount(), 10000);
}

TEST_F(FailuresTest, AHallEntryAnswerThatNeverComesEndsAtTheServerDownBox)
{
    peer.setHandler("qv.req_mail", {});  // load 9 never completes
    testsupport::LogCapture log;
    // Uses launch and not enterLobby, as the lobby is not reached in this test.
    ASSERT_TRUE(launch(kNewPlayerLoginWithoutNotice));
    ASSERT_TRUE(runUntil([&] { return !peer.requests("qv.req_mail").empty(); }, 30));
    WidgetLoading* loading = loadingWidget();
    ASSERT_NE(loading, nullptr);
    // Remembered to show further down that giving up leaves the loading at the step it was stuck
    // on.
    const int step = loading->getStep();
    // 20 seconds of engine time, whatever the wall clock does: 19 s are not enough.
    stepFrames(19 * 60);
    EXPECT_EQ(loading->getChildByTag(WidgetLoading::TAG_SERVER_DOWN), nullptr);
    // 19 s and 2 s make 21 s since the mail request was seen, so the box must have come between
    // the two checks, around the 20 s mark.
    stepFrames(2 * 60);
    auto* box = dynamic_cast<DialogCommon*>(loading->getChildByTag(WidgetLoading::TAG_SERVER_DOWN));
    ASSERT_NE(box, nullptr) << "still waiting";
    EXPECT_TRUE(loading->hasGivenUp());
    EXPECT_EQ(loading->getStep(), step);
    EXPECT_EQ(log.count("hall entry: no answer for 20 seconds"), 1);
    EXPECT_FALSE(waitingBlocks());
    EXPECT_TRUE(peer.requests("qv.req_hall").empty());
    // Its button quits, pressed as the player presses it.
    press(box, true);
    director()->step(0);
    EXPECT_TRUE(director()->isEnded());
}

TEST_F(FailuresTest, ARefusedRegistrationUnblocksTheLoginSceneAndMayBeTriedAgain)
{
    peer.setReply("qv.rsp_register", "result: false\ntip: \"No more guests today\"\n");
    ASSERT_TRUE(launch(kNewPlayerLoginWithoutNotice));
    // The toast is matched against the client's own text; the tip in the peer's reply is not
    // looked for.
    const std::string refused = SceneUtil::str(TEXT_REGISTER_REFUSED);
    // False while the login scene is not up yet, so it can be polled right from the launch.
    auto toasted = [&] {
        SceneLogin* login = loginLayer();
        if (!login) return false;
        const std::vector<std::string> toasts = widgettest::toastTextsOn(login);
        return std::find(toasts.begin(), toasts.end(), refused) != toasts.end();
    };
    ASSERT_TRUE(runUntil(toasted, 30)) << "no toast";
    EXPECT_FALSE(waitingBlocks()) << "the waiting block stays";
    SceneLogin* login = loginLayer();
    EXPECT_EQ(loadingWidget(), nullptr);

    // The server accepts the next one; the player presses the account button.
    peer.setReply("qv.rsp_register", "result: true\nusername: \"guest10001\"\npwd: \"p4ss-10001\"\n");
    runFor(3.5);  // the toasts fade
    // Null when the menu or its button is missing; tap asserts on that.
    engine::Node* account =
        login->getLoginMenu() ? login->getLoginMenu()->getChildByTag(SceneLogin::TAG_ACCOUNT_LOGIN) : nullptr;
    tap(account);
    ASSERT_TRUE(runUntil([&] { return sceneTag() == SceneMain::TAG_SCENE; }, 60)) << "lobby not reached";
    // The refused request and the one from the button press.
    EXPECT_EQ(peer.requests("qv.req_register").size(), 2u);
}

TEST_F(FailuresTest, AnAccountTheDeviceCannotKeepIsToldKeptForTheSessionAndSavedOnRetry)
{
    const std::string credentials = dir.file("credentials");
    // Set before the launch, and backed by a file: the memory store left by the fixture's reset
    // would not notice a full disk.
    host::CredentialStore::setShared(std::make_shared<host::FileCredentialStore>(credentials));
    ASSERT_TRUE(launch(kNewPlayerLoginWithoutNotice));
    ASSERT_TRUE(runUntil([&] { return loginLayer() != nullptr; }, 30));

    // The disk fills up just before the registration is answered.
    std::unique_ptr<FullDisk> full;
    peer.setHandler("qv.req_register", [&](qvpeer::PeerExchange& exchange) {
        // The limit is in force before the reply leaves, so the client cannot save the account
        // first.
        full = std::make_unique<FullDisk>(0);
        exchange.reply("qv.rsp_register");
    });
    engine::Node* box = nullptr;
    ASSERT_TRUE(runUntil(
        [&] {
            SceneLogin* login = loginLayer();
            return login && (box = login->getChildByTag(SceneLogin::TAG_ACCOUNT_NOT_KEPT)) != nullptr;
        },
        30))
        << "the player is not told";
    // Shows that the limit really was applied. It has to be asked before lift, which clears the
    // flag.
    ASSERT_TRUE(full && full->ok());
    full->lift();
    // Drops the handler that would fill the disk again and that holds a reference to the local
    // variable full.
    peer.setHandler("qv.req_register", qvpeer::answerWith("qv.rsp_register"));
    GameUser* user = GameManager::getInstance()->getGameUser();
    EXPECT_FALSE(user->isAccountKept());
    EXPECT_EQ(user->getUserName(), "guest10001") << "kept in memory for the session";
    EXPECT_EQ(user->getPassWord(), "p4ss-10001");

    // Room again: the player's retry keeps it, and the session goes on with it.
    press(box, true);
    // No frame is stepped between the press and this check, so the save has to happen within the
    // tap itself.
    EXPECT_TRUE(user->isAccountKept());
    EXPECT_EQ(loginLayer()->getChildByTag(SceneLogin::TAG_ACCOUNT_NOT_KEPT), nullptr);
    ASSERT_TRUE(runUntil([&] { return sceneTag() == SceneMain::TAG_SCENE; }, 60)) << "lobby not reached";
    EXPECT_TRUE(user->isAccountKept());
    // Read through a second store opened on the same path, so the value does not come from the
    // session's own store object.
    EXPECT_EQ(host::FileCredentialStore(credentials).read("PassWord").value_or(""), "p4ss-10001");
    ASSERT_EQ(peer.requests("qv.req_register").size(), 1u);

    // The next start logs in with that account: no second guest.
    restart(credentials);
    ASSERT_TRUE(launch(kNewPlayerLoginWithoutNotice));
    ASSERT_TRUE(runUntil([&] { return sceneTag() == SceneMain::TAG_SCENE; }, 60)) << "lobby not reached again";
    EXPECT_EQ(peer.requests("qv.req_register").size(), 1u);
    // The peer runs on through the restart and its records add up: one login from each start, and
    // still the single registration of the first.
    EXPECT_EQ(peer.requests("qv.req_login").size(), 2u);
    EXPECT_EQ(GameManager::getInstance()->getGameUser()->getUserName(), "guest10001");
}

TEST_F(FailuresTest, AStoredNameWithoutItsPasswordIsNotReplacedByANewGuestUnasked)
{
    // Just the name is stored, with no password beside it, which is the state that must lead to a
    // question and not to a registration.
    engine::StoredSettings::getInstance()->setStringForKey("UserName", "guest10001");
    engine::StoredSettings::getInstance()->flush();
    ASSERT_TRUE(launch(kNewPlayerLoginWithoutNotice));
    engine::Node* ask = nullptr;
    ASSERT_TRUE(runUntil(
        [&] {
            SceneLogin* login = loginLayer();
            return login && (ask = login->getChildByTag(SceneLogin::TAG_ACCOUNT_UNREADABLE)) != nullptr;
        },
        30))
        << "no question";
    // Gives an unasked registration half a second to show itself; checked at once, the empty list
    // would prove little.
    runFor(0.5);
    EXPECT_TRUE(peer.requests("qv.req_register").empty());
    EXPECT_FALSE(waitingBlocks());

    // Cancel keeps the account and asks again at the next press; OK registers.
    press(ask, false);
    runFor(0.3);
    EXPECT_EQ(loginLayer()->getChildByTag(SceneLogin::TAG_ACCOUNT_UNREADABLE), nullptr);
    EXPECT_TRUE(peer.requests("qv.req_register").empty());
    tap(loginLayer()->getLoginMenu()->getChildByTag(SceneLogin::TAG_ACCOUNT_LOGIN));
    ASSERT_TRUE(runUntil(
        [&] {
            // Looks the box up anew, since the one found before was closed by cancel. The pointer
            // itself is the answer: runUntil turns it into a bool.
            return (ask = loginLayer() ? loginLayer()->getChildByTag(SceneLogin::TAG_ACCOUNT_UNREADABLE) : nullptr);
        },
        30));
    press(ask, true);
    ASSERT_TRUE(runUntil([&] { return sceneTag() == SceneMain::TAG_SCENE; }, 60)) << "lobby not reached";
    // One registration over the whole test, so neither the launch nor the cancelled question sent
    // another.
    EXPECT_EQ(peer.requests("qv.req_register").size(), 1u);
}

}  // namespace
