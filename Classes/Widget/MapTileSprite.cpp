/*
 * Ties a texture cache entry to a tile's life through the stored file name: a non-empty name makes
 * the destructor remove that entry. Creation that fails therefore clears the name before deleting
 * the tile.
 */
#include "Widget/MapTileSprite.h"

#include <cstring>

#include "engine/Log.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

bool MapTileSprite::setFileName(const char* name)
{
    // 63 characters still fit with the terminator; 64 are refused rather than cut, since a cut
    // name would address another cache entry.
    if (!name || std::strlen(name) >= sizeof fileName) {
        engine::log("MapTileSprite: tile name too long: %.63s...", name ? name : "");
        return false;
    }
    std::strncpy(fileName, name, sizeof fileName - 1);
    return true;
}

MapTileSprite* MapTileSprite::create(const char* name)
{
    MapTileSprite* tile = new MapTileSprite();
    engine::Texture2D* texture = nullptr;
    // The name is checked first, so a null or overlong one never reaches the cache.
    if (!tile->setFileName(name) || !(texture = engine::TextureCache::getInstance()->addImage(name)) ||
        !tile->initWithTexture(texture)) {
        // Nothing of this name is held, so the destructor must not drop a texture others use.
        tile->fileName[0] = '\0';
        delete tile;
        return nullptr;
    }
    tile->autorelease();
    return tile;
}

MapTileSprite* MapTileSprite::createInthread(const char* name)
{
    MapTileSprite* tile = new MapTileSprite();
    if (!tile->setFileName(name) || !tile->init()) {
        // No texture was loaded here, so the destructor must leave the cache alone.
        tile->fileName[0] = '\0';
        delete tile;
        return nullptr;
    }
    tile->autorelease();
    return tile;
}

MapTileSprite::~MapTileSprite()
{
    if (fileName[0] != '\0') engine::TextureCache::getInstance()->removeTextureForKey(fileName);
}
