// A scroll view draws its content only inside its view rectangle, and a view inside another
// only inside the overlap of both.
#include "engine/ui/ScrollView.h"

#include <gtest/gtest.h>

#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Scene.h"
#include "engine/render/RenderTestView.h"

namespace {

using engine::Color4B;
using engine::LayerColor;
using engine::ScrollView;
using engine::Size;
using engine::Vec2;
using rendertest::Rgba;

class ScrollViewRenderTest : public rendertest::RenderTest {};

TEST_F(ScrollViewRenderTest, ContentIsClippedToTheViewAndNestedViewsToTheOverlap)
{
    auto* director = engine::Director::getInstance();
    engine::Scene* scene = engine::Scene::create();
    director->runWithScene(scene);

    // Outer view (40..140, 40..120) over a red 300 x 300 content.
    ScrollView* outer = ScrollView::create(Size(100, 80), LayerColor::create(Color4B(255, 0, 0, 255), 300, 300));
    outer->setPosition(40, 40);
    scene->addChild(outer);
    // Inner view at (200, 50) in the outer content, which sits at the outer view's origin: it
    // reaches past the outer view's right edge, so only x 140 must bound it.
    ScrollView* inner = ScrollView::create(Size(60, 30), LayerColor::create(Color4B(0, 0, 255, 255), 300, 300));
    inner->setPosition(80, 20);  // world (120..180, 60..90)
    outer->getContainer()->addChild(inner);
    // An unclipped view for reference.
    ScrollView* open = ScrollView::create(Size(20, 20), LayerColor::create(Color4B(0, 255, 0, 255), 60, 60));
    open->setClippingToBounds(false);
    open->setPosition(250, 150);
    scene->addChild(open);

    director->step(0.016f);

    struct Case {
        int x, y;
        Rgba expected;
        const char* what;
    };
    const Rgba red{255, 0, 0, 255}, blue{0, 0, 255, 255}, green{0, 255, 0, 255}, black{0, 0, 0, 255};
    const Case cases[] = {
        {45, 45, red, "outer view"},
        {139, 119, red, "outer view's top-right corner"},
        {20, 20, black, "left of and below the outer view"},
        {200, 100, black, "outer content beyond the view"},
        {60, 130, black, "above the outer view"},
        {130, 70, blue, "inner view inside the outer one"},
        {150, 70, black, "inner view beyond the outer view's edge"},
        {300, 200, green, "an unclipped view draws its whole content"},
    };
    for (const Case& c : cases) {
        Rgba got = rendertest::readPixel(c.x, c.y);
        EXPECT_TRUE(rendertest::near(got, c.expected)) << c.what << ": " << got;
    }
}

}  // namespace
