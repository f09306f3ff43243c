// Task and activity-chest claims on the loopback peer.
#include "tests/peer/PeerTaskHandlers.h"

#include "tests/peer/PeerFields.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/text_format.h>

#include <memory>
#include <utility>

namespace qvpeer {

namespace {

using google::protobuf::Message;

// The claims' memory, shared by both handlers. A status of 1 can be claimed and 2 is taken; other
// values are refused.
struct TaskState {
    bool loaded = false;
    long long userId = 0;
    int curActive = 0;
    std::map<int, int> tasks;   // taskid -> status
    std::map<int, int> chests;  // activeid -> status
    std::map<int, int> values;  // activeid -> actvalue
};

// Calls `each` on the entries of a repeated message field, and does nothing when the message has
// no such field.
template <class F> void forEach(const Message& msg, const char* name, F each)
{
    const google::protobuf::FieldDescriptor* field = msg.GetDescriptor()->FindFieldByName(name);
    if (!field || !field->is_repeated() || field->cpp_type() != google::protobuf::FieldDescriptor::CPPTYPE_MESSAGE)
        return;
    const google::protobuf::Reflection* reflection = msg.GetReflection();
    for (int i = 0; i < reflection->FieldSize(msg, field); ++i) each(reflection->GetRepeatedMessage(msg, field, i));
}

void load(PeerExchange& exchange, TaskState& state)
{
    // Set before the script is read: without a script the maps stay empty, claims are refused, and
    // no later claim tries to load again.
    state.loaded = true;
    if (!exchange.reply("qv.rsp_my_task")) return;
    // The script is taken back out of the answer, so the client gets the result of its claim and
    // not the whole task list.
    std::unique_ptr<Message> script = std::move(exchange.answer().back());
    exchange.answer().pop_back();
    state.userId = fieldInt(*script, "userid");
    state.curActive = static_cast<int>(fieldInt(*script, "curactive"));
    forEach(*script, "objtask", [&](const Message& t) {
        state.tasks[static_cast<int>(fieldInt(t, "taskid"))] = static_cast<int>(fieldInt(t, "status"));
    });
    forEach(*script, "objact", [&](const Message& c) {
        // Status and value are stored under the same id, so a chest that can be claimed also has
        // its value at hand.
        const int id = static_cast<int>(fieldInt(c, "activeid"));
        state.chests[id] = static_cast<int>(fieldInt(c, "status"));
        state.values[id] = static_cast<int>(fieldInt(c, "actvalue"));
    });
}

void answer(PeerExchange& exchange, const std::string& type, const std::string& text)
{
    Message* msg = exchange.add(type);
    if (msg) google::protobuf::TextFormat::ParseFromString(text, msg);
}

// Marks `id` of `records` taken when it can be claimed; the answer's result.
bool claim(std::map<int, int>& records, int id)
{
    // Looked up with find, so an unknown id is refused without adding a record. A record at 1
    // becomes 2 and gives true; a second claim of it then finds 2 and gives false.
    const auto found = records.find(id);
    if (found == records.end() || found->second != 1) return false;
    found->second = 2;
    return true;
}

void claimTask(PeerExchange& exchange, TaskState& state)
{
    if (!state.loaded) load(exchange, state);
    const int task = static_cast<int>(fieldInt(exchange.request(), "taskid"));
    const std::string user = "userid: " + std::to_string(fieldInt(exchange.request(), "userid"));
    // An unknown, unfinished or already claimed task gets the same plain refusal, without an
    // entry.
    if (!claim(state.tasks, task)) return answer(exchange, "qv.rsp_task_award", user + " result: false");
    // The claimed task goes back with its new status 2. `curactive` is the script's value, which a
    // claim does not change.
    answer(exchange, "qv.rsp_task_award",
           user + " result: true objtask { taskid: " + std::to_string(task) +
               " status: 2 } curactive: " + std::to_string(state.curActive));
}

void claimChest(PeerExchange& exchange, TaskState& state)
{
    if (!state.loaded) load(exchange, state);
    const int chest = static_cast<int>(fieldInt(exchange.request(), "activeid"));
    const std::string user = "userid: " + std::to_string(fieldInt(exchange.request(), "userid"));
    // A refusal returns here, so the lookup of the value below is reached just for chests that
    // load recorded.
    if (!claim(state.chests, chest)) return answer(exchange, "qv.rsp_task_active_award", user + " result: false");
    // The value is a required field of the entry: it goes back as it stands.
    answer(exchange, "qv.rsp_task_active_award",
           user + " result: true objact { activeid: " + std::to_string(chest) +
               " actvalue: " + std::to_string(state.values[chest]) + " status: 2 }");
}

}  // namespace

void addTaskHandlers(std::map<std::string, PeerHandler>& handlers)
{
    // One state for both handlers, so whichever claim comes first loads the script for the two. It
    // lives as long as either handler, and another call to this function starts afresh with
    // nothing claimed.
    auto state = std::make_shared<TaskState>();
    handlers["qv.req_task_award"] = [state](PeerExchange& exchange) { claimTask(exchange, *state); };
    handlers["qv.req_task_active_award"] = [state](PeerExchange& exchange) { claimChest(exchange, *state); };
}

}  // namespace qvpeer
