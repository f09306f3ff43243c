// Shop purchases and top-up orders on the loopback peer.
#include "tests/peer/PeerShopHandlers.h"

#include "tests/peer/PeerFields.h"
#include "tests/peer/PeerWallet.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/text_format.h>

#include <memory>
#include <utility>

namespace qvpeer {

namespace {

using google::protobuf::Message;

// An article id that gives this when divided by 10000 is a sprite article: 820000 to 829999.
constexpr int kSpriteClass = 82;

// One line of the shop list. `unit` 0 sells for diamonds alone, 1 for gold alone, and another
// value for either. `sale` is in ten-thousandths of the price, so 10000 leaves it as it is.
struct ShopItem {
    int type = 0, article = 0, unit = 0, diamonds = 0, gold = 0, sale = 10000;
};

// What the peer remembers between purchases, filled by load at the first one. Top-up orders use
// just the `orders` counter.
struct ShopState {
    bool loaded = false;
    std::shared_ptr<PeerWallet> wallet;
    std::map<int, ShopItem> items;            // by index
    std::map<int, std::pair<int, int>> held;  // article -> (index, count)
    std::map<int, int> spriteOfArticle;       // sprite articles
    std::map<int, int> sprites;               // owned sprite -> star
    // The index for the next article that is not held yet; load lifts it above the indexes of the
    // script.
    int nextIndex = 100;
    int orders = 0;
};

// Calls `each` on the entries of the repeated message field `name`, in order. The field is looked
// up by name at run time; a name that is missing or is no repeated message field means no calls.
template <class F> void forEach(const Message& msg, const char* name, F each)
{
    const google::protobuf::FieldDescriptor* field = msg.GetDescriptor()->FindFieldByName(name);
    if (!field || !field->is_repeated() || field->cpp_type() != google::protobuf::FieldDescriptor::CPPTYPE_MESSAGE)
        return;
    const google::protobuf::Reflection* reflection = msg.GetReflection();
    for (int i = 0; i < reflection->FieldSize(msg, field); ++i) each(reflection->GetRepeatedMessage(msg, field, i));
}

// The scripted message `type`, read without answering with it.
template <class F> void readScript(PeerExchange& exchange, const std::string& type, F read)
{
    if (!exchange.reply(type)) return;
    // The reply is the last message of the answer. It is moved out and its empty slot removed, or
    // the client would be sent a list it did not ask for.
    std::unique_ptr<Message> script = std::move(exchange.answer().back());
    exchange.answer().pop_back();
    read(*script);
}

// The sprite id of a sprite article's extdata (field 1, a varint); 0 when it holds none.
int spriteOfExtra(const std::string& bytes)
{
    // 0x08 is the tag of field 1 with the varint wire type; other extdata counts as holding no
    // sprite.
    if (bytes.empty() || bytes[0] != 0x08) return 0;
    long long value = 0;
    int shift = 0;
    // Each byte carries seven bits, lowest first, and its high bit says that another follows. The
    // bytes 08 AC 02 give 0x2C + (2 << 7) = 44 + 256 = 300. The limit on `shift` stops after five
    // bytes, and a number cut short gives 0.
    for (size_t i = 1; i < bytes.size() && shift < 35; ++i, shift += 7) {
        const unsigned char b = static_cast<unsigned char>(bytes[i]);
        value |= static_cast<long long>(b & 0x7f) << shift;
        if (!(b & 0x80)) return static_cast<int>(value);
    }
    return 0;
}

void load(PeerExchange& exchange, ShopState& state)
{
    // Set before the scripts are read, so a missing script is not tried again at the next
    // purchase; its part of the state just stays empty.
    state.loaded = true;
    state.wallet->load(exchange);
    readScript(exchange, "qv.rsp_shop", [&](const Message& shop) {
        forEach(shop, "items", [&](const Message& m) {
            ShopItem item;
            item.type = static_cast<int>(fieldInt(m, "type"));
            item.article = static_cast<int>(fieldInt(m, "aritclesid"));
            item.unit = static_cast<int>(fieldInt(m, "unit"));
            item.diamonds = static_cast<int>(fieldInt(m, "diamondprice"));
            item.gold = static_cast<int>(fieldInt(m, "goldprice"));
            // An entry without a sale value is sold at the full price.
            item.sale = static_cast<int>(fieldInt(m, "sale", 10000));
            state.items[static_cast<int>(fieldInt(m, "index"))] = item;
        });
    });
    readScript(exchange, "qv.rsp_my_articles", [&](const Message& held) {
        forEach(held, "articles", [&](const Message& a) {
            const int index = static_cast<int>(fieldInt(a, "index"));
            // Keyed by article, so a later entry for the same article replaces the earlier one.
            state.held[static_cast<int>(fieldInt(a, "itemid"))] = {index, static_cast<int>(fieldInt(a, "itemcount"))};
            // Held indexes 100 and 104 make the next one 105; indexes below 100 leave it at 100.
            if (index >= state.nextIndex) state.nextIndex = index + 1;
        });
    });
    readScript(exchange, "qv.rsp_my_spirite", [&](const Message& owned) {
        forEach(owned, "spirites", [&](const Message& s) {
            state.sprites[static_cast<int>(fieldInt(s, "spiriteid"))] = static_cast<int>(fieldInt(s, "star"));
        });
    });
    readScript(exchange, "qv.rsp_articles", [&](const Message& catalogue) {
        forEach(catalogue, "articles", [&](const Message& a) {
            const int id = static_cast<int>(fieldInt(a, "articlesid"));
            // The sprite id is in the extra data, not in the article id, so purchases need this
            // map to tell which sprite an article gives.
            if (id / 10000 == kSpriteClass) state.spriteOfArticle[id] = spriteOfExtra(fieldText(a, "extdata"));
        });
    });
}

void answer(PeerExchange& exchange, const std::string& type, const std::string& text)
{
    // When the exchange gives no message of that type, nothing is answered.
    if (Message* msg = exchange.add(type)) google::protobuf::TextFormat::ParseFromString(text, msg);
}

// The shop's shown price: the product as a float, divided by 10000 and truncated.
long long shown(long long price, long long sale)
{
    // A price of 99 at a sale of 8500 gives 841500 / 10000 = 84.15, shown as 84. The float
    // matters: a product above 2^24 can be rounded before the division, where integer arithmetic
    // could give another price.
    return static_cast<long long>(static_cast<float>(price * sale) / 10000.0f);
}

void buy(PeerExchange& exchange, ShopState& state)
{
    // The scripts are read here, not at registration, so texts that a test replaces before the
    // first purchase still count.
    if (!state.loaded) load(exchange, state);
    const int index = static_cast<int>(fieldInt(exchange.request(), "index"));
    const int count = static_cast<int>(fieldInt(exchange.request(), "count"));
    const int unit = static_cast<int>(fieldInt(exchange.request(), "unit"));
    // Refusals come before the first change to the state, so a refused purchase leaves the balance
    // and the holdings as they were.
    auto refuse = [&](int result) {
        answer(exchange, "qv.rsp_buy_shopitem",
               "result: " + std::to_string(result) + " index: " + std::to_string(index));
    };
    const auto found = state.items.find(index);
    if (found == state.items.end()) return refuse(2);
    const ShopItem& item = found->second;
    const bool diamonds = unit == 0;
    // The request's unit is 0 for diamonds or 1 for gold. An item whose own unit is the opposite
    // one is refused; an item with a third value passes with both.
    if ((unit != 0 && unit != 1) || (diamonds && item.unit == 1) || (!diamonds && item.unit == 0)) return refuse(3);
    if (count < 1 || count > 99) return refuse(4);
    const auto sprite = state.spriteOfArticle.find(item.article);
    const bool isSprite = sprite != state.spriteOfArticle.end();
    if (isSprite && state.sprites.count(sprite->second)) return refuse(5);
    // The price is truncated for one piece and then multiplied: seven pieces at 84.15 cost 7 * 84
    // = 588, not 589.
    const long long cost = count * shown(diamonds ? item.diamonds : item.gold, item.sale);
    // A reference, so the subtraction below changes the shared wallet itself.
    long long& balance = state.wallet->balance(diamonds);
    if (balance < cost) return refuse(1);

    balance -= cost;
    const std::string user = "userid: " + std::to_string(state.wallet->userId());
    // Comes after the subtraction, so that the pushed balance is the new one.
    state.wallet->pushBalance(exchange);
    if (isSprite) {
        state.sprites[sprite->second] = 1;
        answer(exchange, "qv.rsp_my_spirite",
               user + " spirites { spiriteid: " + std::to_string(sprite->second) + " star: 1 }");
    } else {
        auto held = state.held.find(item.article);
        // A new article gets the next index and a count of 0, so the addition below serves both
        // cases. One held already keeps its index, and the answer carries the new total, not the
        // quantity bought.
        if (held == state.held.end())
            held = state.held.emplace(item.article, std::make_pair(state.nextIndex++, 0)).first;
        held->second.second += count;
        answer(exchange, "qv.rsp_my_articles",
               user + " articles { index: " + std::to_string(held->second.first) + " itemid: " +
                   std::to_string(item.article) + " itemcount: " + std::to_string(held->second.second) + " }");
    }
    answer(exchange, "qv.rsp_buy_shopitem",
           "result: 0 index: " + std::to_string(index) + " itemid: " + std::to_string(item.article) +
               " count: " + std::to_string(count));
}

void order(PeerExchange& exchange, ShopState& state)
{
    const long long userId = fieldInt(exchange.request(), "userid");
    const int feeId = static_cast<int>(fieldInt(exchange.request(), "feeid"));
    const int fee = static_cast<int>(fieldInt(exchange.request(), "fee"));
    bool known = false, priced = false;
    // Unlike the shop list, the offers are read again for each order, so a changed script applies
    // to the next one.
    readScript(exchange, "qv.rsp_charge_list", [&](const Message& list) {
        forEach(list, "items", [&](const Message& item) {
            if (fieldInt(item, "chargeid") != feeId) return;
            known = true;
            // If two offers share the id, the last one decides the price.
            priced = fieldInt(item, "money") == fee;
        });
    });
    const std::string user = "userid: " + std::to_string(userId);
    if (!known) return answer(exchange, "qv.rsp_charge_order", user + " result: false tip: \"Unknown top-up offer\"");
    if (!priced) return answer(exchange, "qv.rsp_charge_order", user + " result: false tip: \"The price has changed\"");
    // The counter goes up for accepted orders alone, so the first one is "order-1" whatever was
    // refused before.
    answer(exchange, "qv.rsp_charge_order",
           user + " result: true orderid: \"order-" + std::to_string(++state.orders) + "\" ext: \"peer\"");
}

}  // namespace

void addShopHandlers(std::map<std::string, PeerHandler>& handlers, std::shared_ptr<PeerWallet> wallet)
{
    // Both handlers hold the same state, which lives as long as either of them. Another call
    // starts with a fresh state and order counter.
    auto state = std::make_shared<ShopState>();
    state->wallet = std::move(wallet);
    handlers["qv.req_buy_shopitem"] = [state](PeerExchange& exchange) { buy(exchange, *state); };
    handlers["qv.req_charge_order"] = [state](PeerExchange& exchange) { order(exchange, *state); };
}

}  // namespace qvpeer
