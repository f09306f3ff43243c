// Helpers of the battle's screens.
#include "fight/FightUtil.h"

#include "engine/render/Label.h"
#include "engine/render/Sprite.h"

#include "core/CommStr.h"
#include "core/GameManager.h"
#include "data/GameUser.h"

namespace FightUtil {

engine::Label* label(const std::string& text, float size)
{
    return engine::Label::createWithTTF(text, FONT, size);
}

engine::Sprite* frameSprite(const std::string& frameName)
{
    return engine::Sprite::createWithSpriteFrameName(frameName);
}

const char* str(int id, int table)
{
    // A missing text becomes an empty string, so callers can build a std::string from the result
    // without a null check.
    const char* text = CommStr::getCommStr()->getStr(id, table);
    return text ? text : "";
}

int myUserId()
{
    // Reads the id afresh on each call; the game user must already exist.
    return GameManager::getInstance()->getGameUser()->userId;
}

}  // namespace FightUtil
