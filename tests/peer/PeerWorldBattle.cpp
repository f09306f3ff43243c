// Composes the qvpeer program's long battle from its world script.
#include "tests/peer/PeerWorldBattle.h"

#include "tests/peer/PeerBattle.h"

#include <sstream>
#include <vector>

namespace qvpeer {

namespace {

// Returns false in every case, so a caller can report and leave in one statement; a null `error`
// drops the text.
bool fail(std::string* error, const std::string& text)
{
    if (error) *error = "world battle: " + text;
    return false;
}

// Writes the steps back as script text with their times shifted by `offsetMs`: a step at 1200 in a
// round starting at 5000 becomes "@ 6200".
void emit(std::string* out, const std::vector<PeerBattleStep>& steps, int offsetMs, const std::string& round)
{
    for (const PeerBattleStep& step : steps) {
        *out += "@ " + std::to_string(offsetMs + step.atMs) + " " + step.typeName + "\n";
        // Works on a copy, since the same round steps are written again with the next number.
        std::string text = step.text;
        // The 8 is the length of "${round}"; the search resumes at the replaced spot until no
        // placeholder is left.
        for (size_t at = text.find("${round}"); at != std::string::npos; at = text.find("${round}", at))
            text.replace(at, 8, round);
        *out += text;
    }
}

}  // namespace

bool composeWorldBattle(const std::string& world, int seconds, std::string* script, std::string* error)
{
    std::string parts[3];
    int part = 0, periodMs = 0;
    std::istringstream in(world);
    std::string line;
    while (std::getline(in, line)) {
        // Lines that do not begin with "@@" belong to the current part, including step lines with
        // a single "@".
        if (line.compare(0, 2, "@@") != 0) {
            parts[part] += line + "\n";
            continue;
        }
        std::istringstream head(line.substr(2));
        std::string word;
        head >> word;
        // `part` moves only from 0 to 1 to 2, so a repeated or misplaced marker is an error. The
        // period must be positive, or the round loop below would never advance.
        if (part == 0 && word == "round" && (head >> periodMs) && periodMs > 0) {
            part = 1;
        } else if (part == 1 && word == "end") {
            part = 2;
        } else {
            return fail(error, "expected \"@@ round <ms>\" and then \"@@ end\", not \"" + line + "\"");
        }
    }
    if (part != 2) return fail(error, "the script needs its \"@@ round <ms>\" and \"@@ end\" lines");
    std::vector<PeerBattleStep> opening, round, closing;
    std::string problem;
    if (!parseBattleScript(parts[0], &opening, &problem) || !parseBattleScript(parts[1], &round, &problem) ||
        !parseBattleScript(parts[2], &closing, &problem))
        return fail(error, problem);
    const int endMs = seconds * 1000;
    // Takes the last step's time as the end of the part, which relies on the steps being in time
    // order.
    const int openingEnd = opening.empty() ? 0 : opening.back().atMs;
    const int roundLength = round.empty() ? 0 : round.back().atMs;
    if (openingEnd > endMs) return fail(error, "the opening runs past the battle's " + std::to_string(seconds) + " s");
    // Keeps a round from overlapping the next one, so the times in the composed script do not run
    // backwards.
    if (roundLength >= periodMs) return fail(error, "a round's steps must end before its period");

    // The output is left untouched until every check has passed.
    script->clear();
    emit(script, opening, 0, "0");
    int number = 1;
    // With an opening ending at 5000, a round length of 8000, a period of 10000 and the end at
    // 30000, rounds start at 5000 and 15000; one at 25000 would finish at 33000 and is left out.
    for (int start = openingEnd; !round.empty() && start + roundLength < endMs; start += periodMs)
        emit(script, round, start, std::to_string(number++));
    emit(script, closing, endMs, "0");
    return true;
}

}  // namespace qvpeer
