// The battle loading screen's lists.
#include "fight/FightLoadList.h"

#include "engine/Log.h"
#include "engine/nodes/Node.h"
#include "engine/scene_file/SceneFileLoader.h"

#include "data/GameFightManager.h"
#include "data/GameRoleManager.h"
#include "data/GameSkillManager.h"
#include "data/QuorGameObjActiveSkill.h"
#include "data/QuorGameObjSkillEffect.h"
#include "data/QuorGameObjSprite.h"
#include "fight/FightMapMath.h"
#include "fight/FightUtil.h"

namespace FightLoadList {

// The loops pass row before column to tileName, as FightMap::initMap does, so both ask for the
// same file names. With 2 columns and 3 rows the list holds two sheets and then six tiles: rows 0,
// 1, 2 of column 0, then rows 0, 1, 2 of column 1.
std::vector<enterFightData> resourceList(int mapId, const engine::Size& mapSize)
{
    std::vector<enterFightData> list;
    list.emplace_back("res/fight_res", KIND_SHEET);
    list.emplace_back("res/skill_res", KIND_SHEET);
    const FightMapMath::TileGrid grid = FightMapMath::tileGrid(mapSize);
    for (int i = 0; i < grid.columns; ++i)
        for (int j = 0; j < grid.rows; ++j)
            list.emplace_back(FightMapMath::tileName(mapId, j, i).c_str(), KIND_TEXTURE);
    return list;
}

engine::Size readMapSize(int mapId)
{
    // Loaded only for its size; the map loads it again when it builds itself.
    engine::Node* root = engine::SceneFileLoader::createNode(FightMapMath::sceneFileName(mapId));
    if (!root) {
        engine::log("battle loading: map %d has no readable scene file; no tiles are loaded", mapId);
        return engine::Size();
    }
    // FightMap::loadScene measures its root with the same function, so the tile grid derived here
    // matches the one the map builds.
    return FightMapMath::mapSizeOf(root);
}

std::vector<enterFightData> particleList(int otherQuality)
{
    std::vector<enterFightData> list;
    GameFightManager* fight = GameFightManager::getInstance();
    GameRoleManager* roles = GameRoleManager::getInstance();
    GameSkillManager* skills = GameSkillManager::getInstance();
    const int me = FightUtil::myUserId();
    for (int i = 0; i < fight->getMemberCount(); ++i) {
        const QuorGameObjFightUser* record = fight->getMemberByIndex(i);
        // A record without a fight sprite, or whose sprite has no row, adds nothing; the other
        // members are still listed.
        if (!record || !record->getFightSprite()) continue;
        const QuorGameObjSprite* sprite = roles->getSpriteById(record->getFightSprite()->spiriteid);
        if (!sprite) continue;
        const int quality = record->userid == me ? 2 : otherQuality;
        // Repeats are kept: two members with the same skill give two entries, possibly of
        // different quality.
        for (int skillId : {sprite->activeskill1, sprite->activeskill2, sprite->activeskill3}) {
            const QuorGameObjActiveSkill* skill = skills->getActiveSkillById(skillId);
            if (!skill) continue;
            const QuorGameObjSkillEffect* effect = skills->getSkillEffectById(skill->effectid);
            if (effect && !effect->showfile.empty()) list.emplace_back(effect->showfile.c_str(), quality);
        }
    }
    return list;
}

std::string particlePath(const std::string& name, int quality)
{
    // Values other than 2 and 1 fall through to the low file. For example, "fire" with quality 1
    // gives "particles/fire_middle.p", and with 0 "particles/fire_low.p".
    const char* suffix = quality == 2 ? "" : quality == 1 ? "_middle" : "_low";
    return "particles/" + name + suffix + ".p";
}

}  // namespace FightLoadList
