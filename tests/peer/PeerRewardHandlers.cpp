// Check-ins, seven-day takes and gift codes on the loopback peer.
#include "tests/peer/PeerRewardHandlers.h"

#include "tests/peer/PeerFields.h"
#include "tests/peer/PeerWallet.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/text_format.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <mutex>
#include <set>
#include <sstream>
#include <utility>

namespace qvpeer {

namespace {

using google::protobuf::Message;

// Answers check-ins, seven-day takes, gift codes and the level gift from one shared state.
// `addRewardHandlers` wraps each handler so that it runs with the state's mutex held, and the
// functions here therefore use the state without locking. Scripts and the code file are read when
// first needed, and a successful take is recorded in the state so that a repeat is refused. Gift
// codes and the level gift load the wallet, credit it, and push a changed balance before the
// answer.
struct RewardState {
    std::mutex lock;
    // The check-in calendar.
    bool checkinLoaded = false;
    long long today = 0;
    // Starts as taken, so without a calendar script even a request for day 0 is refused.
    bool todayTaken = true;
    // The seven-day calendar as scripted, its statuses updated by takes.
    std::unique_ptr<Message> seven;
    // Gift codes: code -> items as text; refused codes -> their tip; the codes already granted.
    bool codesLoaded = false;
    // The items are kept as ready text, which `redeem` appends to its answer.
    std::map<std::string, std::string> codes;
    std::map<std::string, std::string> refusals;
    // The same items as numbers for the wallet, summed per item id.
    std::map<std::string, std::map<int, long long>> grants;
    std::set<std::string> used;
    std::shared_ptr<PeerWallet> wallet;
    // The level gift: the scripted one until it is taken, then the next, not yet takeable.
    bool levelGiftTaken = false;
};

// The scripted message `type`, taken back out of the answer.
std::unique_ptr<Message> script(PeerExchange& exchange, const std::string& type)
{
    if (!exchange.reply(type)) return nullptr;
    std::unique_ptr<Message> msg = std::move(exchange.answer().back());
    exchange.answer().pop_back();
    return msg;
}

void answer(PeerExchange& exchange, const std::string& type, const std::string& text)
{
    if (Message* msg = exchange.add(type)) google::protobuf::TextFormat::ParseFromString(text, msg);
}

std::string quoted(const std::string& text)
{
    return "\"" + text + "\"";
}

void checkin(PeerExchange& exchange, RewardState& state)
{
    if (!state.checkinLoaded) {
        state.checkinLoaded = true;
        if (std::unique_ptr<Message> calendar = script(exchange, "qv.rsp_mycheckin")) {
            state.today = fieldInt(*calendar, "dayindex");
            // Status 0 means the day is open; any other value counts as taken.
            state.todayTaken = fieldInt(*calendar, "status") != 0;
        }
    }
    const long long day = fieldInt(exchange.request(), "dayindex");
    const std::string head = "userid: " + fieldText(exchange.request(), "userid") + " dayindex: " + std::to_string(day);
    if (day != state.today)
        return answer(exchange, "qv.rsp_checkin", head + " result: false tip: " + quoted("Not today"));
    if (state.todayTaken)
        return answer(exchange, "qv.rsp_checkin", head + " result: false tip: " + quoted("Already checked in today"));
    state.todayTaken = true;
    answer(exchange, "qv.rsp_checkin", head + " result: true tip: " + quoted("Checked in"));
}

// The day record of `day` in the seven-day calendar, or null.
Message* sevenDay(Message& calendar, long long day)
{
    const google::protobuf::FieldDescriptor* items = calendar.GetDescriptor()->FindFieldByName("item");
    const google::protobuf::Reflection* reflection = calendar.GetReflection();
    for (int i = 0; i < reflection->FieldSize(calendar, items); ++i) {
        // Points into the calendar itself, so the status `takeSeven` sets lands in the kept copy.
        Message* record = reflection->MutableRepeatedMessage(&calendar, items, i);
        if (fieldInt(*record, "dayindex") == day) return record;
    }
    return nullptr;
}

void takeSeven(PeerExchange& exchange, RewardState& state)
{
    // Unlike the check-in calendar, a missing script is looked for again at each request.
    if (!state.seven) state.seven = script(exchange, "qv.rsp_myseven");
    const long long day = fieldInt(exchange.request(), "dayindex");
    const std::string head = "userid: " + fieldText(exchange.request(), "userid") + " dayindex: " + std::to_string(day);
    // Null without a calendar, for a day other than the current one, or when the calendar has no
    // record of that day.
    Message* record = state.seven && day == fieldInt(*state.seven, "dayindex") ? sevenDay(*state.seven, day) : nullptr;
    if (!record || fieldInt(*record, "status") != 0)
        return answer(exchange, "qv.rsp_take_seven_award", head + " result: false tip: " + quoted("Not open"));
    // Comes before the push, so that the calendar sent already shows the day as taken.
    setField(record, "status", "1");
    if (Message* calendar = exchange.add("qv.rsp_myseven")) calendar->CopyFrom(*state.seven);
    answer(exchange, "qv.rsp_take_seven_award", head + " result: true");
}

void loadCodes(RewardState& state)
{
    state.codesLoaded = true;
    std::ifstream in(std::string(QVPEER_DATA_DIR) + "/gift_codes.txt");
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        std::string code, item, items;
        words >> code;
        if (code.empty()) continue;
        // Skips the blanks after the code so that `peek` sees the first character of what follows.
        words >> std::ws;
        if (words.peek() == '!') {
            words.get();
            // Takes the rest of the line with its spaces: "CODE !Too late" refuses CODE with the
            // tip "Too late".
            std::getline(words, state.refusals[code]);
            continue;
        }
        while (words >> item) {
            const size_t colon = item.find(':');
            if (colon == std::string::npos) continue;
            // "CODE 800001:300" yields "items { itemid: 800001 itemcount: 300 }" here and an
            // amount of 300 for item 800001 below.
            items += " items { itemid: " + item.substr(0, colon) + " itemcount: " + item.substr(colon + 1) + " }";
            // An item named twice on a line adds up here, while the text above lists both entries.
            state.grants[code][std::atoi(item.substr(0, colon).c_str())] += std::atoll(item.substr(colon + 1).c_str());
        }
        // Stored even when no items were found: such a code is known and succeeds, but grants
        // nothing.
        state.codes[code] = items;
    }
}

void redeem(PeerExchange& exchange, RewardState& state)
{
    if (!state.codesLoaded) loadCodes(state);
    const std::string code = fieldText(exchange.request(), "cdkey");
    const std::string head = "userid: " + fieldText(exchange.request(), "userid");
    // A server tells why it refuses a code in a common tip, ahead of the refusal.
    auto refuse = [&](const std::string& tip) {
        answer(exchange, "qv.rsp_commtip", "tip: " + quoted(tip));
        answer(exchange, "qv.rsp_cdkey_award", head + " result: false");
    };
    const auto refused = state.refusals.find(code);
    if (refused != state.refusals.end()) return refuse(refused->second);
    const auto known = state.codes.find(code);
    if (known == state.codes.end()) return refuse("Unknown gift code");
    // `insert` tests and marks in one step. Codes refused above never get this far, so they are
    // not marked as used.
    if (!state.used.insert(code).second) return refuse("This gift code was used already");
    state.wallet->load(exchange);
    bool balance = false;
    // `credit` stands left of `||` so that it runs for every grant, even once `balance` is true.
    for (const auto& grant : state.grants[code]) balance = state.wallet->credit(grant.first, grant.second) || balance;
    if (balance) state.wallet->pushBalance(exchange);
    answer(exchange, "qv.rsp_cdkey_award", head + " result: true" + known->second);
}

// The level gift on offer: the script's, or after a take the level-5 gift, not takeable yet.
void levelGift(PeerExchange& exchange, RewardState& state)
{
    if (!state.levelGiftTaken) {
        exchange.reply("qv.rsp_level_award");
        return;
    }
    answer(exchange, "qv.rsp_level_award",
           "userid: " + fieldText(exchange.request(), "userid") +
               " awardname: \"5\" status: 0 award { itemid: 800001 itemcount: 300 }");
}

// Takes the scripted gift once: its gold and diamonds go to the wallet (the new balance pushed), the
// answer follows, then the next gift on offer.
void takeLevelGift(PeerExchange& exchange, RewardState& state)
{
    // Until the gift is taken, the script is read anew for each try; afterwards the null gift
    // leads to the refusal below.
    std::unique_ptr<Message> gift = state.levelGiftTaken ? nullptr : script(exchange, "qv.rsp_level_award");
    // A gift whose status is not 1 is refused before anything changes, so it can still be taken
    // later.
    if (!gift || fieldInt(*gift, "status") != 1) return answer(exchange, "qv.rsp_take_level_award", "result: false");
    state.levelGiftTaken = true;
    state.wallet->load(exchange);
    bool balance = false;
    const google::protobuf::FieldDescriptor* awards = gift->GetDescriptor()->FindFieldByName("award");
    for (int i = 0; i < gift->GetReflection()->FieldSize(*gift, awards); ++i) {
        const Message& item = gift->GetReflection()->GetRepeatedMessage(*gift, awards, i);
        balance =
            state.wallet->credit(static_cast<int>(fieldInt(item, "itemid")), fieldInt(item, "itemcount")) || balance;
    }
    if (balance) state.wallet->pushBalance(exchange);
    answer(exchange, "qv.rsp_take_level_award", "result: true");
    // The flag is set by now, so this sends the level-5 gift with status 0 rather than the script.
    levelGift(exchange, state);
}

}  // namespace

void addRewardHandlers(std::map<std::string, PeerHandler>& handlers, std::shared_ptr<PeerWallet> wallet)
{
    auto state = std::make_shared<RewardState>();
    state->wallet = std::move(wallet);
    // The lock is held for the whole handler, and `std::mutex` cannot be locked twice by one
    // thread. A handler that needs another must call its plain function, as `takeLevelGift` does
    // with `levelGift`.
    auto locked = [state](void (*handle)(PeerExchange&, RewardState&)) {
        return [state, handle](PeerExchange& exchange) {
            std::lock_guard<std::mutex> hold(state->lock);
            handle(exchange, *state);
        };
    };
    handlers["qv.req_checkin"] = locked(checkin);
    handlers["qv.req_take_seven_award"] = locked(takeSeven);
    handlers["qv.req_cdkey_award"] = locked(redeem);
    handlers["qv.req_level_award"] = locked(levelGift);
    handlers["qv.req_take_level_award"] = locked(takeLevelGift);
}

}  // namespace qvpeer
