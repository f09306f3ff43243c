// Small helpers the battle's screens share: labels in the game font, sprites of sheet frames and text
// lookups.
#pragma once

#include "engine/base/Color.h"

#include <string>

namespace engine {
class Label;
class Sprite;
}  // namespace engine

namespace FightUtil {

constexpr const char* FONT = "fonts/FZY3JW.TTF";

// A label in the game font.
engine::Label* label(const std::string& text, float size);
// A sprite of the named frame; an empty sprite (and a log line) when the frame is missing.
engine::Sprite* frameSprite(const std::string& frameName);
// Text `id` of text table `table`; "" when missing.
const char* str(int id, int table = 0);
// The own user id.
int myUserId();

}  // namespace FightUtil
