// The battle the peer plays once it has announced one: a list of timed pushes read from a script
// ("data/battle_script.txt" by default). A step starts with a line "@ <milliseconds> <type>" (time
// after the start of the battle, type "qv.rsp_..."), followed by the message in the protocol's text
// form up to the next step; a step without text sends the type's own reply script. The peer's
// placeholders apply, plus ${userid} (the player who started the battle) and ${endtime} (the server
// second the battle ends: the start plus ${battle_seconds}, 60 by default).
#pragma once

#include <string>
#include <vector>

namespace qvpeer {

struct PeerBattleStep {
    int atMs = 0;
    std::string typeName;
    std::string text;  // empty: the type's reply script
};

// Reads `script`; false with `error` (naming the line) when a step line is malformed.
bool parseBattleScript(const std::string& script, std::vector<PeerBattleStep>* steps, std::string* error);

}  // namespace qvpeer
