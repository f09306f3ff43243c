// Pieces the friends, chat and add-friend screens share: a player's head picture, the name of a grade,
// the friend test and the player's own id.
#pragma once

#include <string>

namespace engine {
class Sprite;
}

namespace SocialParts {

constexpr const char* kHeadFrame = "comm_img_38.png";

// The head picture of `iconId` (HeadSprite's rule).
engine::Sprite* headPicture(int iconId);
// The name of the grade record of `grade`; "" when there is none.
std::string gradeName(int grade);
// True when the friend list holds `userId` as a friend (relation 2).
bool isFriend(int userId);
int ownUserId();

}  // namespace SocialParts
