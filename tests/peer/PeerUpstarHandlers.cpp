// Star upgrades on the loopback peer.
#include "tests/peer/PeerUpstarHandlers.h"

#include "tests/peer/PeerFields.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/text_format.h>

#include <memory>
#include <utility>

namespace qvpeer {

namespace {

using google::protobuf::Message;

// What the peer remembers between upgrades. It is filled once by load() and then changed only by a
// successful upstar().
struct UpstarState {
    bool loaded = false;
    long long userId = 0;
    std::map<int, int> stars;                  // owned sprites
    // The level is the star being reached, not the one held: the entry for (sprite, 3) is the
    // price of going from 2 to 3.
    std::map<std::pair<int, int>, int> costs;  // (sprite, level) -> stones
    int stones = 0;
    // Kept from the scripted article so that the item push can name the same entry again.
    int stoneIndex = 1;
};

// Calls `each` for every entry of the repeated message field `name`.
template <class F> void forEach(const Message& msg, const char* name, F each)
{
    const google::protobuf::FieldDescriptor* field = msg.GetDescriptor()->FindFieldByName(name);
    // A missing field, or one of another kind, means no calls at all, so callers need no check of
    // their own.
    if (!field || !field->is_repeated() || field->cpp_type() != google::protobuf::FieldDescriptor::CPPTYPE_MESSAGE)
        return;
    const google::protobuf::Reflection* reflection = msg.GetReflection();
    for (int i = 0; i < reflection->FieldSize(msg, field); ++i) each(reflection->GetRepeatedMessage(msg, field, i));
}

// The scripted message `type`, read without answering with it.
template <class F> void readScript(PeerExchange& exchange, const std::string& type, F read)
{
    // reply() appends the scripted message to the answer. It is moved out and its slot removed, so
    // the client is not sent it; the message dies on return, and `read` must copy what it keeps.
    if (!exchange.reply(type)) return;
    std::unique_ptr<Message> script = std::move(exchange.answer().back());
    exchange.answer().pop_back();
    read(*script);
}

void load(PeerExchange& exchange, UpstarState& state)
{
    // Set before reading, so a script that is missing leaves the defaults in place and is not
    // tried again on the next request.
    state.loaded = true;
    readScript(exchange, "qv.rsp_my_spirite", [&](const Message& owned) {
        state.userId = fieldInt(owned, "userid");
        forEach(owned, "spirites", [&](const Message& s) {
            state.stars[static_cast<int>(fieldInt(s, "spiriteid"))] = static_cast<int>(fieldInt(s, "star"));
        });
    });
    readScript(exchange, "qv.rsp_upstar_conf", [&](const Message& conf) {
        forEach(conf, "obj", [&](const Message& row) {
            const std::pair<int, int> key(static_cast<int>(fieldInt(row, "spiritid")),
                                          static_cast<int>(fieldInt(row, "starlevel")));
            // Only the stone's count is kept. A row that lists no stone leaves no entry, which
            // upstar() treats as the highest star.
            forEach(row, "items", [&](const Message& item) {
                if (fieldInt(item, "itemid") == kStarStone)
                    state.costs[key] = static_cast<int>(fieldInt(item, "itemcount"));
            });
        });
    });
    readScript(exchange, "qv.rsp_my_articles", [&](const Message& held) {
        forEach(held, "articles", [&](const Message& a) {
            // This return leaves the lambda, not load(): it skips one article and the loop goes
            // on.
            if (fieldInt(a, "itemid") != kStarStone) return;
            state.stones = static_cast<int>(fieldInt(a, "itemcount"));
            state.stoneIndex = static_cast<int>(fieldInt(a, "index", 1));
        });
    });
}

void answer(PeerExchange& exchange, const std::string& type, const std::string& text)
{
    Message* msg = exchange.add(type);
    if (msg) google::protobuf::TextFormat::ParseFromString(text, msg);
}

// The tip is placed between quotes in protobuf text format, so it must not contain a quote, a
// backslash or a line break.
void refuse(PeerExchange& exchange, const char* tip)
{
    answer(exchange, "qv.rsp_spirite_upstar", std::string("result { result: 1 tip: \"") + tip + "\" }");
}

// Makes all its checks before changing anything, so a refusal leaves stars and stones as they
// were. With star 2, 25 stones and a price of 10 for star 3, the sprite ends at star 3 with 15
// stones left.
void upstar(PeerExchange& exchange, UpstarState& state)
{
    if (!state.loaded) load(exchange, state);
    const int sprite = static_cast<int>(fieldInt(exchange.request(), "spiriteid"));
    const auto owned = state.stars.find(sprite);
    if (owned == state.stars.end()) return refuse(exchange, "You do not own this sprite");
    // The next star is looked up, so a missing entry means there is nothing further to buy.
    const auto cost = state.costs.find({sprite, owned->second + 1});
    if (cost == state.costs.end()) return refuse(exchange, "This sprite has reached its highest star");
    if (state.stones < cost->second) return refuse(exchange, "Not enough star-up stones");

    state.stones -= cost->second;
    // `owned` points into the map, so the increment updates the stored star as well as giving the
    // value to send.
    const int star = ++owned->second;
    const std::string mine = "spiriteid: " + std::to_string(sprite) + " star: " + std::to_string(star);
    const std::string user = "userid: " + std::to_string(state.userId);
    // This push and the next carry just the changed sprite and the stone, not the full lists.
    answer(exchange, "qv.rsp_my_spirite", user + " spirites { " + mine + " }");
    answer(exchange, "qv.rsp_my_articles",
           user + " articles { index: " + std::to_string(state.stoneIndex) + " itemid: " + std::to_string(kStarStone) +
               " itemcount: " + std::to_string(state.stones) + " }");
    answer(exchange, "qv.rsp_spirite_upstar", "result { result: 0 } spirite { " + mine + " }");
}

}  // namespace

void addUpstarHandlers(std::map<std::string, PeerHandler>& handlers)
{
    // The handler holds the state by shared pointer, so it outlives this function and copies of
    // the handler work on the same stars and stones.
    auto state = std::make_shared<UpstarState>();
    handlers["qv.req_spirite_upstar"] = [state](PeerExchange& exchange) { upstar(exchange, *state); };
}

}  // namespace qvpeer
