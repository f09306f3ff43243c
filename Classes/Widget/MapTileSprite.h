// One square picture tile of a streamed map; it remembers its file name and, when it goes,
// takes its texture out of the texture cache.
#pragma once

#include "engine/render/Sprite.h"

class MapTileSprite : public engine::Sprite {
public:
    // An autoreleased tile showing the picture, loaded now; null when the picture cannot be
    // loaded or the name is longer than 63 characters.
    static MapTileSprite* create(const char* fileName);
    // An autoreleased tile without a texture that only remembers the name (null when too long).
    static MapTileSprite* createInthread(const char* fileName);
    // Removes the texture of its file from the texture cache.
    ~MapTileSprite() override;

    const char* getFileName() const { return fileName; }
    bool isLoaded() const { return loaded; }
    void setLoaded(bool value) { loaded = value; }

    char fileName[64] = {0};
    bool loaded = false;

private:
    bool setFileName(const char* name);
};
