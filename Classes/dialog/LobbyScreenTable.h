// The one table from the lobby's button tags to what they open: each row holds a factory that builds
// its screen and adds it to the lobby's dialog layer (or runs the button's request). The lobby's
// buttons, the player badge and the frames' "+" buttons all open screens through it.
//
// How a screen joins: give its button's row (LobbyScreenTable.cpp, the tag from LobbyIds.h) a
// factory, usually `[] { LobbyScreenTable::addDialog(MyScreen::create()); }`. A row without one keeps
// the log line "lobby: the screen of button <tag> is not part of this build".
#pragma once

namespace engine {
class Node;
}

struct LobbyScreenRow {
    int tag;
    void (*open)();  // null: not built yet
};

class LobbyScreenTable {
public:
    // Runs the factory of `buttonTag`'s row; false, with the log line, when it has none.
    static bool open(int buttonTag);
    // The row of `buttonTag`, or null.
    static const LobbyScreenRow* find(int buttonTag);
    // Adds `dialog` to the lobby's dialog layer on top (GameComm::addDialogSceneToMainLayer); nothing
    // for null.
    static void addDialog(engine::Node* dialog);
};
