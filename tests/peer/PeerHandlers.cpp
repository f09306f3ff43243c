// Built-in request handlers of the loopback peer.
#include "tests/peer/PeerHandlers.h"

#include "tests/peer/PeerFields.h"
#include "tests/peer/PeerMatchHandlers.h"
#include "tests/peer/PeerProfileHandlers.h"
#include "tests/peer/PeerRankHandlers.h"
#include "tests/peer/PeerRejoin.h"
#include "tests/peer/PeerRewardHandlers.h"
#include "tests/peer/PeerShopHandlers.h"
#include "tests/peer/PeerSocialHandlers.h"
#include "tests/peer/PeerTaskHandlers.h"
#include "tests/peer/PeerTeamHandlers.h"
#include "tests/peer/PeerUpstarHandlers.h"
#include "tests/peer/PeerWallet.h"

namespace qvpeer {

namespace {

// The login reply hands out the session key its script carries, for the game connection's mode 2.
void login(PeerExchange& exchange)
{
    google::protobuf::Message* reply = exchange.reply("qv.rsp_login");
    if (reply && hasField(*reply, "logininf.sessionkey")) {
        exchange.handOutSessionKey(fieldText(*reply, "logininf.sessionkey"));
    }
}

void heart(PeerExchange& exchange)
{
    google::protobuf::Message* reply = exchange.reply("qv.rsp_heart");
    if (reply) setField(reply, "userid", fieldText(exchange.request(), "userid"));
}

}  // namespace

PeerHandler answerWith(const std::string& replyType)
{
    return [replyType](PeerExchange& exchange) { exchange.reply(replyType); };
}

std::string defaultReplyType(const std::string& requestType)
{
    if (requestType.compare(0, 7, "qv.req_") != 0) return std::string();
    return "qv.rsp_" + requestType.substr(7);
}

void addBuiltInHandlers(std::map<std::string, PeerHandler>& handlers)
{
    handlers["qv.req_login"] = login;
    handlers["qv.req_heart"] = heart;
    // The sprite table's request and reply are named apart.
    handlers["qv.req_spirite"] = answerWith("qv.rsp_spirit");
    // A skill is answered by pushes over time, as a server plays it out.
    handlers["qv.req_skill"] = [](PeerExchange& exchange) { exchange.peer().answerSkill(exchange.request()); };
    addMatchHandlers(handlers);
    addUpstarHandlers(handlers);
    addTaskHandlers(handlers);
    addRankHandlers(handlers);
    addRejoinHandlers(handlers);
    // Shop, mails and gift codes spend and grant from one balance.
    auto wallet = std::make_shared<PeerWallet>();
    addProfileHandlers(handlers, wallet);
    addShopHandlers(handlers, wallet);
    addRewardHandlers(handlers, wallet);
    addSocialHandlers(handlers);
    addTeamHandlers(handlers);
}

}  // namespace qvpeer
