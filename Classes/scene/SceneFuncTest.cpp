// The developer's map walk-through.
#include "scene/SceneFuncTest.h"

#include "engine/Log.h"
#include "engine/base/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene_file/SceneFileLoader.h"

#include "Widget/WidgetJoystick.h"
#include "core/NbxPhoneUtils.h"
#include "fight/FightMapMath.h"

#include <cmath>
#include <cstdio>

// A layer that could not be made gives a null scene, so the caller has to test the result before
// running it.
engine::Scene* SceneFuncTest::createScene()
{
    SceneFuncTest* layer = create();
    if (!layer) return nullptr;
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(layer);
    return scene;
}

SceneFuncTest* SceneFuncTest::create()
{
    return engine::createAutoreleased<SceneFuncTest>();
}

SceneFuncTest::~SceneFuncTest()
{
    unscheduleUpdate();
    // The walk-through borrowed the search paths; the game that opened it gets them back.
    if (searchPathsChanged) engine::FileUtils::getInstance()->setSearchPaths(savedSearchPaths);
}

// A null name stands for the writable path itself. A folder that cannot be created is only logged
// and its path is returned all the same, so the result does not prove that the folder exists.
std::string SceneFuncTest::createDir(const char* name)
{
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string path = files->getWritablePath() + (name ? name : "");
    if (!files->isDirectoryExist(path) && !files->createDirectory(path, 0700))
        engine::log("test scene: cannot create the folder %s", path.c_str());
    return path;
}

void SceneFuncTest::initSearchPaths()
{
    engine::FileUtils* files = engine::FileUtils::getInstance();
    // The list has to be saved before the first change below. The flag tells the destructor that
    // there is something to restore; if init stops before this point, the destructor leaves the
    // paths alone.
    savedSearchPaths = files->getSearchPaths();
    searchPathsChanged = true;
    char version[16];
    std::snprintf(version, sizeof(version), "%d", NbxPhoneUtils::getApkVersion());
    const std::string versioned = createDir(version);
    files->addSearchPath("map");
    std::vector<std::string> paths = {versioned + "/map"};
    // "map" was added before this loop reads the list, so it is carried over with the rest. The
    // versioned folder stays in front: {A, B} becomes {versioned/map, A, B}.
    for (const std::string& path : files->getSearchPaths()) paths.push_back(path);
    files->setSearchPaths(paths);
}

bool SceneFuncTest::init()
{
    if (!engine::Layer::init()) return false;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    // The order matters from here on: the search paths must be set before the sheets and the map
    // are loaded by relative name, and the map must exist before the ball becomes its child.
    initSearchPaths();
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    frames->addSpriteFramesWithFile("res/fight_res.plist", "res/fight_res.png");
    frames->addSpriteFramesWithFile("res/role_res.plist", "res/role_res.png");
    buildMap();

    joystick = WidgetJoystick::create("fight_jsbg.png", 110, "fight_jshandler.png", 45);
    if (joystick) {
        const engine::Size bg = joystick->getBgSize();
        joystick->setPosition(bg.width / 2 + 50, bg.height / 2 + 50);
        joystick->moveTarget = this;
        joystick->moveHandler = static_cast<WidgetJoystick::MoveHandler>(&SceneFuncTest::onJoystickMove);
        joystick->endCallback = [this](WidgetJoystick* sender) { onJoystickMoveEnd(sender); };
        addChild(joystick);
    }

    ball = engine::Sprite::create("role/ball.png");
    const float across = ball->getContentSize().width;
    // The ball is drawn 100 points wide whatever its image measures: a 200-wide image gets scale
    // 0.5. A width of zero keeps scale 1 instead of dividing by zero.
    const float scale = across > 0 ? 100 / across : 1.0f;
    ball->setScale(scale);
    ball->setCascadeOpacityEnabled(true);
    ball->setPosition(win.width / 2, win.height / 2);
    map->addChild(ball);
    engine::Sprite* portrait = engine::Sprite::createWithSpriteFrameName("role1001.png");
    portrait->setPosition(ball->getContentSize().width / 2, ball->getContentSize().height / 2);
    // The portrait inherits the ball's scale, so the inverse cancels it: 0.5 on the ball and 2
    // here draw it at its own size. Its position is in the ball's unscaled coordinates, and order
    // -1 puts it behind the ball.
    portrait->setScale(1 / scale);
    ball->addChild(portrait, -1);
    initPosition(ball->getPosition());
    return true;
}

void SceneFuncTest::buildMap()
{
    map = engine::SceneFileLoader::createNode(FightMapMath::sceneFileName(MAP_ID));
    if (!map) {
        engine::log("test scene: map %d not loaded; walking over an empty map", MAP_ID);
        // An empty node of window size stands in for the map, so that the tiles, the ball and the
        // camera still have a parent and a size to work with.
        map = engine::Node::create();
        map->setContentSize(engine::Director::getInstance()->getWinSize());
    }
    map->setPosition(0, 0);
    addChild(map);
    mapSize = FightMapMath::mapSizeOf(map);
    const FightMapMath::TileGrid grid = FightMapMath::tileGrid(mapSize);
    for (int c = 0; c < grid.columns; ++c) {
        for (int r = 0; r < grid.rows; ++r) {
            engine::Sprite* tile = engine::Sprite::create(FightMapMath::tileName(MAP_ID, r, c));
            tile->setPosition(FightMapMath::tileCentre(r, c, grid.rows, tile->getContentSize()));
            map->addChild(tile);
        }
    }
}

void SceneFuncTest::onJoystickMove(float dt, float x, float y)
{
    // Dividing by the stick's length leaves only its direction. With dt 0.5 and a stick at (3, 4),
    // d is 5 and the ball moves by (72, 96), which is 120 points. A centred stick has length zero
    // and must return before the division.
    const float d = std::sqrt(x * x + y * y);
    if (d <= 0) return;
    // Full speed along the stick whatever its deflection.
    initPosition(ball->getPosition() + engine::Vec2(BALL_SPEED * dt * x / d, BALL_SPEED * dt * y / d));
}

void SceneFuncTest::onJoystickMoveEnd(WidgetJoystick*) {}

// Needs the map, the ball and mapSize, so init calls it last. Ball and camera take the same
// position, which keeps the view in step with each move.
void SceneFuncTest::initPosition(const engine::Vec2& pos)
{
    ball->setPosition(pos);
    map->setPosition(FightMapMath::cameraOffset(pos, engine::Director::getInstance()->getWinSize(), mapSize));
}
