// A clean client per login test: stored settings and credentials in a temporary folder, a stepped
// clock, a running scene with a main layer for toasts, and a fresh hub; the hall singletons, the
// toasts, the transport and the engine are reset afterwards.
#pragma once

#include "Widget/DialogTip.h"
#include "core/GameManager.h"
#include "data/GameCommMgr.h"
#include "data/GameHallManager.h"
#include "data/GameUser.h"
#include "engine/base/Clock.h"
#include "engine/base/Director.h"
#include "engine/base/ManualClock.h"
#include "engine/nodes/Layer.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/StoredSettings.h"
#include "host/CredentialStore.h"
#include "net/SocketNetwork.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Classes/Widget/MainLayerScene.h"
#include "Classes/core/CallRecorder.h"
#include "support/TempDir.h"
#include "support/TestClock.h"

class LoginTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine::setClock(&clock);
        engine::FileUtils::getInstance()->setWritablePath(dir.file("writable"));
        engine::FileUtils::getInstance()->createDirectory(dir.file("writable"));
        engine::StoredSettings::destroyInstance();
        host::CredentialStore::setShared(nullptr);
        director()->setFrameSize(engine::Size(960, 640));
        mainLayer = widgettest::runSceneWithMainLayer();
        hub = GameManager::getInstance();
        hub->init();
        user = hub->getGameUser();
    }
    void TearDown() override
    {
        GameHallManager::removeSelf();
        GameCommMgr::removeSelf();
        GameManager::destroyInstance();
        SocketNetwork::destroySharedNetwork();
        DialogTip::removeSelf();
        engine::Director::destroyInstance();
        engine::StoredSettings::destroyInstance();
        engine::FileUtils::destroyInstance();
        host::CredentialStore::setShared(nullptr);
        engine::setClock(nullptr);
    }

    static engine::Director* director() { return engine::Director::getInstance(); }
    static engine::StoredSettings* settings() { return engine::StoredSettings::getInstance(); }
    static std::string secret(const std::string& key)
    {
        return host::CredentialStore::shared()->read(key).value_or("<none>");
    }
    std::string sessionKey() const
    {
        char key[8];
        user->getSessionKey(key);
        return std::string(key, sizeof(key));
    }
    // The texts of the toasts on the main layer, oldest first.
    std::vector<std::string> toasts() const { return widgettest::toastTextsOn(mainLayer); }

    testsupport::TempDir dir;
    engine::ManualClock clock{1000.0, 1700000000000};
    // What stepFramesUntil() steps; a test with a loopback peer keeps its time with keepTimeWith().
    testsupport::TestClock testClock;
    engine::Layer* mainLayer = nullptr;
    GameManager* hub = nullptr;
    GameUser* user = nullptr;
};

// Records what the callbacks of the login flows receive.
using Calls = coretest::CallRecorder;
