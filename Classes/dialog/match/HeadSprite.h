// The avatar picture the lobby's room screens show for a player's icon id: the sprite frame that the
// avatar table names for it, or "head1001.png" when the table has no such record or the frame is not
// loaded.
#pragma once

namespace engine {
class Sprite;
}

namespace HeadSprite {

// The frame name shown for `iconId`.
const char* frameNameFor(int iconId);
// A sprite of that frame (an empty sprite, with the frame helper's log line, when even the fallback
// is missing).
engine::Sprite* create(int iconId);

}  // namespace HeadSprite
