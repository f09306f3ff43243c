// The battle map's pure rules, shared by the loading screen, the map and the developer test scene:
// which map a battle uses, the map size of a loaded scene file, the 512-point tile grid and its file
// names, what each tagged child of a scene file is for, and where the camera puts the map.
#pragma once

#include "engine/base/Geometry.h"

#include <string>

namespace engine {
class Node;
}

namespace FightMapMath {

constexpr int TILE_SIZE = 512;
// The child whose content size is the map size.
constexpr int TAG_MAP_SIZE = 5555;

// The map of a mode whose mode-list entry names none: 41 -> 100; 51, 81, 101 -> 102; 61, 91, 111 -> 101;
// any other -> 103.
int fallbackMapId(int modeId);
// The map id from the mode list's `mapid` (0 for a mode not listed), the battle start's override (used
// when above 0) and, when both leave nothing above 0, the mode's fallback.
int chooseMapId(int modeListMapId, int overrideMapId, int modeId);
// chooseMapId over the running battle: GameFightManager's mode and override, GameHallManager's mode list.
int currentMapId();

// "%d/map%d.csb" with the map id twice.
std::string sceneFileName(int mapId);
// "map/%d/__%02dx%02d.jpg" of (map id, row, column).
std::string tileName(int mapId, int row, int column);

// The content size of the root's direct child tagged 5555, or the root's own size when it has none.
engine::Size mapSizeOf(const engine::Node* root);

struct TileGrid {
    int columns = 0;
    int rows = 0;
};
// Whole 512-point tiles across and up (the strips beyond the last whole tile stay uncovered).
TileGrid tileGrid(const engine::Size& mapSize);
// Centre of the tile of `row` (0 = the top row) and `column` for a grid of `rows` rows of `tile`-sized tiles.
engine::Vec2 tileCentre(int row, int column, int rows, const engine::Size& tile);

// What the battle does with a direct child of the scene file's root, by its tag.
enum class ChildRole {
    MapSize,   // 5555: gives the map size
    Building,  // 10000..19999: blocks movement
    Above,     // 20000..29999: drawn over the fighters (z 7)
    Below,     // 30000..39999: drawn under them (z 0)
    Bush,      // 40000..49999: hides fighters
    Other,     // left as loaded
};
ChildRole classifyTag(int tag);
// The local z-order a role imposes, or `keep` for roles that keep theirs.
int zOrderOf(ChildRole role, int keep);

// The map root's position that keeps `point` (map points) in view: per axis 0 near the map's start,
// window - map near its end, window / 2 - point in between.
engine::Vec2 cameraOffset(const engine::Vec2& point, const engine::Size& window, const engine::Size& map);
float cameraOffsetAxis(float point, float window, float map);

}  // namespace FightMapMath
