// The first scene: loads the shared sprite sheets, shows the logos and notice lines on a white page
// for 2 seconds, then replaces itself by the login scene.
#pragma once

#include "engine/nodes/Layer.h"

namespace engine {
class Scene;
}

class SceneWelcome : public engine::Layer {
public:
    using engine::Layer::init;
    static constexpr int TAG_SCENE = 9100019;
    static constexpr float SHOW_SECONDS = 2.0f;

    // A scene node (tag 9100019) holding the layer (tag 9100002); null when the layer fails.
    static engine::Scene* createScene(bool loadSheets);
    static SceneWelcome* create(bool loadSheets);
    // Loads the sheets when asked, lays out the page and starts the 2-second timer.
    virtual bool init(bool loadSheets);
    // Replaces the running scene by the login scene in normal mode.
    void onActionEnd();
};
