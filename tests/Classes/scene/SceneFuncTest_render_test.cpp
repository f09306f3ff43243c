// The developer's map walk-through offscreen over the sample resources: map 102's tiles, the ball at
// the window's centre and the joystick at its corner; its picture goes to the gallery.
#include "tests/Classes/fight/FightTestFixture.h"

#include "Widget/WidgetJoystick.h"
#include "engine/render/Sprite.h"
#include "scene/SceneFuncTest.h"
#include "support/ScreenCheck.h"

namespace {

using testsupport::kAny;
using testsupport::ScreenCheck;

class SceneFuncTestScreen : public FightTest {
protected:
    void attachView() override { attached = screen.attach(); }

    ScreenCheck screen;
    bool attached = false;
};

TEST_F(SceneFuncTestScreen, MapWalkThrough)
{
    ASSERT_TRUE(attached) << "no offscreen GL context";
    engine::Scene* scene = SceneFuncTest::createScene();
    ASSERT_NE(scene, nullptr);
    director()->pushScene(scene);
    stepFrames(2);
    auto* layer = static_cast<SceneFuncTest*>(scene->getChildren().front());
    engine::Node* topLeft = nullptr;
    for (engine::Node* child : layer->getMap()->getChildren())
        if (child->getContentSize().width == 512 && child->getPosition() == engine::Vec2(256, 768)) topLeft = child;
    ASSERT_NE(topLeft, nullptr);
    // The ball starts at the window's centre, (667, 375) of the map: the map stays at the origin.
    screen.expect({{"ball", layer->getBall(), {667, 375}, {100, 100}},
                   {"top-left tile", topLeft, {256, 768}, {512, 512}},
                   {"joystick", layer->getJoystick(), {160, 160}, {kAny, kAny}}});
    EXPECT_FALSE(screen.screenshot("map_walk_through").empty());
}

}  // namespace
