// A developer's walk-through of a battle map: map 102 from its scene file and tiles, and a ball with a
// sprite portrait that a joystick moves at 240 points per second while the view follows it. Nothing in
// the game opens it; SceneFuncTest::createScene() wraps it in a scene of its own.
#pragma once

#include "engine/nodes/Layer.h"

#include <string>
#include <vector>

class WidgetJoystick;
namespace engine {
class Scene;
class Sprite;
}  // namespace engine

class SceneFuncTest : public engine::Layer {
public:
    static constexpr int MAP_ID = 102;
    static constexpr float BALL_SPEED = 240;

    static engine::Scene* createScene();
    static SceneFuncTest* create();
    // Puts the file search paths back as they were before init.
    ~SceneFuncTest() override;
    bool init() override;

    // The writable folder followed by `name`, created owner-only when it is missing.
    static std::string createDir(const char* name);
    void onJoystickMove(float dt, float x, float y);
    void onJoystickMoveEnd(WidgetJoystick* sender);
    // The ball at `pos` (map points, not clamped) and the map placed to keep it in view.
    void initPosition(const engine::Vec2& pos);

    engine::Node* getMap() const { return map; }
    engine::Sprite* getBall() const { return ball; }
    WidgetJoystick* getJoystick() const { return joystick; }

private:
    void initSearchPaths();
    void buildMap();

    engine::Node* map = nullptr;  // children
    WidgetJoystick* joystick = nullptr;
    engine::Sprite* ball = nullptr;
    engine::Size mapSize;
    std::vector<std::string> savedSearchPaths;
    bool searchPathsChanged = false;
};
