// The peer's answers that come in timed steps: the player's skill requests during a battle, and the
// choice of the result the battle ends with.
#include "tests/peer/Peer.h"

#include "tests/peer/PeerFields.h"

#include <fstream>
#include <sstream>

namespace qvpeer {

namespace {

// The first effect index the peer hands out; the battle script's own effects stay below.
constexpr int kFirstEffectIndex = 9001;

// The search resumes after the inserted text, so a `to` that contains `from` is not replaced
// again. `from` must not be empty, or the loop would not end.
void replaceAll(std::string* text, const std::string& from, const std::string& to)
{
    for (size_t at = text->find(from); at != std::string::npos; at = text->find(from, at + to.size()))
        text->replace(at, from.size(), to);
}

// Lets through lower-case letters and underscores, which keeps dots and slashes out of the file
// path built from the name. The empty name passes too.
bool plainName(const std::string& name)
{
    for (char c : name)
        if (!((c >= 'a' && c <= 'z') || c == '_')) return false;
    return true;
}

}  // namespace

bool Peer::setSkillAnswer(const std::string& script, std::string* error)
{
    std::vector<PeerBattleStep> steps;
    // The script is parsed into a local list before the lock is taken, so a bad one leaves the
    // former answer in place.
    if (!parseBattleScript(script, &steps, error)) return false;
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_skillAnswer = std::move(steps);
    return true;
}

bool Peer::setBattleResult(const std::string& name, std::string* error)
{
    if (!plainName(name)) {
        if (error) *error = "bad result name \"" + name + "\"";
        return false;
    }
    // The empty name gives "rsp_fight_result.txt"; "lost" would give "rsp_fight_result_lost.txt".
    const std::string file = m_options.dataDir + "/rsp_fight_result" + (name.empty() ? "" : "_" + name) + ".txt";
    std::ifstream in(file);
    if (!in) {
        if (error) *error = "no result script " + file;
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    // The text is handed over, not the path, so later edits of the file need another call.
    setReply("qv.rsp_fight_result", text.str());
    return true;
}

void Peer::answerSkill(const google::protobuf::Message& request)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    const std::string skill = fieldText(request, "skillid");
    if (!m_battleRunning) {
        logLine("qvpeer skill " + skill + " outside a battle: not answered");
        return;
    }
    // The first answered skill gets 9001, the second 9002. The steps of one answer share the
    // number, and it is used up even when the answer has no steps.
    const std::string index = std::to_string(kFirstEffectIndex + m_skillsAnswered++);
    // Taken once, so that the steps keep their exact distances from each other.
    const auto now = m_clock.now();
    for (const PeerBattleStep& step : m_skillAnswer) {
        std::string text = step.text;
        // These placeholders depend on the request, so they are filled now. Any others stay in the
        // text until sendDuePushes expands them with the script's variables.
        replaceAll(&text, "${skillid}", skill);
        replaceAll(&text, "${direction}", std::to_string(fieldInt(request, "direction")));
        replaceAll(&text, "${action}", std::to_string(fieldInt(request, "action")));
        replaceAll(&text, "${effectindex}", index);
        TimedPush push{now + std::chrono::milliseconds(step.atMs), step.typeName, text};
        // Keeps the list in time order; answers that overlap interleave.
        auto at = m_timed.end();
        while (at != m_timed.begin() && (at - 1)->due > push.due) --at;
        // With pushes due at 100 and 300, one due at 200 goes between them. One due at the same
        // time as another goes after it, so steps of equal time keep the script's order.
        m_timed.insert(at, std::move(push));
    }
    logLine("qvpeer skill " + skill + " answered in " + std::to_string(m_skillAnswer.size()) + " steps");
    wake();
}

int Peer::skillsAnswered() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_skillsAnswered;
}

void Peer::sendDuePushes()
{
    const auto now = m_clock.now();
    // The list is in time order, so the due pushes are its first entries and the count can stop at
    // the first later one.
    size_t due = 0;
    while (due < m_timed.size() && m_timed[due].due <= now) ++due;
    if (due == 0) return;
    // Taken off first: a push may log, and logging may reach the peer again.
    std::vector<TimedPush> sending(std::make_move_iterator(m_timed.begin()),
                                   std::make_move_iterator(m_timed.begin() + static_cast<long>(due)));
    m_timed.erase(m_timed.begin(), m_timed.begin() + static_cast<long>(due));
    for (const TimedPush& push : sending) {
        std::string text, error;
        // An empty text needs no filling and goes to push as it is. A text that cannot be filled
        // is reported and dropped, and the pushes after it are still sent.
        if (!push.text.empty() && !m_script.expand(push.text, &text, &error)) {
            addProblem("timed push " + push.typeName + ": " + error);
            continue;
        }
        // The push has already left the list, so one that finds no connection is logged and not
        // tried again.
        if (!this->push(Role::Game, push.typeName, text))
            logLine("qvpeer timed push " + push.typeName + ": no game connection");
    }
}

}  // namespace qvpeer
