// Avatar pictures by icon id, with the common fallback.
#include "dialog/HeadSprite.h"

#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"

#include "data/GameHeadManager.h"
#include "data/QuorGameObjHead.h"
#include "scene/SceneUtil.h"

// Turns an icon id into a loaded frame name, with a missing table record and an unloaded frame
// both ending at the same fallback.
const char* HeadSprite::frameNameOr(const std::string& file)
{
    // The returned pointer belongs to the caller's string, so it is valid only while that string
    // lives unchanged.
    if (!file.empty() && engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(file)) return file.c_str();
    return FALLBACK;
}

const char* HeadSprite::frameNameFor(int iconId)
{
    const QuorGameObjHead* head = GameHeadManager::getInstance()->getHeadById(iconId);
    return head ? frameNameOr(head->file) : FALLBACK;
}

engine::SpriteFrame* HeadSprite::frameFor(int iconId)
{
    return engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frameNameFor(iconId));
}

engine::Sprite* HeadSprite::create(int iconId)
{
    return SceneUtil::frameSprite(frameNameFor(iconId));
}
