// The desktop program's developer way into the tutorial battle (--tutorial): the tutorial form of the
// sprite choice opened in the lobby, as the lobby's tutorial matching would open it.
#pragma once

// Opens it when the lobby is the running scene; false (nothing done) before that.
bool openTutorialInLobby();
