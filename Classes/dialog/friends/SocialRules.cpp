// The friends and chat panels' decisions.
#include "dialog/friends/SocialRules.h"

#include "Widget/WidgetRichText.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace SocialRules {

RowChange rowChangeFor(int opt, bool hasRow, int relation)
{
    switch (opt) {
    case kOptAsk:
    case kOptPushed:
    case kOptAccept:
    case kOptSendGold:
        if (!hasRow) return relation != kRelationNone ? RowChange::Add : RowChange::None;
        return relation != kRelationNone ? RowChange::Refresh : RowChange::Remove;
    case kOptDelete:
    case kOptRefuse:
        return hasRow ? RowChange::Remove : RowChange::None;
    default:
        return RowChange::None;
    }
}

std::vector<int> onlineFirst(const std::vector<bool>& online)
{
    std::vector<int> order;
    order.reserve(online.size());
    for (int pass = 0; pass < 2; ++pass)
        for (size_t i = 0; i < online.size(); ++i)
            if (online[i] == (pass == 0)) order.push_back(static_cast<int>(i));
    return order;
}

FriendId parseFriendId(const std::string& text, int* value)
{
    if (text.empty()) return FriendId::Empty;
    if (text.size() != 6) return FriendId::Malformed;
    int number = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return FriendId::Malformed;
        number = number * 10 + (c - '0');
    }
    if (number <= 0) return FriendId::Malformed;
    if (value) *value = number;
    return FriendId::Ok;
}

float worldOffsetAfterLine(float oldY, float itemHeight, float total, float viewHeight)
{
    if (total <= viewHeight) return viewHeight - total;
    // Offset 0 is the newest line at the bottom; above 0 the list was shorter than the view, so the
    // newest line was in view too and stays so.
    if (oldY >= 0) return 0;
    // Never past the oldest line: it may have gone to make room for the new one.
    const float kept = oldY - itemHeight;
    return kept < 0 ? std::max(kept, viewHeight - total) : 0;
}

float listOffsetFor(float total, float viewHeight)
{
    return total < viewHeight ? viewHeight - total : 0;
}

HeadTap headTapAction(int fromUid, int ownUid, bool captainMode, bool isFriend)
{
    if (fromUid <= 0 || fromUid == ownUid) return HeadTap::Nothing;
    if (captainMode) return HeadTap::Invite;
    return isFriend ? HeadTap::AlreadyFriend : HeadTap::AddFriend;
}

std::string plainText(const std::string& text)
{
    return WidgetRichText::escapeMarkup(text);
}

}  // namespace SocialRules
