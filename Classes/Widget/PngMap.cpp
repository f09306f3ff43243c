/*
 * Converts positions to tile cells and keeps a window of picture tiles around one of them.
 * initTilePosition fills the window at once; onPlayerMoveIng, to be called as the followed node
 * moves, first drops distant tiles, then adds an unloaded tile for each missing cell and queues
 * its picture. ImageDataToArray ends that path by finding the tile by file name and giving it the
 * cached texture. The file name is thus the key that ties tile, request and texture together.
 */
#include "Widget/PngMap.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "Widget/ImageDecode.h"
#include "Widget/ImageDecodeData.h"
#include "Widget/MapTileSprite.h"
#include "Widget/MvGameDelegateExt.h"
#include "core/GameDelegate.h"
#include "engine/Log.h"
#include "engine/render/TextureCache.h"

PngMap* PngMap::create(int mapId, engine::Size mapSize, engine::Size tileSize)
{
    return engine::createAutoreleased<PngMap>(mapId, mapSize, tileSize);
}

bool PngMap::init(int id, engine::Size columnsRows, engine::Size tile)
{
    if (!Layer::init()) return false;
    mapId = id;
    mapSize = columnsRows;
    tileSize = tile;
    engine::Size content(mapSize.width * tileSize.width, mapSize.height * tileSize.height);
    setContentSize(content);
    mapLayer = engine::Layer::create();
    if (!mapLayer) return false;
    mapLayer->setContentSize(content);
    addChild(mapLayer);
    loadHolder = MvGameDelegateExt::create(MakeDelegate(this, &PngMap::ImageDataToArray));
    // The holder comes back autoreleased; this reference keeps it usable for later requests until
    // the destructor.
    loadHolder->retain();
    return true;
}

PngMap::~PngMap()
{
    if (loadHolder) {
        // The callback points at this map, so it is removed before the reference is given up:
        // pending requests may still keep the holder itself alive.
        loadHolder->setDelegate(nullptr);
        loadHolder->release();
    }
}

void PngMap::onActive(bool active)
{
    if (active) {
        resume();
    } else {
        pause();
    }
}

// Rows count from the top while y grows upward, hence the flip. With 10 rows of 100 x 100 tiles,
// (250, 130) is column 2, row 8, and centreOf turns that cell back into (250, 150). The result is
// not clamped to the map.
PngMap::Cell PngMap::cellAt(engine::Vec2 position) const
{
    int rows = static_cast<int>(mapSize.height);
    return Cell{static_cast<int>(position.x / tileSize.width),
                (rows - 1) - static_cast<int>(position.y / tileSize.height)};
}

engine::Vec2 PngMap::centreOf(int column, int row) const
{
    int rows = static_cast<int>(mapSize.height);
    return engine::Vec2(column * tileSize.width + tileSize.width / 2,
                        ((rows - 1) - row) * tileSize.height + tileSize.height / 2);
}

void PngMap::tileName(int column, int row, char (&out)[64]) const
{
    // The row comes before the column: map 3, column 2, row 8 gives "map/3/__08x02.jpg".
    std::snprintf(out, sizeof out, "map/%d/__%02dx%02d.jpg", mapId, row, column);
}

// Visits at most 6 columns by 4 rows, three columns and two rows before the cell and two columns
// and one row after it, cut at the map's edges. Cell (1, 0) on a large map gives columns 0 to 3
// and rows 0 to 1.
template <class Visit> void PngMap::forEachWindowCell(Cell cell, Visit visit) const
{
    int columns = static_cast<int>(mapSize.width);
    int rows = static_cast<int>(mapSize.height);
    int firstColumn = cell.column - 3 < 0 ? 0 : cell.column - 3;
    int lastColumn = cell.column + 2 > columns - 1 ? columns - 1 : cell.column + 2;
    int firstRow = cell.row - 2 < 0 ? 0 : cell.row - 2;
    int lastRow = cell.row + 1 > rows - 1 ? rows - 1 : cell.row + 1;
    for (int column = firstColumn; column <= lastColumn; ++column) {
        for (int row = firstRow; row <= lastRow; ++row) visit(column, row);
    }
}

