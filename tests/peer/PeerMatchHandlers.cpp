// Matching handlers of the loopback peer.
#include "tests/peer/PeerMatchHandlers.h"

#include "tests/peer/PeerChoiceRoad.h"
#include "tests/peer/PeerFields.h"

#include <google/protobuf/descriptor.h>

namespace qvpeer {

namespace {

using google::protobuf::Message;

// Entry `index` of the repeated record field `name`, or null when there is none.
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

// Copies the request's field `from` into the reply's `to`, when both exist.
void copy(const Message& request, const std::string& from, Message* reply, const std::string& to)
{
    if (reply && hasField(request, from)) setField(reply, to, fieldText(request, from));
}

// The match is found at once, on the battle server the script names.
void match(PeerExchange& exchange)
{
    const Message& request = exchange.request();
    exchange.reply("qv.rsp_match_game");
    Message* found = exchange.reply("qv.rsp_notiry_match_success");
    copy(request, "userid", found, "userid");
    copy(request, "modelid", found, "modelid");
    copy(request, "teamid", found, "teamid");
}

// Entering gives the room with the player in its first seat; leaving is confirmed.
void presenceGame(PeerExchange& exchange)
{
    const Message& request = exchange.request();
    if (fieldInt(request, "action") != 0) {
        copy(request, "userid", exchange.reply("qv.rsp_presenceout_game"), "userid");
        leaveRoom(exchange.peer());
        return;
    }
    Message* room = exchange.reply("qv.rsp_chose_room");
    copy(request, "userid", room, "userid");
    copy(request, "modelid", room, "modelid");
    copy(request, "roomid", room, "roomid");
    copy(request, "userid", entry(room, "info", 0), "userid");
    openRoom(exchange.peer(), PeerRoom::of(request), room);
}

// Every pick is echoed; a final one also lists the choices and starts the battle with the pick.
void choseSprite(PeerExchange& exchange)
{
    const Message& request = exchange.request();
    Message* pick = exchange.reply("qv.rsp_chose_spirite");
    copy(request, "userid", pick, "choseuserid");
    copy(request, "spiriteid", pick, "spiriteid");
    copy(request, "sure", pick, "sure");
    const PeerRoom room = PeerRoom::of(request);
    const long long spriteId = fieldInt(request, "spiriteid");
    if (fieldText(request, "sure") != "true") {
        keepPick(exchange.peer(), room, spriteId);
        return;
    }
    if (room.isTeam()) {
        lockTeamPick(exchange, room, spriteId);
        return;
    }
    leaveRoom(exchange.peer());
    Message* choices = exchange.reply("qv.rsp_chose_info");
    copy(request, "userid", choices, "userid");
    copy(request, "userid", entry(choices, "info", 0), "choseuserid");
    copy(request, "spiriteid", entry(choices, "info", 0), "spiriteid");
    Message* battle = exchange.reply("qv.rsp_goto_battle");
    fillBattleStart(battle, room, spriteId);
    // The scripted battle plays once the start is out.
    if (battle && exchange.peer().battleAutoPlay())
        exchange.peer().playBattle(static_cast<int>(fieldInt(request, "userid")));
}

}  // namespace

void addMatchHandlers(std::map<std::string, PeerHandler>& handlers)
{
    handlers["qv.req_match_game"] = match;
    handlers["qv.req_presence_game"] = presenceGame;
    handlers["qv.req_chose_spirite"] = choseSprite;
}

}  // namespace qvpeer
