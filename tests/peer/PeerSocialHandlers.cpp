// Friends and chat on the loopback peer.
#include "tests/peer/PeerSocialHandlers.h"

#include "tests/peer/PeerFields.h"

#include <google/protobuf/text_format.h>

#include <cstdio>

namespace qvpeer {

namespace {

using google::protobuf::Message;

// A scripted player. `accepts` decides both the answer to a friend request and whether private
// messages get a reply; the rest fills the friend entries.
struct OtherPlayer {
    int userId;
    const char* nick;
    int headId;
    int grade;
    bool accepts;
};

const OtherPlayer kPlayers[] = {
    {kFriendlyPlayer, kFriendlyNick, 1006, 2, true},
    {kShyPlayer, kShyNick, 1001, 1, false},
};

// Null for an id outside the table; the callers decide whether that is an error.
const OtherPlayer* playerOf(long long userId)
{
    for (const OtherPlayer& p : kPlayers)
        if (p.userId == userId) return &p;
    return nullptr;
}

void answer(PeerExchange& exchange, const std::string& type, const std::string& text)
{
    if (Message* msg = exchange.add(type)) google::protobuf::TextFormat::ParseFromString(text, msg);
}

// The full entry of a known player. In these answers relation 0 stands for no friendship and 2 for
// a friend.
std::string friendEntry(const OtherPlayer& p, int relation)
{
    return "friend { userid: " + std::to_string(p.userId) + " relation: " + std::to_string(relation) +
           " nick: " + quotedText(p.nick) + " iconid: " + std::to_string(p.headId) +
           " grade: " + std::to_string(p.grade) + " sendgold: 0 online: 1 }";
}

// Builds a successful reply. Operation 5 with the tip "Gold sent" starts as: result { result: 0
// tip: "Gold sent" } opt: 5, and the friend entry follows.
std::string optReply(int opt, const std::string& body, const std::string& tip = std::string())
{
    std::string result = "result { result: 0";
    if (!tip.empty()) result += " tip: " + quotedText(tip);
    return result + " } opt: " + std::to_string(opt) + " " + body;
}

// Nothing is remembered between requests: the answer depends on the operation and the id alone, so
// repeating a request gives the same answer again.
void optFriend(PeerExchange& exchange)
{
    const long long to = fieldInt(exchange.request(), "touserid");
    const int opt = static_cast<int>(fieldInt(exchange.request(), "opt"));
    const std::string id = std::to_string(to);
    const OtherPlayer* other = playerOf(to);
    switch (opt) {
    // A request gets two replies in a row: its own confirmation with relation 0, then the other
    // player's decision, as operation 3 with relation 2 or operation 4 with relation 0.
    case 0:
        if (!other) {
            answer(exchange, "qv.rsp_opt_friend", "result { result: 1 tip: \"No player has this id\" }");
            return;
        }
        answer(exchange, "qv.rsp_opt_friend", optReply(0, friendEntry(*other, 0)));
        // The other player answers at once.
        if (other->accepts)
            answer(exchange, "qv.rsp_opt_friend", optReply(3, friendEntry(*other, 2)));
        else
            answer(exchange, "qv.rsp_opt_friend",
                   optReply(4, "friend { userid: " + id + " relation: 0 }", std::string(other->nick) + " said no"));
        return;
    case 2:
        answer(exchange, "qv.rsp_opt_friend", optReply(2, "friend { userid: " + id + " relation: 0 }"));
        return;
    // An id outside the table is accepted too, with a short entry that has no nick, so a test can
    // push a request from a player of its own.
    case 3:
        answer(exchange, "qv.rsp_opt_friend",
               optReply(3, other ? friendEntry(*other, 2) : "friend { userid: " + id + " relation: 2 sendgold: 0 }"));
        return;
    case 4:
        answer(exchange, "qv.rsp_opt_friend", optReply(4, "friend { userid: " + id + " relation: 0 }"));
        return;
    case 5:
        answer(exchange, "qv.rsp_opt_friend", optReply(5, "friend { userid: " + id + " sendgold: 1 }", "Gold sent"));
        return;
    // This refusal, like the one for an unknown player, carries no opt field.
    default:
        answer(exchange, "qv.rsp_opt_friend", "result { result: 1 tip: \"Unknown friend operation\" }");
    }
}

// The message is the player's own text, so it is quoted: a bare quotation mark would end the field
// early and spoil the parse.
std::string chatLine(long long from, long long to, const std::string& text)
{
    return "obj { fromuid: " + std::to_string(from) + " touid: " + std::to_string(to) + " msg: " + quotedText(text) +
           " }";
}

void chat(PeerExchange& exchange)
{
    const long long from = fieldInt(exchange.request(), "obj.fromuid");
    const long long to = fieldInt(exchange.request(), "obj.touid");
    const std::string text = fieldText(exchange.request(), "obj.msg");
    // The sender's line comes back first, under the sender's uid. The friendly player's answer
    // follows under that player's uid, with the two ids swapped.
    answer(exchange, "qv.rsp_chat", "uid: " + std::to_string(from) + " " + chatLine(from, to, text));
    const OtherPlayer* other = playerOf(to);
    if (other && other->accepts)
        answer(exchange, "qv.rsp_chat", "uid: " + std::to_string(to) + " " + chatLine(to, from, kFriendlyAnswer));
}

void worldChat(PeerExchange& exchange)
{
    answer(exchange, "qv.rsp_world_chat",
           "msg { fromuid: " + fieldText(exchange.request(), "userid") +
               " msg: " + quotedText(fieldText(exchange.request(), "msg")) + " nick: " + quotedText(kOwnNick) +
               " iconid: 1001 grade: 1 type: 0 time: " + std::to_string(exchange.header().serverTime) + " }");
}

}  // namespace

std::string quotedText(const std::string& text)
{
    std::string out = "\"";
    // Unsigned, so that bytes from 0x80 up stay positive: they compare correctly below and print
    // as three octal digits.
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c >= 0x7f) {
            // Room for the backslash, three digits and the closing null. The width is fixed so
            // that a digit after the byte is not read as part of it: a line break and then "7"
            // become \0127, which reads back as \012 and 7.
            char octal[8];
            std::snprintf(octal, sizeof(octal), "\\%03o", c);
            out += octal;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

// The handlers are plain functions without shared state. An entry already in the map under one of
// these names is replaced.
void addSocialHandlers(std::map<std::string, PeerHandler>& handlers)
{
    handlers["qv.req_opt_friend"] = optFriend;
    handlers["qv.req_chat"] = chat;
    handlers["qv.req_world_chat"] = worldChat;
}

}  // namespace qvpeer
