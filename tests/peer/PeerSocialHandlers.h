// The peer's other players, for the friends and chat roads: a second player who accepts friend
// requests and answers private messages, and a third who refuses requests. Friend operations answer
// with rsp_opt_friend (and the other player's answer right after it), private messages are delivered
// back to their sender (and answered), world lines are echoed to the channel under kOwnNick. A test plays anything else
// (a request from a player, a friend going off line, lines of the channel, an invitation) with push().
#pragma once

#include "tests/peer/Peer.h"

#include <map>
#include <string>

namespace qvpeer {

// The player who accepts requests and answers messages, and the one who refuses.
constexpr int kFriendlyPlayer = 100002;
constexpr const char* kFriendlyNick = "Calm Owl";
constexpr int kShyPlayer = 100003;
constexpr const char* kShyNick = "Bold Hare";
// The name the channel gives the player's own world lines.
constexpr const char* kOwnNick = "guest10001";
// The friendly player's answer to every private message.
constexpr const char* kFriendlyAnswer = "Nice to hear from you!";

// `text` as a quoted string of the protocol's text form.
std::string quotedText(const std::string& text);

// Adds the friend, private chat and world chat handlers to `handlers`.
void addSocialHandlers(std::map<std::string, PeerHandler>& handlers);

}  // namespace qvpeer
