// A clean application world per test: a fresh director (1334 x 750 frame), a private writable and
// resource folder, the desktop host's answers, a silent audio backend, the test's own clock (the
// engine's time moves only with the stepped frames), and every singleton the flow touches reset
// before and after.
#pragma once

#include <gtest/gtest.h>

#include "Widget/DialogTip.h"
#include "Widget/DialogWaiting.h"
#include "app/GameFlowLinks.h"
#include "core/CommStr.h"
#include "core/GameAudioManager.h"
#include "core/GameManager.h"
#include "core/GameParticlesManager.h"
#include "core/GameSetConf.h"
#include "core/GameSpriteFrameMgr.h"
#include "core/GameUpdateTime.h"
#include "core/GameVersion.h"
#include "data/GameHallManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/base/Director.h"
#include "engine/base/ManualClock.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/StoredSettings.h"
#include "engine/render/SpriteFrameCache.h"
#include "host/CredentialStore.h"
#include "host/DesktopHost.h"
#include "host/MemoryCredentialStore.h"
#include "net/SocketNetwork.h"
#include "support/TempDir.h"
#include "support/TestClock.h"

#include <chrono>
#include <memory>

class AppTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetShared();
        engine::setClock(&appClock);
        testClock.follow([this](double seconds) { appClock.advance(seconds); });
        host.install();
        engine::FileUtils* files = engine::FileUtils::getInstance();
        files->setWritablePath(dir.path() + "/");
        files->setResourceRoot(dir.path());
        engine::AudioEngine::getInstance()->setBackend(std::make_shared<engine::SilentAudioBackend>());
        director()->setFrameSize(engine::Size(1334, 750));
    }
    void TearDown() override
    {
        resetShared();
        engine::setClock(nullptr);
    }

    static void resetShared()
    {
        GameFlowLinks::clearAllData();
        GameHallManager::removeSelf();
        GameManager::destroyInstance();
        SocketNetwork::destroySharedNetwork();
        DialogWaiting::destroyInstance();
        DialogTip::removeSelf();
        CommStr::removeCommStr();
        GameAudioManager::removeSelf();
        GameParticlesManager::removeSelf();
        GameSpriteFrameMgr::destroy();
        GameSetConf::removeSelf();
        GameUpdateTime::removeSelf();
        GameVersion::removeSelf();
        engine::Director::destroyInstance();
        engine::SpriteFrameCache::destroyInstance();
        engine::AudioEngine::destroyInstance();
        engine::StoredSettings::destroyInstance();
        engine::FileUtils::destroyInstance();
        host::CredentialStore::setShared(std::make_shared<host::MemoryCredentialStore>());
        GameFlowLinks::setServerAddresses("127.0.0.1", "127.0.0.1");
        GameFlowLinks::setLoginPortOverride(0);
        GameFlowLinks::setUpdatePortOverride(0);
    }

    static engine::Director* director() { return engine::Director::getInstance(); }

    // Runs a fresh scene with a root layer (tag 9100002) and steps once; returns the layer.
    engine::Layer* runSceneWithRootLayer()
    {
        engine::Scene* scene = engine::Scene::create();
        engine::Layer* layer = engine::Layer::create();
        scene->addChild(layer, 0, DialogWaiting::TAG_SCENE_MAIN_LAYER);
        if (director()->getRunningScene())
            director()->replaceScene(scene);
        else
            director()->runWithScene(scene);
        director()->step(0.0f);
        return layer;
    }

    void stepFrames(int count, float dt = testsupport::kFrameStep)
    {
        for (int i = 0; i < count; ++i) testClock.step(dt);
    }

    // Steps the frame loop on the test clock, 60 frames a second, until `done` holds or `seconds`
    // of test time have passed; whether `done` held.
    template <class Pred> bool runUntil(Pred done, double seconds)
    {
        return testClock.runUntil([&] { return static_cast<bool>(done()); }, seconds);
    }
    void runFor(double seconds)
    {
        runUntil([] { return false; }, seconds);
    }

    // Puts a started loopback peer's script on the test clock, and makes every frame wait until the
    // peer has answered what reached it and its answers have reached the client.
    template <class LoopbackPeer> void keepTimeWith(LoopbackPeer& peer) { testsupport::keepTimeWith(testClock, peer); }

    static int64_t systemWallMilliseconds()
    {
        using namespace std::chrono;
        return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    }

    testsupport::TempDir dir;
    // Today's date, moving only with the frames.
    engine::ManualClock appClock{1000.0, systemWallMilliseconds()};
    testsupport::TestClock testClock;
    host::DesktopHost host;
};
