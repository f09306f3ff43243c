// Mailbox, nickname and head changes on the loopback peer.
#include "tests/peer/PeerProfileHandlers.h"

#include "tests/peer/PeerFields.h"
#include "tests/peer/PeerWallet.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/text_format.h>

#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace qvpeer {

// Answers mail operations, name changes and head changes from one state that the three handlers
// share. The first request of any kind runs `load`, which takes the starting mails, held items and
// heads out of the peer's scripts; later requests work on those kept copies. Attachments pass
// through `take` and `give`, which offer each item to the wallet first, add it to the held items
// otherwise, and gather the changed ids in a set. `pushHeld` turns that set into messages, placed
// so that they precede the answer to the operation.
const char* const kTakenNames[2] = {"Taken", "Rival"};

namespace {

using google::protobuf::FieldDescriptor;
using google::protobuf::Message;

// A record stays in place when its count falls to 0, as after the last rename card is spent, so
// presence in the map alone does not mean the item can be used.
struct Held {
    int index = 0;
    int count = 0;
};

struct ProfileState {
    bool loaded = false;
    long long userId = 0;
    // `Message` is abstract, so mails are kept by pointer; each is a copy owned by this state.
    std::vector<std::unique_ptr<Message>> mails;  // qv.obj_mail
    // `give` adds an id here only when the wallet declines it, and `pushHeld` relies on that.
    std::map<int, Held> held;                     // item id -> its record
    std::set<int> heads;                          // owned head ids
    std::shared_ptr<PeerWallet> wallet;           // gold and diamonds
};

// Null unless the field is a repeated message field: protobuf's reflection treats a list call on a
// field of another kind as a fatal error.
const FieldDescriptor* repeatedMessageField(const Message& msg, const char* name)
{
    const FieldDescriptor* field = msg.GetDescriptor()->FindFieldByName(name);
    if (!field || !field->is_repeated() || field->cpp_type() != FieldDescriptor::CPPTYPE_MESSAGE) return nullptr;
    return field;
}

// Does nothing when the list is missing. The callback gets references into `msg`, so it must not
// change that list; `take` clears it only after the loop.
template <class F> void forEach(const Message& msg, const char* name, F each)
{
    const FieldDescriptor* field = repeatedMessageField(msg, name);
    if (!field) return;
    const google::protobuf::Reflection* reflection = msg.GetReflection();
    for (int i = 0; i < reflection->FieldSize(msg, field); ++i) each(reflection->GetRepeatedMessage(msg, field, i));
}

// Appends a copy of `entry` to the repeated field `name` of `msg`; the copy, for changes.
Message* appendCopy(Message* msg, const char* name, const Message& entry)
{
    const FieldDescriptor* field = repeatedMessageField(*msg, name);
    if (!field) return nullptr;
    Message* copy = msg->GetReflection()->AddMessage(msg, field);
    // `CopyFrom` demands equal types, so `entry` must be of the very record type the list holds.
    copy->CopyFrom(entry);
    return copy;
}

// Has the exchange produce the script, then moves it off the end of the answer so that it is not
// sent along. Without a script `read` is not called, and that part of the state stays empty.
template <class F> void readScript(PeerExchange& exchange, const std::string& type, F read)
{
    if (!exchange.reply(type)) return;
    std::unique_ptr<Message> script = std::move(exchange.answer().back());
    exchange.answer().pop_back();
    read(*script);
}

void load(PeerExchange& exchange, ProfileState& state)
{
    // Set before reading, so a missing script is not tried again by later requests.
    state.loaded = true;
    state.wallet->load(exchange);
    readScript(exchange, "qv.rsp_mail", [&](const Message& box) {
        state.userId = fieldInt(box, "userid");
        forEach(box, "mails", [&](const Message& mail) {
            // The script is destroyed when `readScript` returns, so each mail is copied into a new
            // message of its own type.
            state.mails.emplace_back(mail.New());
            state.mails.back()->CopyFrom(mail);
        });
    });
    readScript(exchange, "qv.rsp_my_articles", [&](const Message& held) {
        forEach(held, "articles", [&](const Message& a) {
            // Keyed by item id: when a script lists an item twice, the last record wins.
            state.held[static_cast<int>(fieldInt(a, "itemid"))] = {static_cast<int>(fieldInt(a, "index")),
                                                                   static_cast<int>(fieldInt(a, "itemcount"))};
        });
    });
    readScript(exchange, "qv.rsp_myhead", [&](const Message& owned) {
        forEach(owned, "heads", [&](const Message& h) { state.heads.insert(static_cast<int>(fieldInt(h, "headid"))); });
    });
}

// The returned message still belongs to the exchange; callers use it to set further fields, and
// must allow for null.
Message* answer(PeerExchange& exchange, const std::string& type, const std::string& text)
{
    Message* msg = exchange.add(type);
    if (msg) google::protobuf::TextFormat::ParseFromString(text, msg);
    return msg;
}

// Pushes the held records of `items` as they now stand, and the profile's balance when gold or
// diamonds are among them.
void pushHeld(PeerExchange& exchange, const ProfileState& state, const std::set<int>& items)
{
    std::string text = "userid: " + std::to_string(state.userId);
    bool articles = false, balance = false;
    for (int id : items) {
        const auto h = state.held.find(id);
        // An id without a record is one the wallet took, since `give` creates a record for every
        // other id before adding it to the set.
        if (h == state.held.end()) {
            balance = true;
            continue;
        }
        articles = true;
        // A record with index 3 and count 2 for item 840002 becomes "articles { index: 3 itemid:
        // 840002 itemcount: 2 }".
        text += " articles { index: " + std::to_string(h->second.index) + " itemid: " + std::to_string(id) +
                " itemcount: " + std::to_string(h->second.count) + " }";
    }
    if (balance) state.wallet->pushBalance(exchange);
    if (articles) answer(exchange, "qv.rsp_my_articles", text);
}

void give(ProfileState& state, int id, int count, std::set<int>* changed)
{
    if (state.wallet->credit(id, count)) {
        changed->insert(id);
        return;
    }
    auto it = state.held.find(id);
    if (it == state.held.end()) {
        int index = 1;
        // A new record gets the index after the highest one held, or 1 when nothing is held:
        // indexes 2 and 7 lead to 8. Its count starts at 0 because the amount is added below for
        // old and new records alike.
        for (const auto& entry : state.held) index = std::max(index, entry.second.index + 1);
        it = state.held.emplace(id, Held{index, 0}).first;
    }
    it->second.count += count;
    changed->insert(id);
}

// Empties `mail`'s attachments into the held items; false when it has none.
bool take(ProfileState& state, Message& mail, std::set<int>* changed)
{
    bool any = false;
    forEach(mail, "items", [&](const Message& item) {
        any = true;
        give(state, static_cast<int>(fieldInt(item, "itemid")), static_cast<int>(fieldInt(item, "itemcount")), changed);
    });
    // The emptied list is what makes a second take of the same mail return false.
    mail.GetReflection()->ClearField(&mail, mail.GetDescriptor()->FindFieldByName("items"));
    return any;
}

void optMail(PeerExchange& exchange, ProfileState& state)
{
    if (!state.loaded) load(exchange, state);
    const int opt = static_cast<int>(fieldInt(exchange.request(), "opt"));
    // Presence is tested separately, so the fallback -1 never has to stand for a missing index.
    const bool hasIndex = hasField(exchange.request(), "index");
    const int index = static_cast<int>(fieldInt(exchange.request(), "index", -1));
    auto find = [&]() -> std::vector<std::unique_ptr<Message>>::iterator {
        for (auto it = state.mails.begin(); it != state.mails.end(); ++it)
            if (fieldInt(**it, "index") == index) return it;
        return state.mails.end();
    };
    auto refuse = [&](const char* tip) {
        answer(exchange, "qv.rsp_opt_mail", std::string("res { result: 1 tip: \"") + tip + "\" }");
    };

    if (opt == 1 || opt == 4) {
        std::set<int> changed;
        Message* reply = exchange.add("qv.rsp_opt_mail");
        if (!reply) return;
        for (auto& mail : state.mails) {
            // For a take, mails without attachments are left out of the answer. The others are
            // copied after `take`, so the client gets them already emptied.
            if (opt == 4 && !take(state, *mail, &changed)) continue;
            Message* entry = appendCopy(reply, "mails", *mail);
            // Taking from all mails is marked 3, the same mark as a take from one mail, not with
            // the request's own 4.
            setField(entry, "opt", std::to_string(opt == 1 ? 1 : 3));
        }
        // Also a success when no mail matched; the list in the answer is then empty.
        setField(reply, "res.result", "0");
        if (opt == 1) state.mails.clear();
        if (!changed.empty()) {
            // The items go out before the answer, so a client rebuilding on the answer counts them.
            std::unique_ptr<Message> held = std::move(exchange.answer().back());
            // Lifting the reply off the end lets `pushHeld` append its messages first; the reply
            // then goes back on as the last one.
            exchange.answer().pop_back();
            pushHeld(exchange, state, changed);
            exchange.answer().push_back(std::move(held));
        }
        return;
    }
    if ((opt != 2 && opt != 3) || !hasIndex) return refuse("Unknown mail operation");
    auto it = find();
    if (it == state.mails.end()) return refuse("No such mail");
    if (opt == 2) {
        answer(exchange, "qv.rsp_opt_mail", "res { result: 0 } mails { index: " + std::to_string(index) + " opt: 2 }");
        state.mails.erase(it);
        return;
    }
    std::set<int> changed;
    if (!take(state, **it, &changed)) return refuse("This mail holds nothing to take");
    // Here the answer does not exist yet, so pushing first already gives the right order.
    pushHeld(exchange, state, changed);
    Message* reply = answer(exchange, "qv.rsp_opt_mail", "res { result: 0 }");
    // The mail stays in the mailbox; only its attachments are gone.
    if (reply) setField(appendCopy(reply, "mails", **it), "opt", "3");
}

void changeNick(PeerExchange& exchange, ProfileState& state)
{
    if (!state.loaded) load(exchange, state);
    const std::string name = fieldText(exchange.request(), "nickname");
    // The card is checked before the name, so a taken name without a card answers `kNickNoCard`.
    auto card = state.held.find(kRenameCard);
    if (card == state.held.end() || card->second.count <= 0) {
        answer(exchange, "qv.rsp_change_nick", "result: " + std::to_string(kNickNoCard));
        return;
    }
    for (const char* taken : kTakenNames) {
        // An exact comparison of the text: "Taken" is refused, "taken" is not.
        if (name == taken) {
            answer(exchange, "qv.rsp_change_nick", "result: " + std::to_string(kNickTaken));
            return;
        }
    }
    // Spent only once both refusals are ruled out. The last card is pushed with itemcount 0, which
    // tells the client that it is gone.
    --card->second.count;
    pushHeld(exchange, state, {kRenameCard});
    Message* reply = answer(exchange, "qv.rsp_change_nick", "result: 0");
    // The name is kept out of the text parsed above, where a quote in it would end the string.
    if (reply) setField(reply, "nickname", name);
}

// Only ownership is checked and the choice is not stored, so asking for the same head again
// succeeds again.
void changeHead(PeerExchange& exchange, ProfileState& state)
{
    if (!state.loaded) load(exchange, state);
    const int head = static_cast<int>(fieldInt(exchange.request(), "headid"));
    if (!state.heads.count(head)) {
        answer(exchange, "qv.rsp_change_head", "result { result: 1 tip: \"You do not own this head\" }");
        return;
    }
    answer(exchange, "qv.rsp_change_head", "result { result: 0 } headid: " + std::to_string(head));
}

}  // namespace

void addProfileHandlers(std::map<std::string, PeerHandler>& handlers, std::shared_ptr<PeerWallet> wallet)
{
    // Each handler holds a share of the state, which therefore lives as long as one of them does.
    auto state = std::make_shared<ProfileState>();
    state->wallet = std::move(wallet);
    handlers["qv.req_opt_mail"] = [state](PeerExchange& exchange) { optMail(exchange, *state); };
    handlers["qv.req_change_nick"] = [state](PeerExchange& exchange) { changeNick(exchange, *state); };
    handlers["qv.req_change_head"] = [state](PeerExchange& exchange) { changeHead(exchange, *state); };
}

}  // namespace qvpeer
