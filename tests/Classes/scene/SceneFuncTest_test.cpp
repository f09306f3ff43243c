// The developer's map walk-through: map 102's tiles, the ball at full speed along the stick, the view
// following it up to the map's edges, its folder owner-only, and the search paths given back.
#include "tests/Classes/fight/FightTestFixture.h"

#include "engine/render/Sprite.h"
#include "scene/SceneFuncTest.h"

#include <sys/stat.h>

namespace {

class SceneFuncTestTest : public FightTest {};

TEST_F(SceneFuncTestTest, ShowsMap102WithItsTilesAndGivesTheSearchPathsBack)
{
    const std::vector<std::string> before = engine::FileUtils::getInstance()->getSearchPaths();
    {
        engine::Scene* scene = SceneFuncTest::createScene();
        ASSERT_NE(scene, nullptr);
        director()->pushScene(scene);
        stepFrames(2);
        auto* layer = static_cast<SceneFuncTest*>(scene->getChildren().front());
        int tiles = 0;
        for (engine::Node* child : layer->getMap()->getChildren())
            if (child->getContentSize().width == 512 && child->getContentSize().height == 512) ++tiles;
        EXPECT_EQ(tiles, 6) << "1536 x 1024 gives 3 x 2 tiles";
        EXPECT_EQ(engine::FileUtils::getInstance()->getSearchPaths().size(), before.size() + 2);
        director()->popScene();
        stepFrames(2);
    }
    EXPECT_EQ(engine::FileUtils::getInstance()->getSearchPaths(), before);
}

TEST_F(SceneFuncTestTest, ItsFolderIsOwnerOnly)
{
    const std::string path = SceneFuncTest::createDir("walk");
    EXPECT_EQ(path, engine::FileUtils::getInstance()->getWritablePath() + "walk");
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST_F(SceneFuncTestTest, TheBallMovesAtFullSpeedAndTheViewFollowsUpToTheEdges)
{
    SceneFuncTest* layer = SceneFuncTest::create();
    ASSERT_NE(layer, nullptr);
    layer->retain();
    const engine::Vec2 start = layer->getBall()->getPosition();
    EXPECT_EQ(start, engine::Vec2(667, 375));
    // Half a deflection moves as fast as a full one.
    layer->onJoystickMove(0.5f, 0.3f, 0.4f);
    EXPECT_NEAR(layer->getBall()->getPositionX(), 667 + 72, 0.01);
    EXPECT_NEAR(layer->getBall()->getPositionY(), 375 + 96, 0.01);
    layer->onJoystickMove(0.5f, 0, 0);
    EXPECT_NEAR(layer->getBall()->getPositionX(), 667 + 72, 0.01);

    struct Case {
        float x, y, mapX, mapY;
    };
    const Case cases[] = {
        {100, 50, 0, 0},                   // near the left and bottom edges the map stays put
        {800, 500, 667 - 800, 375 - 500},  // in the middle the ball stays at the window's centre
        {1500, 1000, 1334 - 1536, 750 - 1024},
    };
    for (const Case& c : cases) {
        layer->initPosition(engine::Vec2(c.x, c.y));
        EXPECT_EQ(layer->getBall()->getPosition(), engine::Vec2(c.x, c.y));
        EXPECT_FLOAT_EQ(layer->getMap()->getPositionX(), c.mapX) << c.x;
        EXPECT_FLOAT_EQ(layer->getMap()->getPositionY(), c.mapY) << c.y;
    }
    layer->release();
}

}  // namespace
