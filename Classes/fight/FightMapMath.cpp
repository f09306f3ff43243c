// The battle map's pure rules.
#include "fight/FightMapMath.h"

#include "engine/nodes/Node.h"

#include "data/GameFightManager.h"
#include "data/GameHallManager.h"
#include "data/QuorGameObjModel.h"

#include <cstdio>

namespace FightMapMath {

// Works out which map a battle uses, how its files are named, how it is tiled and where the camera
// puts it. Apart from currentMapId, which reads the battle and hall managers, results depend on
// the arguments alone. A scene's size feeds tileGrid, whose row count tileCentre needs to turn
// rows counted from the top into heights counted from the bottom.
int fallbackMapId(int modeId)
{
    switch (modeId) {
    case 41:
        return 100;
    case 51:
    case 81:
    case 101:
        return 102;
    case 61:
    case 91:
    case 111:
        return 101;
    default:
        return 103;
    }
}

// The order is override, mode list, fallback: (5, 0, 51) gives 5, (5, 8, 51) gives 8 and (0, 0,
// 51) gives 102.
int chooseMapId(int modeListMapId, int overrideMapId, int modeId)
{
    int mapId = modeListMapId;
    if (overrideMapId > 0) mapId = overrideMapId;
    if (mapId <= 0) mapId = fallbackMapId(modeId);
    return mapId;
}

// A mode missing from the list counts as map id 0, which lets the override or the fallback decide.
int currentMapId()
{
    GameFightManager* fight = GameFightManager::getInstance();
    const QuorGameObjModel* model = GameHallManager::getInstance()->getModelById(fight->modelId);
    return chooseMapId(model ? model->mapid : 0, fight->mapId, fight->modelId);
}

std::string sceneFileName(int mapId)
{
    char name[64];
    std::snprintf(name, sizeof(name), "%d/map%d.csb", mapId, mapId);
    return name;
}

// Row and column are padded to two digits: map 3, row 1, column 12 gives "map/3/__01x12.jpg".
std::string tileName(int mapId, int row, int column)
{
    char name[64];
    std::snprintf(name, sizeof(name), "map/%d/__%02dx%02d.jpg", mapId, row, column);
    return name;
}

engine::Size mapSizeOf(const engine::Node* root)
{
    if (!root) return engine::Size();
    const engine::Node* sizer = root->getChildByTag(TAG_MAP_SIZE);
    return sizer ? sizer->getContentSize() : root->getContentSize();
}

// The division drops the remainder: a width of 1300 gives 2 columns, covering 1024 points.
TileGrid tileGrid(const engine::Size& mapSize)
{
    TileGrid grid;
    grid.columns = mapSize.width > 0 ? static_cast<int>(mapSize.width) / TILE_SIZE : 0;
    grid.rows = mapSize.height > 0 ? static_cast<int>(mapSize.height) / TILE_SIZE : 0;
    return grid;
}

// With 3 rows of 512-point tiles the top row 0 is centred at 2 * 512 + 256 = 1280.
engine::Vec2 tileCentre(int row, int column, int rows, const engine::Size& tile)
{
    return engine::Vec2(column * tile.width + tile.width / 2, (rows - row - 1) * tile.height + tile.height / 2);
}

ChildRole classifyTag(int tag)
{
    if (tag == TAG_MAP_SIZE) return ChildRole::MapSize;
    if (tag >= 10000 && tag <= 19999) return ChildRole::Building;
    if (tag >= 20000 && tag <= 29999) return ChildRole::Above;
    if (tag >= 30000 && tag <= 39999) return ChildRole::Below;
    if (tag >= 40000 && tag <= 49999) return ChildRole::Bush;
    return ChildRole::Other;
}

int zOrderOf(ChildRole role, int keep)
{
    if (role == ChildRole::Above) return 7;
    if (role == ChildRole::Below) return 0;
    return keep;
}

// With a window of 1000 on a map of 3000, point 300 gives 0, 1500 gives -1000 and 2800 gives
// -2000. The pieces meet at 500 and 2500, so the view doesn't jump.
float cameraOffsetAxis(float point, float window, float map)
{
    if (point < window / 2) return 0;
    if (point > map - window / 2) return window - map;
    return window / 2 - point;
}

engine::Vec2 cameraOffset(const engine::Vec2& point, const engine::Size& window, const engine::Size& map)
{
    return engine::Vec2(cameraOffsetAxis(point.x, window.width, map.width),
                        cameraOffsetAxis(point.y, window.height, map.height));
}

}  // namespace FightMapMath
