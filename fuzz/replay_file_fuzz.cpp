// Feeds arbitrary text as a replay file (--replay) and plays what it reads into a running scene on
// the offscreen view: every step read writes back as a line that reads as the same step, and the
// player presses, drags and types through the event dispatcher without harm, whatever the points,
// tags and counts.
#include "InputPlayer.h"
#include "InputScript.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Director.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Scene.h"
#include "engine/render/GLView.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "fuzz/support/FuzzScratch.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// A frame budget per input: waits that never end stop here.
constexpr int kMaxFrames = 240;

struct World {
    bool hasView = false;
    World()
    {
        fuzzworld::scratchFolder();
        hasView = fuzzworld::attachOffscreenView();
        engine::Director* director = engine::Director::getInstance();
        director->setFrameSize(engine::Size(1334, 750));
        engine::Scene* scene = engine::Scene::create();
        scene->setTag(9100021);
        engine::Layer* layer = engine::Layer::create();
        scene->addChild(layer, 0, 9100002);
        // Something to press: a button with a tag in the middle of the window.
        engine::MenuItem* button = engine::MenuItem::create([](engine::Ref*) {});
        button->setContentSize(engine::Size(200, 80));
        button->setTag(400003);
        engine::Menu* menu = engine::Menu::createWithItem(button);
        menu->setPosition(667, 375);
        layer->addChild(menu);
        director->runWithScene(scene);
        director->step(0);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static World world;
    std::vector<InputStep> steps;
    std::string error;
    if (!parseInputScript(std::string(reinterpret_cast<const char*>(data), size), &steps, &error)) {
        if (error.compare(0, 5, "line ") != 0) std::abort();
        return 0;
    }
    for (const InputStep& step : steps) {
        std::vector<InputStep> again;
        if (!parseInputScript(step.format() + "\n", &again, &error) || again.size() != 1 ||
            again[0].format() != step.format())
            std::abort();
    }
    if (!world.hasView) return 0;
    InputPlayer player(steps);
    engine::Director* director = engine::Director::getInstance();
    auto* view = dynamic_cast<engine::GLView*>(director->getView());
    if (!view) return 0;
    for (int frame = 0; frame < kMaxFrames && !player.finished(); ++frame) {
        player.advance(view);
        director->step(1.0f / 60);
    }
    engine::AutoreleasePool::getInstance().drain();
    return 0;
}
