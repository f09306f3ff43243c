// A clean engine per widget test: a fresh director with a 960 x 640 window and a running scene
// whose main layer carries the tag every scene gives it; the shared toolkit singletons are reset.
#pragma once

#include <gtest/gtest.h>

#include "Classes/Widget/MainLayerScene.h"

#include "Widget/DialogTip.h"
#include "Widget/DialogWaiting.h"
#include "core/CommStr.h"
#include "core/GameAudioManager.h"
#include "engine/base/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/nodes/Layer.h"
#include "engine/platform/FileUtils.h"

class WidgetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetShared();
        director()->setFrameSize(engine::Size(960, 640));
    }
    void TearDown() override { resetShared(); }

    static void resetShared()
    {
        DialogWaiting::destroyInstance();
        DialogTip::removeSelf();
        CommStr::removeCommStr();
        GameAudioManager::removeSelf();
        engine::Director::destroyInstance();
        engine::FileUtils::destroyInstance();
    }

    static engine::Director* director() { return engine::Director::getInstance(); }
    static engine::EventDispatcher* dispatcher() { return director()->getEventDispatcher(); }

    // Runs (or replaces the running scene with) a fresh scene holding a tagged main layer, and
    // steps once so that it is on stage. Returns the main layer.
    engine::Layer* runSceneWithMainLayer() { return widgettest::runSceneWithMainLayer(); }

    void stepFrames(int count, float dt)
    {
        for (int i = 0; i < count; ++i) director()->step(dt);
    }
};
