// Check-ins, seven-day takes and gift codes on the loopback peer.
#include "tests/peer/PeerRewardHandlers.h"

#include "tests/peer/PeerFields.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/text_format.h>

#include <fstream>
#include <memory>
#include <mutex>
#include <set>
#include <sstream>
#include <utility>

namespace qvpeer {

namespace {

using google::protobuf::Message;

struct RewardState {
    std::mutex lock;
    // The check-in calendar.
    bool checkinLoaded = false;
    long long today = 0;
    bool todayTaken = true;
    // The seven-day calendar as scripted, its statuses updated by takes.
    std::unique_ptr<Message> seven;
    // Gift codes: code -> items as text; the codes already granted.
    bool codesLoaded = false;
    std::map<std::string, std::string> codes;
    std::set<std::string> used;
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
        Message* record = reflection->MutableRepeatedMessage(&calendar, items, i);
        if (fieldInt(*record, "dayindex") == day) return record;
    }
    return nullptr;
}

void takeSeven(PeerExchange& exchange, RewardState& state)
{
    if (!state.seven) state.seven = script(exchange, "qv.rsp_myseven");
    const long long day = fieldInt(exchange.request(), "dayindex");
    const std::string head = "userid: " + fieldText(exchange.request(), "userid") + " dayindex: " + std::to_string(day);
    Message* record = state.seven && day == fieldInt(*state.seven, "dayindex") ? sevenDay(*state.seven, day) : nullptr;
    if (!record || fieldInt(*record, "status") != 0)
        return answer(exchange, "qv.rsp_take_seven_award", head + " result: false tip: " + quoted("Not open"));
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
        while (words >> item) {
            const size_t colon = item.find(':');
            if (colon == std::string::npos) continue;
            items += " items { itemid: " + item.substr(0, colon) + " itemcount: " + item.substr(colon + 1) + " }";
        }
        if (!code.empty()) state.codes[code] = items;
    }
}

void redeem(PeerExchange& exchange, RewardState& state)
{
    if (!state.codesLoaded) loadCodes(state);
    const std::string code = fieldText(exchange.request(), "cdkey");
    const std::string head = "userid: " + fieldText(exchange.request(), "userid");
    const auto known = state.codes.find(code);
    if (known == state.codes.end() || !state.used.insert(code).second)
        return answer(exchange, "qv.rsp_cdkey_award", head + " result: false");
    answer(exchange, "qv.rsp_cdkey_award", head + " result: true" + known->second);
}

}  // namespace

void addRewardHandlers(std::map<std::string, PeerHandler>& handlers)
{
    auto state = std::make_shared<RewardState>();
    auto locked = [state](void (*handle)(PeerExchange&, RewardState&)) {
        return [state, handle](PeerExchange& exchange) {
            std::lock_guard<std::mutex> hold(state->lock);
            handle(exchange, *state);
        };
    };
    handlers["qv.req_checkin"] = locked(checkin);
    handlers["qv.req_take_seven_award"] = locked(takeSeven);
    handlers["qv.req_cdkey_award"] = locked(redeem);
}

}  // namespace qvpeer
