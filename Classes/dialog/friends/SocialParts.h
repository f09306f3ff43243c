// Pieces the friends, chat and add-friend screens share: a player's head picture, the name of a grade,
// the friend test and the player's own id.
#pragma once

#include <string>

namespace engine {
class Sprite;
}

namespace SocialParts {

constexpr const char* kDefaultHead = "head1001.png";
constexpr const char* kHeadFrame = "comm_img_38.png";

// The frame named by the head record of `iconId`; "head1001.png" when there is no record or no such
// frame.
engine::Sprite* headPicture(int iconId);
// The name of the grade record of `grade`; "" when there is none.
std::string gradeName(int grade);
// True when the friend list holds `userId` as a friend (relation 2).
bool isFriend(int userId);
int ownUserId();

}  // namespace SocialParts
