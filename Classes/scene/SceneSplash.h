// A second start page (black, one centred picture, 3 seconds, then the login scene). Kept beside the
// welcome scene; the application starts with the welcome scene instead.
#pragma once

#include "engine/nodes/Layer.h"

namespace engine {
class Scene;
}

class SceneSplash : public engine::Layer {
public:
    using engine::Layer::init;
    static constexpr int TAG_SCENE = 9100019;
    static constexpr float SHOW_SECONDS = 3.0f;

    static engine::Scene* createScene(bool loadSheets);
    static SceneSplash* create(bool loadSheets);
    virtual bool init(bool loadSheets);
    // Replaces the running scene by the login scene in normal mode.
    void onActionEnd();
};
