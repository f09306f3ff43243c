// Per-sprite rankings on the loopback peer.
#include "tests/peer/PeerRankHandlers.h"

#include <google/protobuf/text_format.h>

#include <fstream>
#include <sstream>

namespace qvpeer {

namespace {

// Fills the answer's `type` from the data file `file` (the protocol's text form, "#" comments).
void answerFromFile(PeerExchange& exchange, const std::string& type, const std::string& file)
{
    google::protobuf::Message* msg = exchange.add(type);
    if (!msg) return;
    std::ifstream in(std::string(QVPEER_DATA_DIR) + "/" + file);
    std::stringstream text;
    text << in.rdbuf();
    google::protobuf::TextFormat::ParseFromString(text.str(), msg);
}

}  // namespace

void addRankHandlers(std::map<std::string, PeerHandler>& handlers)
{
    handlers["qv.req_spirite_rank"] = [](PeerExchange& exchange) {
        answerFromFile(exchange, "qv.rsp_spirite_rank", "sprite_mastery_rank.txt");
    };
    handlers["qv.req_spirite_star_rank"] = [](PeerExchange& exchange) {
        answerFromFile(exchange, "qv.rsp_spirite_star_rank", "sprite_star_rank.txt");
    };
}

}  // namespace qvpeer
