// Avatar pictures by icon id, with the common fallback.
#include "dialog/match/HeadSprite.h"

#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"

#include "data/GameHeadManager.h"
#include "scene/SceneUtil.h"

namespace {
// Turns an icon id into a sprite frame name that is known to be loaded, or else this fallback
// name, and makes the sprite from it.
constexpr const char* kFallback = "head1001.png";
}

// The result may point into the head record's own string, so use it at once or copy it.
const char* HeadSprite::frameNameFor(int iconId)
{
    const QuorGameObjHead* head = GameHeadManager::getInstance()->getHeadById(iconId);
    if (head && !head->file.empty() && engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(head->file))
        return head->file.c_str();
    return kFallback;
}

engine::Sprite* HeadSprite::create(int iconId)
{
    return SceneUtil::frameSprite(frameNameFor(iconId));
}
