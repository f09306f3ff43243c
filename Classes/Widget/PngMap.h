// A layer that shows a large map of square picture tiles and keeps only the tiles around a
// followed node: tiles that come near are created and their pictures loaded in the background,
// tiles that fall far behind are dropped with their textures.
#pragma once

#include "engine/nodes/Layer.h"

class MapTileSprite;
class MvGameDelegateExt;

class PngMap : public engine::Layer {
public:
    // An autoreleased map of `mapSize` tiles (columns, rows) of `tileSize` points whose pictures
    // are "map/<mapId>/__<row>x<column>.jpg"; null when initialisation fails.
    static PngMap* create(int mapId, engine::Size mapSize, engine::Size tileSize);
    PngMap() = default;
    // Detaches the loads still pending, so a picture that arrives later reaches nothing.
    ~PngMap() override;

    using engine::Layer::init;
    bool init(int mapId, engine::Size mapSize, engine::Size tileSize);

    const engine::Size& getMapSize() const { return mapSize; }
    const engine::Size& getTileSize() const { return tileSize; }
    engine::Layer* getMapLayer() const { return mapLayer; }

    // True resumes the map's scheduled work and actions, false pauses them.
    void onActive(bool active);
    // Removes every tile and loads the window of tiles around `position` at once.
    void initTilePosition(engine::Vec2 position);
    // Drops the tiles far from the followed node and requests the missing ones around it.
    void onPlayerMoveIng();
    // Whether a tile with this file name is present.
    bool isExitTileData(const char* fileName) const;
    // Removes the tiles more than 3.5 tile widths or 2.5 tile heights from `centre`.
    void CleanUselessTileData(engine::Vec2 centre);
    // Completion of a picture load; `record` is an ImageDecodeData (it starts with the path).
    bool ImageDataToArray(void* record);

    // The node around which tiles stay loaded; not owned, set by the owner.
    engine::Node* followedNode = nullptr;

private:
    struct Cell {
        int column;
        int row;
    };
    Cell cellAt(engine::Vec2 position) const;
    engine::Vec2 centreOf(int column, int row) const;
    void tileName(int column, int row, char (&out)[64]) const;
    MapTileSprite* findTile(const char* fileName) const;
    template <class Visit> void forEachWindowCell(Cell cell, Visit visit) const;

    engine::Size tileSize;
    engine::Size mapSize;
    engine::Layer* mapLayer = nullptr;
    int mapId = 0;
    MvGameDelegateExt* loadHolder = nullptr;
};
