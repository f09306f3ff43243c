// The battle the qvpeer program plays for a person at the client: a battle script (see PeerBattle.h)
// made of a world script's three parts, so that one file holds a battle of any length:
//
//     <opening steps>            timed from the start, as in any battle script
//     @@ round <period ms>
//     <round steps>              timed from the round's start; ${round} is the round's number (1, 2, ...)
//     @@ end
//     <closing steps>            timed from the battle's end (the last ranking, the result)
//
// Rounds follow each other every period from the opening's last step for as long as a round's last
// step comes before the end.
#pragma once

#include <string>

namespace qvpeer {

// The battle script of `world` for a battle of `seconds`; false with `error` when the world script
// lacks a part, a part does not read, or the opening runs past the end.
bool composeWorldBattle(const std::string& world, int seconds, std::string* script, std::string* error);

}  // namespace qvpeer
