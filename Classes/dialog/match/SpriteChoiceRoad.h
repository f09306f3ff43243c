// Where a found match leads from the matching screens: the sprite choice for single or team battles,
// or the tutorial's sprite choice, added to the lobby's dialog layer.
#pragma once

namespace SpriteChoiceRoad {

// The room the server opened: the team sprite choice when `team`, else the single one.
void openForRoom(bool team);
// The tutorial's sprite choice, after the tutorial matching.
void openForTutorial();

}  // namespace SpriteChoiceRoad