MapTileSprite* PngMap::findTile(const char* fileName) const
{
    if (!fileName) return nullptr;
    for (engine::Node* child : mapLayer->getChildren()) {
        MapTileSprite* tile = dynamic_cast<MapTileSprite*>(child);
        if (tile && std::strcmp(tile->fileName, fileName) == 0) return tile;
    }
    return nullptr;
}

bool PngMap::isExitTileData(const char* fileName) const
{
    return findTile(fileName) != nullptr;
}

void PngMap::initTilePosition(engine::Vec2 position)
{
    mapLayer->removeAllChildrenWithCleanup(true);
    forEachWindowCell(cellAt(position), [this](int column, int row) {
        char name[64];
        tileName(column, row, name);
        MapTileSprite* tile = MapTileSprite::create(name);
        // A picture that cannot be loaded leaves a gap rather than an empty tile.
        if (!tile) return;
        tile->setPosition(centreOf(column, row));
        // Marked as loaded so that a background load of the same name finishing later leaves it
        // alone.
        tile->loaded = true;
        mapLayer->addChild(tile);
    });
}

void PngMap::onPlayerMoveIng()
{
    if (!followedNode) return;
    Cell cell = cellAt(followedNode->getPosition());
    // Measured from the cell's centre, not the node itself, so the set of kept tiles changes only
    // when the node enters another cell.
    CleanUselessTileData(centreOf(cell.column, cell.row));
    forEachWindowCell(cell, [this](int column, int row) {
        char name[64];
        tileName(column, row, name);
        if (isExitTileData(name)) return;
        MapTileSprite* tile = MapTileSprite::createInthread(name);
        if (!tile) return;
        tile->setPosition(centreOf(column, row));
        // Added before its picture is queued: the completion finds the tile by name, and the next
        // call sees it and makes no second request.
        mapLayer->addChild(tile);
        ImageDecode::shareCCImageDecode()->appendImageData(new ImageDecodeData(name, loadHolder));
    });
}

// The kept area, three columns and two rows to either side of a cell's centre, is wider than the
// window that gets requested. A node stepping back and forth over a cell border therefore does not
// drop and reload the same tiles.
void PngMap::CleanUselessTileData(engine::Vec2 centre)
{
    float keepX = 3.5f * tileSize.width;
    float keepY = 2.5f * tileSize.height;
    bool removed = true;
    while (removed) {
        removed = false;
        for (engine::Node* child : mapLayer->getChildren()) {
            const engine::Vec2& at = child->getPosition();
            if (std::fabs(at.x - centre.x) <= keepX && std::fabs(at.y - centre.y) <= keepY) continue;
            MapTileSprite* tile = dynamic_cast<MapTileSprite*>(child);
            engine::log("remove sprite==========>>>>>>>>>>>>>    %s", tile ? tile->fileName : "");
            mapLayer->removeChild(child, true);
            removed = true;
            // Removing a child changes the list being walked, so the walk ends here and starts
            // again until a pass removes nothing.
            break;
        }
    }
}

bool PngMap::ImageDataToArray(void* data)
{
    const ImageDecodeData* record = static_cast<const ImageDecodeData*>(data);
    MapTileSprite* tile = findTile(record->path);
    if (!tile) {
        // The tile was dropped while its picture loaded: nobody will show the texture.
        engine::TextureCache::getInstance()->removeTextureForKey(record->path);
        return true;
    }
    // A tile dropped and requested again can have two loads under one name; the first to finish
    // fills it and the second is ignored.
    if (!tile->loaded) {
        engine::Texture2D* texture = engine::TextureCache::getInstance()->getTextureForKey(record->path);
        if (texture) {
            tile->initWithTexture(texture);
            tile->loaded = true;
        }
    }
    return true;
}
