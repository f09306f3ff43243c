// A player card of the sprite choices' right column: the card picture stretched to the card's height,
// optionally the highlight of the own card, the head frame near the top with the picked fighter's
// picture in it (a sprite named "head" whose tag is the frame's height), and the player's name.
#pragma once

#include <string>

namespace engine {
class MenuItem;
class Node;
class Sprite;
}  // namespace engine

namespace SelectRoleCard {

// A plain menu item of "select_img_8.png"'s width and `height`; the head frame's top edge stands
// `headTopGap` below the card's top. Autoreleased.
engine::MenuItem* create(float height, bool highlighted, const std::string& name, float headTopGap);
// The card's "head" sprite, or null.
engine::Sprite* head(const engine::Node* card);
// Shows "role<id>.png" on `head` at the scale (its tag - `margin`) / the picture's height. Nothing
// (false) when the frame is missing or already shown.
bool showSprite(engine::Sprite* head, int spriteId, float margin);
// Shows on `card` the sprite that seated player `userId` has picked, read from the matching manager's
// seat record now (cards keep only the player's id: every room notice replaces those records).
// Nothing for an empty seat (userId 0), a player no longer seated or no pick yet.
void showSeatPick(engine::MenuItem* card, int userId, float margin);

}  // namespace SelectRoleCard
