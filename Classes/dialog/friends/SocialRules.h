// The decisions of the friends and chat panels that need no screen: what a friend-operation reply does
// to a row, the online-first order of the rows, the add-friend id check, the world chat's scroll rule
// after a new line, and where a tap on a world-chat head leads. Tests table them without a panel.
#pragma once

#include <string>
#include <vector>

namespace SocialRules {

// Relations of a friend record.
constexpr int kRelationNone = 0;
constexpr int kRelationAsked = 1;  // a request waiting for this player's answer
constexpr int kRelationFriend = 2;

// Operations of req_opt_friend / rsp_opt_friend.
constexpr int kOptAsk = 0;
constexpr int kOptPushed = 1;
constexpr int kOptDelete = 2;
constexpr int kOptAccept = 3;
constexpr int kOptRefuse = 4;
constexpr int kOptSendGold = 5;

enum class RowChange { None, Add, Refresh, Remove };
// What a reply with `opt` does to the friends list, given whether a row of that friend is shown and
// the relation of the merged record.
RowChange rowChangeFor(int opt, bool hasRow, int relation);

// The order rows are stacked in: the indices of `online` with the online ones first, each group in
// its given order.
std::vector<int> onlineFirst(const std::vector<bool>& online);

enum class FriendId { Empty, Malformed, Ok };
// The add-friend entry: exactly six digits 0-9 with a value above 0; `value` is set for Ok.
FriendId parseFriendId(const std::string& text, int* value);

// The world chat's content offset y after a new line of `itemHeight` arrived: `total` is the height
// of every line kept with the new one, `oldY` the offset before it. A list higher than the view keeps
// the newest line in view when it was (old y 0), else keeps the same lines in view (at most scrolled
// to the oldest line kept); a shorter one shows its lines from the top.
float worldOffsetAfterLine(float oldY, float itemHeight, float total, float viewHeight);
// The offset of a list opened with `total` points of lines: the top lines when shorter than the
// view, else the newest at the bottom.
float listOffsetFor(float total, float viewHeight);

enum class HeadTap { Nothing, Invite, AlreadyFriend, AddFriend };
// A tap on the head of a line from `fromUid`: nothing for system lines (0 or less) and the player's
// own; the invite pop-up for a team captain inside the team room; else a toast for a friend and the
// add-friend confirmation for anyone else.
HeadTap headTapAction(int fromUid, int ownUid, bool captainMode, bool isFriend);

// `text` with every markup brace doubled, so that the rich-text block shows what a player typed as it
// stands (no pictures by name, no colours).
std::string plainText(const std::string& text);

}  // namespace SocialRules
