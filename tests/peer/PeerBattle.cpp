// The peer's battle script reader.
#include "tests/peer/PeerBattle.h"

#include <sstream>

namespace qvpeer {

bool parseBattleScript(const std::string& script, std::vector<PeerBattleStep>* steps, std::string* error)
{
    steps->clear();
    std::istringstream in(script);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (line.empty() || line[0] != '@') {
            // Text before the first step is only comments and blank lines.
            if (!steps->empty()) steps->back().text += line + "\n";
            continue;
        }
        std::istringstream head(line.substr(1));
        PeerBattleStep step;
        std::string rest;
        if (!(head >> step.atMs >> step.typeName) || step.atMs < 0 || step.typeName.compare(0, 3, "qv.") != 0 ||
            (head >> rest)) {
            if (error) *error = "battle script line " + std::to_string(number) + ": expected \"@ <ms> qv.<type>\"";
            return false;
        }
        if (!steps->empty() && step.atMs < steps->back().atMs) {
            if (error) *error = "battle script line " + std::to_string(number) + ": steps must not go back in time";
            return false;
        }
        steps->push_back(step);
    }
    // A step holding only comments and blank lines sends its type's own script.
    for (PeerBattleStep& step : *steps) {
        bool blank = true;
        std::istringstream text(step.text);
        while (std::getline(text, line)) {
            const size_t first = line.find_first_not_of(" \t");
            if (first != std::string::npos && line[first] != '#') blank = false;
        }
        if (blank) step.text.clear();
    }
    return true;
}

}  // namespace qvpeer
