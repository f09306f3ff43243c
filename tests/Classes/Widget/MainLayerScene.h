// A running scene with the tagged main layer that toasts, dialogs and pop-ups go to.
#pragma once

#include "Widget/DialogTip.h"
#include "engine/base/Director.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Scene.h"

namespace widgettest {

// Runs a fresh scene holding a tagged main layer (replacing the running one, if any) and steps once
// so that it is on stage. Returns the main layer.
inline engine::Layer* runSceneWithMainLayer()
{
    engine::Scene* scene = engine::Scene::create();
    engine::Layer* layer = engine::Layer::create();
    scene->addChild(layer, 0, DialogTip::TAG_SCENE_MAIN_LAYER);
    engine::Director::getInstance()->runWithScene(scene);
    engine::Director::getInstance()->step(0.0f);
    return layer;
}

}  // namespace widgettest
