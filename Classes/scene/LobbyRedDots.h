// When the lobby's buttons carry a red notice dot: one predicate per button over the managers' data,
// and where on the button the dot sits.
#pragma once

#include "engine/base/Geometry.h"

namespace LobbyRedDots {

// A mail still carries attached items.
bool mailHasAttachments();
// Unread private messages, or friend requests waiting for this player's answer.
bool friendsNeedAttention();
// Today's check-in is still open.
bool checkInOpen();
// The seven-day award of the current day can be taken.
bool sevenDayOpen();
// The player never chose a name (the nickname is the user id), or a sprite is newly marked.
bool badgeNeedsAttention();
// Some owned sprite's next star needs star-up stones, and the player owns enough of them.
bool starUpAffordable();
// Some task or activity chest can be taken.
bool taskTakeable();
// The nickname, read as a decimal number, equals the user id.
bool nameNeverChosen();

// One button's dot: the button's tag, the predicate and the dot's offset from the button's top-right
// corner (the dot stands at (width + dx, height + dy)).
struct Dot {
    int buttonTag;
    bool (*due)();
    engine::Vec2 fromTopRight;
};
// The lobby's dots in the order they are refreshed each frame (the badge's tag is the head item's).
const Dot* dots(int* count);

}  // namespace LobbyRedDots
