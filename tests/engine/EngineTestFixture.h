// A clean engine per test: a fresh director (scheduler, actions, input) with a 960 x 640 window, torn
// down afterwards together with everything autoreleased.
#pragma once

#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Director.h"
#include "engine/nodes/Scene.h"

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine::Director::destroyInstance();
        director()->setFrameSize(engine::Size(960, 640));
    }
    void TearDown() override { engine::Director::destroyInstance(); }

    static engine::Director* director() { return engine::Director::getInstance(); }

    // Runs a fresh scene and steps once so that it is on stage.
    engine::Scene* runScene()
    {
        engine::Scene* scene = engine::Scene::create();
        director()->runWithScene(scene);
        director()->step(0.0f);
        return scene;
    }

    void stepFrames(int count, float dt)
    {
        for (int i = 0; i < count; ++i) director()->step(dt);
    }
};
