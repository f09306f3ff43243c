// Leaving the lobby for the login scene in account-choice mode. The lobby's going empties the data
// managers and the settings (GameComm::clearAllData); the login scene reads and fills those as it is
// built. So the lobby goes first, behind an empty scene, and the login scene is built only once the
// lobby is gone.
#pragma once

namespace AccountSwitch {

// Frames the empty scene waits at most for the lobby to go before it builds the login scene anyway.
constexpr int MAX_WAIT_FRAMES = 120;

// Replaces the running scene by the empty scene, which then replaces itself by the login scene.
void toLoginScene();

}  // namespace AccountSwitch
