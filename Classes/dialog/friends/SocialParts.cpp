// Shared pieces of the social screens.
#include "dialog/friends/SocialParts.h"

#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"

#include "core/GameManager.h"
#include "data/GameGradingManager.h"
#include "data/GameHeadManager.h"
#include "data/GameUser.h"
#include "data/PlayerFriendManager.h"
#include "data/QuorGameObjGrading.h"
#include "data/QuorGameObjHead.h"
#include "dialog/HeadSprite.h"
#include "dialog/friends/SocialRules.h"
#include "scene/SceneUtil.h"

namespace SocialParts {

engine::Sprite* headPicture(int iconId)
{
    // Handed back as the base Sprite, so code that uses the header needs no HeadSprite
    // declaration.
    return HeadSprite::create(iconId);
}

std::string gradeName(int grade)
{
    // The lookup can give null for a grade without a record, hence the test before the name is
    // read; the name goes out as a string of its own.
    const QuorGameObjGrading* record = GameGradingManager::getInstance()->getGradingById(grade);
    return record ? record->name : std::string();
}

bool isFriend(int userId)
{
    // Being in the list is not enough: a record with relation 1 is a request still waiting for an
    // answer and gives false, as does a missing record.
    const QuorGameObjFriend* record = PlayerFriendManager::getInstance()->getFriendByUid(userId);
    return record && record->relation == SocialRules::kRelationFriend;
}

int ownUserId()
{
    // Read from the game user on each call, so that user must exist by then.
    return GameManager::getInstance()->getGameUser()->getUserId();
}

}  // namespace SocialParts
