// An image item shows its normal, selected and disabled pictures as its state changes.
#include "engine/ui/MenuItemImage.h"

#include <gtest/gtest.h>

#include "engine/nodes/Scene.h"
#include "engine/render/RenderTestView.h"
#include "engine/render/TestImages.h"
#include "engine/ui/Menu.h"

namespace {

using rendertest::Rgba;

using MenuItemImageRenderTest = rendertest::FileRenderTest;

// Each picture is one solid colour, red, blue or green, so a single pixel tells which of them was
// drawn.
TEST_F(MenuItemImageRenderTest, ShowsThePictureOfItsState)
{
    ASSERT_TRUE(rendertest::writePng(dir.file("n.png"), rendertest::solid(40, 20, 255, 0, 0, 255), 40, 20));
    ASSERT_TRUE(rendertest::writePng(dir.file("s.png"), rendertest::solid(40, 20, 0, 0, 255, 255), 40, 20));
    ASSERT_TRUE(rendertest::writePng(dir.file("d.png"), rendertest::solid(40, 20, 0, 255, 0, 255), 40, 20));
    auto* item = engine::MenuItemImage::create("n.png", "s.png", "d.png");
    ASSERT_TRUE(item);
    EXPECT_EQ(item->getContentSize(), engine::Size(40, 20));
    item->setPosition(100, 100);
    engine::Menu* menu = engine::Menu::createWithItem(item);
    // The menu goes to the origin, so the item's position (100, 100) is also where it lies on
    // screen, and that is the pixel read back below.
    menu->setPosition(0, 0);
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(menu);
    auto* director = engine::Director::getInstance();
    director->runWithScene(scene);

    struct Case {
        const char* state;
        Rgba colour;
    };
    const Case cases[] = {{"normal", {255, 0, 0, 255}}, {"selected", {0, 0, 255, 255}}, {"disabled", {0, 255, 0, 255}}};
    for (const Case& c : cases) {
        std::string state = c.state;
        // Clearing the selection first undoes what the case before left behind; otherwise the
        // selected state could carry over into the disabled case.
        item->unselected();
        item->setEnabled(state != "disabled");
        if (state == "selected") item->selected();
        // The old frame is wiped before the new one is drawn, so a picture left from the case
        // before can't pass for this one.
        glClear(GL_COLOR_BUFFER_BIT);
        director->step(0.016f);
        Rgba got = rendertest::readPixel(100, 100);
        EXPECT_TRUE(rendertest::near(got, c.colour)) << c.state << ": " << got;
    }
}

}  // namespace
