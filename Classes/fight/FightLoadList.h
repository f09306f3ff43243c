// What the battle loading screen loads, one entry per frame: the two battle sheets, every tile of the
// battle map, and the particle effects of every member's skills.
#pragma once

#include "engine/base/Geometry.h"

#include <string>
#include <vector>

// One entry of a loading list. In the resource list `kind` is 0 (a sprite sheet "<name>.plist" with
// "<name>.png") or 1 (a texture file); in the particle list it is the particle quality (0, 1, 2).
struct enterFightData {
    enterFightData(const char* name, int kind) : name(name ? name : ""), kind(kind) {}
    std::string name;
    int kind;
};

namespace FightLoadList {

constexpr int KIND_SHEET = 0;
constexpr int KIND_TEXTURE = 1;

// The two battle sheets, then the tiles of `mapId` (of a map of `mapSize`), column by column and
// within a column row by row from the top.
std::vector<enterFightData> resourceList(int mapId, const engine::Size& mapSize);
// The map size of `mapId`, read from its scene file; (0, 0) with one log line when it can't be read.
engine::Size readMapSize(int mapId);
// The effects of the members' three active skills, quality 2 for the own record and
// `otherQuality` for the others; entries without a skill, effect or picture are left out.
std::vector<enterFightData> particleList(int otherQuality);
// The particle file a name and quality load: "particles/<name>[_middle|_low].p".
std::string particlePath(const std::string& name, int quality);

}  // namespace FightLoadList
