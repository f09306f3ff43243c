// Team-room handlers of the loopback peer.
#include "tests/peer/PeerTeamHandlers.h"

#include "tests/peer/PeerFields.h"

#include <google/protobuf/descriptor.h>

namespace qvpeer {

namespace {

using google::protobuf::Message;

// Values of the `action` field. A request is compared with kLeave only; every other action takes
// the room-creation path.
constexpr int kLeave = 1;
constexpr int kMemberUpdate = 2;
// Values of a member's `opt`: whether the push seats that user or takes the user out.
constexpr int kMemberJoined = 0, kMemberLeft = 1;
constexpr int kCaptain = 0, kMember = 2;

// A new entry of the repeated record field `name`; null when there is no such field.
Message* addEntry(Message* msg, const std::string& name)
{
    // Null passes through, so a caller can chain this with a message that was not created.
    if (!msg) return nullptr;
    const google::protobuf::FieldDescriptor* field = msg->GetDescriptor()->FindFieldByName(name);
    // The type is checked first because protobuf reflection aborts the program when AddMessage is
    // called on a field that is not a repeated message.
    if (!field || !field->is_repeated() || field->cpp_type() != google::protobuf::FieldDescriptor::CPPTYPE_MESSAGE)
        return nullptr;
    return msg->GetReflection()->AddMessage(msg, field);
}

// Adds a room member {opt, user {userid, nickname, icon 1}, memtype} to a team-room push.
void addMember(Message* room, long long userId, const std::string& nick, int opt, int memtype)
{
    Message* member = addEntry(room, "members");
    if (!member) return;
    setField(member, "opt", std::to_string(opt));
    setField(member, "user.userid", std::to_string(userId));
    // An empty nickname leaves the field unset, as in the room-left push, which identifies the
    // player by id alone.
    if (!nick.empty()) setField(member, "user.nickname", nick);
    setField(member, "user.icon", "1");
    setField(member, "memtype", std::to_string(memtype));
}

void optTeamRoom(PeerExchange& exchange)
{
    const Message& request = exchange.request();
    const int userId = exchange.header().userId;
    // The result goes into the answer before the room push on both paths, leaving and creating.
    if (Message* done = exchange.add("qv.rsp_opt_teamroom")) setField(done, "result.result", "0");
    if (fieldInt(request, "action") == kLeave) {
        Message* left = exchange.add("qv.rsp_teamroom");
        if (!left) return;
        setField(left, "action", std::to_string(kLeave));
        if (hasField(request, "roomid")) setField(left, "roomid", fieldText(request, "roomid"));
        // The entry names the leaving player, with kMemberLeft telling the client to remove rather
        // than seat that user.
        addMember(left, userId, "", kMemberLeft, kCaptain);
        return;
    }
    // The script holds the new room with the player as its only member and captain.
    Message* room = exchange.reply("qv.rsp_teamroom");
    if (!room) return;
    if (hasField(request, "modelid")) setField(room, "modelid", fieldText(request, "modelid"));
    const google::protobuf::FieldDescriptor* members = room->GetDescriptor()->FindFieldByName("members");
    // MutableRepeatedMessage needs an existing entry at index 0, so a script without members goes
    // out as it stands. Otherwise the first member's id alone is replaced; the rest of that entry
    // stays scripted.
    if (members && room->GetReflection()->FieldSize(*room, members) > 0)
        setField(room->GetReflection()->MutableRepeatedMessage(room, members, 0), "user.userid",
                 std::to_string(userId));
}

// Answers with the script, then adds one join push for each entry of `userlist` equal to
// kScriptedFriend. A list of 20001 and 20002 yields one push, for 20002; other ids get none.
void inviteGame(PeerExchange& exchange)
{
    const Message& request = exchange.request();
    exchange.reply("qv.rsp_invite_game");
    const google::protobuf::FieldDescriptor* list = request.GetDescriptor()->FindFieldByName("userlist");
    const google::protobuf::Reflection* reflection = request.GetReflection();
    // A request type without `userlist` counts as an empty list, so the reflection calls below
    // never see a null field.
    const int count = list ? reflection->FieldSize(request, list) : 0;
    for (int i = 0; i < count; ++i) {
        if (reflection->GetRepeatedInt32(request, list, i) != kScriptedFriend) continue;
        Message* joined = exchange.add("qv.rsp_teamroom");
        if (!joined) return;
        setField(joined, "action", std::to_string(kMemberUpdate));
        // The room id is echoed from the request, so the push refers to the room the player
        // invited from.
        setField(joined, "roomid", fieldText(request, "roomid"));
        addMember(joined, kScriptedFriend, kScriptedFriendName, kMemberJoined, kMember);
    }
}

// The player enters room `roomId` of the scripted friend, who is its captain.
void enterFriendsRoom(PeerExchange& exchange, const std::string& roomId)
{
    Message* room = exchange.add("qv.rsp_teamroom");
    if (!room) return;
    setField(room, "action", "0");
    setField(room, "roomid", roomId);
    setField(room, "modelid", "61");
    // The friend is added first as captain, then the player as an ordinary member; both carry
    // kMemberJoined, so one push describes the full room.
    addMember(room, kScriptedFriend, kScriptedFriendName, kMemberJoined, kCaptain);
    addMember(room, exchange.header().userId, "Guest", kMemberJoined, kMember);
}

void agreeInvite(PeerExchange& exchange)
{
    enterFriendsRoom(exchange, fieldText(exchange.request(), "roomid"));
}

// Joining by request has the same outcome as accepting an invitation: the player is seated at
// once, with no approval by the captain.
void applyInvite(PeerExchange& exchange)
{
    enterFriendsRoom(exchange, fieldText(exchange.request(), "roomid"));
}

}  // namespace

// Assignment replaces a handler already registered under the same request name, so the order of
// registration matters when names overlap.
void addTeamHandlers(std::map<std::string, PeerHandler>& handlers)
{
    handlers["qv.req_opt_teamroom"] = optTeamRoom;
    handlers["qv.req_invite_game"] = inviteGame;
    handlers["qv.req_agree_invite"] = agreeInvite;
    handlers["qv.req_apply_invite"] = applyInvite;
}

}  // namespace qvpeer
