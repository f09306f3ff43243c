// A running scene with the tagged main layer that toasts, dialogs and pop-ups go to.
#pragma once

#include "Widget/DialogTip.h"
#include "engine/base/Director.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Scene.h"
#include "engine/render/Label.h"

#include <string>
#include <vector>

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

// The toasts shown on `layer`, oldest first.
inline std::vector<engine::Node*> toastsOn(engine::Node* layer)
{
    std::vector<engine::Node*> out;
    for (engine::Node* child : layer->getChildren()) {
        if (child->getTag() == DialogTip::TAG_TIP) out.push_back(child);
    }
    return out;
}

// The texts of those toasts, oldest first.
inline std::vector<std::string> toastTextsOn(engine::Node* layer)
{
    std::vector<std::string> out;
    for (engine::Node* tip : toastsOn(layer)) {
        for (engine::Node* part : tip->getChildren()) {
            if (auto* label = dynamic_cast<engine::Label*>(part)) out.push_back(label->getString());
        }
    }
    return out;
}

}  // namespace widgettest
