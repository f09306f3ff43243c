// World lines and the invitation hidden in their text.
#include "data/QuorGameObjWorldMsg.h"

#include <climits>

namespace {
// Parses a line once, in the constructor, and keeps the results: the shown text, the invitation
// flag and the room id. A line without a well-formed tag pair is shown whole, tags included.
const char kOpen[] = "<reseaon>";
const char kClose[] = "</reseaon>";
const char kRoomKey[] = "roomid=";
}  // namespace

QuorGameObjWorldMsg::QuorGameObjWorldMsg(int fromuid_, const char* text, const char* nick_, int iconid_, int grade_,
                                         int type_, int time_)
    : fromuid(fromuid_), nick(nick_ ? nick_ : ""), iconid(iconid_), grade(grade_), type(type_), time(time_)
{
    const std::string whole = text ? text : "";
    const size_t open = whole.find(kOpen);
    const size_t close = open == std::string::npos ? std::string::npos : whole.find(kClose);
    // The closing tag must come after the opening one; searched from the start as the sender wrote it.
    if (open == std::string::npos || close == std::string::npos || close < open + sizeof(kOpen) - 1) {
        msg = whole;
        return;
    }
    // For "<reseaon>roomid=42</reseaon>Hi" open is 0 and close is 18, so msg starts at 28 and is
    // "Hi". Text before the opening tag is dropped.
    msg = whole.substr(close + sizeof(kClose) - 1);
    const size_t taggedStart = open + sizeof(kOpen) - 1;
    const std::string tagged = whole.substr(taggedStart, close - taggedStart);
    if (tagged.find("roomid") == std::string::npos) return;
    // The bare word is enough for the flag, so isInvite can be 1 while roomid is 0, as for
    // "roomid=x".
    isInvite = 1;
    roomid = parseRoomId(tagged);
}

int QuorGameObjWorldMsg::parseRoomId(const std::string& tagged)
{
    const size_t key = tagged.find(kRoomKey);
    if (key == std::string::npos) return 0;
    const size_t start = key + sizeof(kRoomKey) - 1;
    if (start >= tagged.size()) return 0;
    long long value = 0;
    for (size_t i = start; i < tagged.size(); ++i) {
        const char c = tagged[i];
        if (c < '0' || c > '9') return 0;
        value = value * 10 + (c - '0');
        // Checked after each digit, so value cannot overflow: 2147483647 passes, 2147483648 gives
        // 0.
        if (value > INT_MAX) return 0;
    }
    return static_cast<int>(value);
}
