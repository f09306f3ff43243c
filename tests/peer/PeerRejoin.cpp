// The peer's rejoin road.
#include "tests/peer/PeerRejoin.h"

#include "tests/peer/PeerFields.h"

#include <fstream>
#include <sstream>

namespace qvpeer {

namespace {

// Sets how the peer answers hall entries and rejoins by replacing the reply kept for each, either
// with a data file's text or with text built here. The three hall functions write the same reply,
// so the latest call decides. `rejoin` sends the rejoin reply in force and adds the battle start
// only when its result reads "true".
std::string scriptText(const std::string& name)
{
    std::ifstream in(std::string(QVPEER_DATA_DIR) + "/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void rejoin(PeerExchange& exchange)
{
    const google::protobuf::Message& request = exchange.request();
    google::protobuf::Message* answer = exchange.reply("qv.rsp_re_connect");
    if (!answer || fieldText(*answer, "result") != "true") return;
    google::protobuf::Message* battle = exchange.reply("qv.rsp_goto_battle");
    if (!battle) return;
    // Packs the room into one number: model 41, room 51 and team 0 give 41 + 51 * 256 + 0 = 13097.
    // The parts stay distinct only while model and room lie within 0 to 255.
    const long long info =
        fieldInt(request, "modelid") + fieldInt(request, "roomid") * 256 + fieldInt(request, "teamid") * 65536;
    setField(battle, "info", std::to_string(info));
}

}  // namespace

void holdGame(Peer& peer, const HeldGame& game)
{
    std::ostringstream text;
    text << scriptText("rsp_presence_hall.txt") << "game { appid: " << game.appid << " modelid: " << game.modelid
         << " roomid: " << game.roomid << " teamid: " << game.teamid << " }\n";
    peer.setReply("qv.rsp_presence_hall", text.str());
}

void releaseHeldGame(Peer& peer)
{
    peer.setReply("qv.rsp_presence_hall", scriptText("rsp_presence_hall.txt"));
}

void refuseHallEntry(Peer& peer, const std::string& tip)
{
    peer.setReply("qv.rsp_presence_hall", "result: false\ntip: \"" + tip + "\"\n");
}

void acceptRejoin(Peer& peer)
{
    peer.setReply("qv.rsp_re_connect", scriptText("rsp_re_connect.txt"));
}

void refuseRejoin(Peer& peer, const std::string& msg)
{
    peer.setReply("qv.rsp_re_connect", "result: false\nmsg: \"" + msg + "\"\n");
}

void addRejoinHandlers(std::map<std::string, PeerHandler>& handlers)
{
    handlers["qv.req_re_connect"] = rejoin;
}

}  // namespace qvpeer
