// A clean hub connected to a loopback game server for the player-manager tests: replies and pushes
// go out as server frames and are dispatched by the real hub; requests are read back and deciphered
// with the session key. A running scene with a main layer shows the toasts.
#pragma once

#include "Widget/DialogTip.h"
#include "Widget/DialogWaiting.h"
#include "core/CommStr.h"
#include "core/GameDelegate.h"
#include "core/GameDelegateFor.h"
#include "core/GameManager.h"
#include "data/GameUser.h"
#include "engine/base/Clock.h"
#include "engine/base/Director.h"
#include "engine/base/ManualClock.h"
#include "engine/nodes/Layer.h"
#include "engine/platform/FileUtils.h"
#include "net/SocketNetwork.h"

#include <gtest/gtest.h>

#include "Classes/Widget/MainLayerScene.h"
#include "Classes/core/CallRecorder.h"
#include "Classes/core/ClientRequest.h"
#include "Classes/core/ServerFrame.h"
#include "Classes/net/LoopbackPeer.h"
#include "support/StepFrames.h"
#include "support/TempDir.h"

#include "msg_commtip.pb.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace playertest {

constexpr int kOwnUserId = 4242;
constexpr char kSessionKey[8] = {'s', 'e', 's', 's', '-', 'k', 'e', 'y'};

// A request as the server reads it.
struct SentRequest {
    std::string typeName;
    std::string payload;
    template <class Message> Message as() const
    {
        Message m;
        EXPECT_EQ(typeName, m.GetTypeName());
        EXPECT_TRUE(m.ParsePartialFromString(payload));
        return m;
    }
};

// A callback receiver that records the messages (or arguments) it is called with.
using Recorder = coretest::CallRecorder;

// Counts how many callbacks made with it are alive and how often they were called.
struct Tally {
    int alive = 0;
    int calls = 0;
};

// `Base` is GameDelegateFor<...> where the holder takes only callbacks of one argument type.
template <class Base = GameDelegateBase> class CountedDelegate : public Base {
public:
    explicit CountedDelegate(Tally& tally) : Base(&tally, nullptr), m_tally(tally) { ++m_tally.alive; }
    CountedDelegate(const CountedDelegate& other) : Base(other), m_tally(other.m_tally) { ++m_tally.alive; }
    ~CountedDelegate() override { --m_tally.alive; }
    GameDelegateBase* Copy() const override { return new CountedDelegate(*this); }
    bool Invoke(void*) override
    {
        ++m_tally.calls;
        return true;
    }

private:
    Tally& m_tally;
};

class PlayerHubTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetShared();
        engine::setClock(&clock);
        engine::Director::getInstance()->setFrameSize(engine::Size(960, 640));
        writeCommonTexts();
        runSceneWithMainLayer();
        hub = GameManager::getInstance();
        hub->init();
        hub->getGameUser()->setUserId(kOwnUserId);
        hub->getGameUser()->setSessionKey(kSessionKey);
        hub->regMsgHandler("qv.rsp_commtip", MakeDelegate(this, &PlayerHubTest::onSentinel));
        ASSERT_TRUE(hub->connectGameServer("127.0.0.1", peer.port(), MakeDelegate(&connection, &Recorder::onCall)));
        ASSERT_TRUE(peer.accept());
        ASSERT_TRUE(stepUntil([&] { return connection.calls() > 0; }));
    }
    void TearDown() override
    {
        GameManager::destroyInstance();
        SocketNetwork::destroySharedNetwork();
        resetShared();
        engine::setClock(nullptr);
    }
    static void resetShared()
    {
        DialogWaiting::destroyInstance();
        DialogTip::removeSelf();
        CommStr::removeCommStr();
        engine::Director::destroyInstance();
        engine::FileUtils::destroyInstance();
    }

    // Common text n reads "common n".
    void writeCommonTexts()
    {
        std::filesystem::create_directories(files.file("chs/str"));
        std::ofstream out(files.file("chs/str/comm_str.txt"), std::ios::binary);
        for (int i = 0; i < 400; ++i) out << i << ":common " << i << ";\n";
        out.close();
        engine::FileUtils::getInstance()->setSearchPaths({files.path()});
    }

    void runSceneWithMainLayer() { mainLayer = widgettest::runSceneWithMainLayer(); }

    bool stepUntil(const std::function<bool()>& done, int timeoutMs = 3000)
    {
        return testsupport::stepFramesUntil(done, timeoutMs);
    }

    // Sends `message` as the server and steps until the hub has dispatched it (a marker frame
    // that follows it in the same stream has arrived).
    void deliver(const google::protobuf::MessageLite& message)
    {
        const int before = m_sentinels;
        qv::rsp_commtip marker;
        marker.set_tip("marker");
        ASSERT_TRUE(peer.sendAll(serverFrame(message) + serverFrame(marker)));
        ASSERT_TRUE(stepUntil([&] { return m_sentinels > before; })) << message.GetTypeName();
    }

    // The next request the client sent, or an empty type name when none came in time.
    SentRequest nextRequest(int timeoutMs = 2000)
    {
        coretest::ClientRequest request = coretest::readClientRequest(peer, kSessionKey, timeoutMs);
        SentRequest out;
        if (!request.received) return out;
        out.typeName = request.typeName;
        EXPECT_EQ(request.cipherMode, 2) << out.typeName;
        out.payload = request.payload;
        return out;
    }
    template <class Message> Message expectRequest()
    {
        SentRequest sent = nextRequest();
        return sent.as<Message>();
    }
    bool noMoreRequests() { return nextRequest(150).typeName.empty(); }

    // The texts of the toasts on the main layer, oldest first.
    std::vector<std::string> toasts() const { return widgettest::toastTextsOn(mainLayer); }

    static std::string serverFrame(const google::protobuf::MessageLite& msg)
    {
        return coretest::serverFrame(msg, 5000);
    }

    testsupport::TempDir files;
    engine::ManualClock clock{1000.0, 1700000000000};
    GameManager* hub = nullptr;
    engine::Layer* mainLayer = nullptr;
    Recorder connection;
    nettest::LoopbackPeer peer;

private:
    bool onSentinel(void*)
    {
        ++m_sentinels;
        return true;
    }
    int m_sentinels = 0;
};

}  // namespace playertest
