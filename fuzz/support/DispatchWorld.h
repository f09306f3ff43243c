// The client a dispatch target feeds: built once per process, rebuilt now and then so that what the
// inputs piled up does not make runs unlike each other. `kManagers` holds the managers with their
// permanent handlers; `kLobbyAndBattle` adds the lobby scene, a screen of every lobby button, and a
// battle scene pushed over them, drawn on an offscreen view when one can be made.
#pragma once

#include "fuzz/support/MessageRecords.h"

#include <string>
#include <vector>

namespace fuzzworld {

class DispatchWorld {
public:
    enum Kind { kManagers, kLobbyAndBattle };

    // The process's world (logs silenced, files in a private folder removed at exit).
    static DispatchWorld* make(Kind kind);

    // Dispatches each record as a received message (records of unknown ids, of request types or that
    // do not parse are skipped), arming a one-shot handler first where the type has one, and steps
    // the frames that follow.
    void run(const std::vector<fuzzwire::Record>& records);

    // The reply and push types that have no handler now, even after arming: what the world misses.
    std::vector<std::string> unhandledTypes();

private:
    explicit DispatchWorld(Kind kind);
    void build();
    void tearDown();
    void buildLobby();
    void openScreens();
    void startBattle();
    void step(int frames);

    Kind m_kind;
    unsigned m_runs = 0;
};

}  // namespace fuzzworld
