// The peer's side of the sprite choice in a matched room: the room's countdown, after which the battle
// starts with the player's last pick as a server's room would start it, and the team form of the room
// (a request with a team id): seats numbered from 0, the mates' picks pushed shortly after entry, and
// a lock answered with everybody's choices and the start announcement, the battle following once the
// announced wait is over.
#pragma once

#include "tests/peer/Peer.h"

#include <google/protobuf/message.h>

namespace qvpeer {

// The ids of the room a request names.
struct PeerRoom {
    long long userId = 0;
    long long modeId = 0;
    long long roomId = 0;
    long long teamId = 0;
    static PeerRoom of(const google::protobuf::Message& request);
    // The fight-info word the battle start carries.
    long long fightInfo() const { return modeId + roomId * 256 + teamId * 65536; }
    bool isTeam() const { return teamId > 0; }
};

// Mates pick this sprite: seat k takes 1001 + (k + 3) % 5.
int peerMatePick(int seat);

// The battle start `battle` (a scripted rsp_goto_battle) for `room`, its first member the player
// with `spriteId`.
void fillBattleStart(google::protobuf::Message* battle, const PeerRoom& room, long long spriteId);

// Entering: numbers a team room's seats from 0 and schedules the mates' picks; both forms start the
// room's countdown of the reply's remaintime.
void openRoom(Peer& peer, const PeerRoom& room, google::protobuf::Message* roomReply);
// Leaving: the room's pending work is dropped.
void leaveRoom(Peer& peer);
// A provisional pick: the countdown keeps its time and starts with this pick.
void keepPick(Peer& peer, const PeerRoom& room, long long spriteId);
// A team's lock, answered in `exchange`: everybody's choices and the start announcement; the battle
// starts after the announced wait.
void lockTeamPick(PeerExchange& exchange, const PeerRoom& room, long long spriteId);

}  // namespace qvpeer
