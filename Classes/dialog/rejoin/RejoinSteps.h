// What the reconnect overlay and the battle rejoin overlay share on the road back into a battle the
// hall still holds for the player: sending the rejoin, the refusal, the lobby's matching dialogs, the
// sprite choice and entering or continuing the battle.
#pragma once

namespace engine {
class Node;
class Scene;
}  // namespace engine

namespace RejoinSteps {

// Points the battle and target server ids at the held game's server and sends req_re_connect.
void sendRejoin();
// A refused rejoin: requests go to the hall server again.
void pointBackAtHall();
// Removes the matchmaking overlay and the team room from the lobby's dialogLayer (and, with
// `spriteChoices`, both sprite choices).
void removeMatchDialogs(bool spriteChoices);
// Opens the sprite choice of the current mode (team or single) unless it is open already.
void openSpriteChoice();
// The running scene's tag, or -1 while there is none.
int runningSceneTag();
// The go-to-battle notice: over the lobby, one battle scene is pushed (never a second one); while
// the battle scene runs and `continueRunning` is set, the running battle is rebuilt with the new state.
void enterOrContinueBattle(bool continueRunning);
// True when `callback` is held and was made for `receiver`.
bool isOwnCallback(const void* callback, const void* receiver);

}  // namespace RejoinSteps
