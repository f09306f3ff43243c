// The one rule for a player's head picture on every screen: the sprite frame that the avatar table
// names for the icon id, or "head1001.png" when the table has no such record or the frame is not
// loaded.
#pragma once

#include <string>

namespace engine {
class Sprite;
class SpriteFrame;
}  // namespace engine

namespace HeadSprite {

constexpr const char* FALLBACK = "head1001.png";

// `file` when a frame of that name is loaded, else the fallback's name.
const char* frameNameOr(const std::string& file);
// The frame name shown for `iconId`.
const char* frameNameFor(int iconId);
// The frame shown for `iconId`; null only when even the fallback is not loaded.
engine::SpriteFrame* frameFor(int iconId);
// A sprite of that frame (an empty sprite, with the frame helper's log line, when even the fallback
// is missing).
engine::Sprite* create(int iconId);

}  // namespace HeadSprite
