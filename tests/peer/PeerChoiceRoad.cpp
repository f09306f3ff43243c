// The room countdown and the team form of the peer's sprite choice.
#include "tests/peer/PeerChoiceRoad.h"

#include "tests/peer/PeerFields.h"

#include <memory>
#include <string>
#include <vector>

namespace qvpeer {

namespace {

using google::protobuf::Message;

// Runs the timed part of a sprite choice. Entering a room schedules a countdown and, for a team,
// the mates' picks; the countdown running out, or a team's lock, then leads to the battle start.
// Each piece of pending work sits in the peer under one of the three keys here, so it can be
// cancelled by key. The room ids and the pick travel by value inside the scheduled callbacks. A
// pick is kept only while the countdown is pending, so openRoom has to come first.
constexpr const char* kRoomKey = "room";
constexpr const char* kMatesKey = "mates";
constexpr const char* kStartKey = "start";
constexpr int kMatesAfterMs = 300;

// Null comes back for a null message, an unknown field, a field that is not a repeated record, or
// an index past the end. Only the upper bound is tested, so the index must be 0 or more. The entry
// belongs to the message and is edited in place.
Message* entry(Message* msg, const std::string& name, int index)
{
    if (!msg) return nullptr;
    const google::protobuf::FieldDescriptor* field = msg->GetDescriptor()->FindFieldByName(name);
    if (!field || !field->is_repeated() || field->cpp_type() != google::protobuf::FieldDescriptor::CPPTYPE_MESSAGE)
        return nullptr;
    const google::protobuf::Reflection* reflection = msg->GetReflection();
    if (index >= reflection->FieldSize(*msg, field)) return nullptr;
    return reflection->MutableRepeatedMessage(msg, field, index);
}

// A missing or singular field counts as 0, so loops over it simply do not run.
int entryCount(const Message& msg, const std::string& name)
{
    const google::protobuf::FieldDescriptor* field = msg.GetDescriptor()->FindFieldByName(name);
    return field && field->is_repeated() ? msg.GetReflection()->FieldSize(msg, field) : 0;
}

// The mates of the scripted room: the users of its seats after the first.
std::vector<long long> mates(Peer& peer)
{
    std::vector<long long> users;
    std::string error;
    std::unique_ptr<Message> room = peer.scripted("qv.rsp_chose_room", &error);
    if (!room) return users;
    // Seat 0 is the player, so three entries give two mates, from seats 1 and 2.
    for (int i = 1; i < entryCount(*room, "info"); ++i)
        users.push_back(fieldInt(*entry(room.get(), "info", i), "userid"));
    return users;
}

// The error text is dropped; null is the one sign of failure, and the callers here then stop
// quietly.
std::unique_ptr<Message> scriptedOrNull(Peer& peer, const std::string& type)
{
    std::string error;
    return peer.scripted(type, &error);
}

// The battle starts now: the start pushed and the scripted battle played.
void startBattle(Peer& peer, const PeerRoom& room, long long spriteId)
{
    std::unique_ptr<Message> battle = scriptedOrNull(peer, "qv.rsp_goto_battle");
    if (!battle) return;
    // The ids and the pick go in before the push, which sends the message as it stands.
    fillBattleStart(battle.get(), room, spriteId);
    peer.push(Role::Game, *battle);
    if (peer.battleAutoPlay()) peer.playBattle(static_cast<int>(room.userId));
}

// The start announcement of `announce` (a scripted rsp_wait_goto_battle), the battle after its wait.
void announceStart(Peer& peer, Message* announce, const PeerRoom& room, long long spriteId)
{
    // The ids are packed into one number: mode 2, room 3 and team 1 give 2 + 768 + 65536 = 66306.
    setField(announce, "info", std::to_string(room.fightInfo()));
    // The value goes to the timer unscaled, in milliseconds, unlike remaintime, which is in
    // seconds. An absent field reads as 0 and so adds no wait.
    const long long waitMs = fieldInt(*announce, "waittime");
    peer.after(kStartKey, static_cast<int>(waitMs), [room, spriteId](Peer& p) { startBattle(p, room, spriteId); });
}

// The room's time is up without a lock: single rooms start at once, team rooms announce the start.
void timeUp(Peer& peer, const PeerRoom& room, long long spriteId)
{
    if (!room.isTeam()) {
        startBattle(peer, room, spriteId);
        return;
    }
    std::unique_ptr<Message> announce = scriptedOrNull(peer, "qv.rsp_wait_goto_battle");
    if (!announce) return;
    // This fills in the fight info as well as setting the timer, so it has to run before the push.
    announceStart(peer, announce.get(), room, spriteId);
    peer.push(Role::Game, *announce);
}

void pushMatePicks(Peer& peer, const PeerRoom& room)
{
    const std::vector<long long> users = mates(peer);
    for (size_t k = 0; k < users.size(); ++k) {
        // A fresh script is taken for each mate, so no field set for one carries over to the next.
        std::unique_ptr<Message> pick = scriptedOrNull(peer, "qv.rsp_chose_spirite");
        if (!pick) return;
        setField(pick.get(), "choseuserid", std::to_string(users[k]));
        // Index k is seat k + 1, as the player's seat is left out: the first mate is seat 1 and
        // picks 1001 + 4 % 5 = 1005, the second 1001 + 5 % 5 = 1001.
        setField(pick.get(), "spiriteid", std::to_string(peerMatePick(static_cast<int>(k) + 1)));
        setField(pick.get(), "sure", "true");
        peer.push(Role::Game, *pick);
    }
    (void)room;
}

}  // namespace

// An id the request does not carry reads as 0, so a request without a team id makes a single room.
PeerRoom PeerRoom::of(const Message& request)
{
    PeerRoom room;
    room.userId = fieldInt(request, "userid");
    room.modeId = fieldInt(request, "modelid");
    room.roomId = fieldInt(request, "roomid");
    room.teamId = fieldInt(request, "teamid");
    return room;
}

int peerMatePick(int seat)
{
    // Seats 1 to 5 give 1005, 1001, 1002, 1003 and 1004, and seat 6 is back at 1005. The pick
    // depends on the seat alone, so the pushed picks and the list sent at a lock agree.
    return 1001 + (seat + 3) % 5;
}

void fillBattleStart(Message* battle, const PeerRoom& room, long long spriteId)
{
    if (!battle) return;
    setField(battle, "info", std::to_string(room.fightInfo()));
    // Without a members entry the battle still carries its fight info, but no player or sprite is
    // set.
    Message* own = entry(battle, "members", 0);
    if (!own) return;
    setField(own, "userid", std::to_string(room.userId));
    setField(own, "objspirite.spiriteid", std::to_string(spriteId));
}

void openRoom(Peer& peer, const PeerRoom& room, Message* roomReply)
{
    if (!roomReply) return;
    // Work left from an earlier room goes first, so that its countdown or battle start cannot fire
    // in this one.
    leaveRoom(peer);
    if (room.isTeam()) {
        for (int i = 0; i < entryCount(*roomReply, "info"); ++i)
            setField(entry(roomReply, "info", i), "seatid", std::to_string(i));
        peer.after(kMatesKey, kMatesAfterMs, [room](Peer& p) { pushMatePicks(p, room); });
    }
    // A remaintime of 30 becomes 30000 ms. Until keepPick puts in a choice, the countdown carries
    // sprite id 0.
    const long long seconds = fieldInt(*roomReply, "remaintime");
    peer.after(kRoomKey, static_cast<int>(seconds * 1000), [room](Peer& p) { timeUp(p, room, 0); });
}

void leaveRoom(Peer& peer)
{
    // The start key is included, so leaving also drops a battle that was announced but has not
    // begun.
    for (const char* key : {kRoomKey, kMatesKey, kStartKey}) peer.cancel(key);
}

void keepPick(Peer& peer, const PeerRoom& room, long long spriteId)
{
    // The time left is read before scheduling again, so changing picks does not lengthen the
    // countdown. A negative value means there is no countdown to keep, and the pick is ignored.
    const int left = peer.dueIn(kRoomKey);
    if (left < 0) return;
    peer.after(kRoomKey, left, [room, spriteId](Peer& p) { timeUp(p, room, spriteId); });
}

void lockTeamPick(PeerExchange& exchange, const PeerRoom& room, long long spriteId)
{
    Peer& peer = exchange.peer();
    // Without this the countdown could still run out after the lock and announce a second start.
    peer.cancel(kRoomKey);
    Message* choices = exchange.add("qv.rsp_chose_info");
    if (choices) {
        setField(choices, "userid", std::to_string(room.userId));
        auto choice = [&](long long user, long long sprite) {
            const google::protobuf::FieldDescriptor* field = choices->GetDescriptor()->FindFieldByName("info");
            Message* info = choices->GetReflection()->AddMessage(choices, field);
            setField(info, "choseuserid", std::to_string(user));
            setField(info, "spiriteid", std::to_string(sprite));
            setField(info, "sure", "true");
        };
        // The player is listed first, then the mates in seat order, with the same seat numbers as
        // in pushMatePicks.
        choice(room.userId, spriteId);
        const std::vector<long long> users = mates(peer);
        for (size_t k = 0; k < users.size(); ++k) choice(users[k], peerMatePick(static_cast<int>(k) + 1));
    }
    if (Message* announce = exchange.reply("qv.rsp_wait_goto_battle")) announceStart(peer, announce, room, spriteId);
}

}  // namespace qvpeer
