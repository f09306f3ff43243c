// How the core reaches the lobby's dialog layer without knowing the lobby: the lobby layer implements
// this interface and registers itself while it lives; GameComm's dialog helpers go through it.
#pragma once

namespace engine {
class Node;
}

// Main thread only.
class GameLobbyLink {
public:
    // The lobby registered now, or null when there is none.
    static GameLobbyLink* getCurrent();
    // Makes `lobby` the current one (replacing any other); null clears.
    static void registerLobby(GameLobbyLink* lobby);
    // Clears the registration only while it still points at `lobby`, so a lobby that goes after its
    // successor has registered leaves the successor in place.
    static void unregisterLobby(GameLobbyLink* lobby);

    // The layer (z 500 of the lobby) that holds every scene dialog; null until the lobby has built it.
    // Not owned by the caller.
    virtual engine::Node* getDialogLayer() const = 0;

protected:
    GameLobbyLink() = default;
    // Unregisters itself when still current, so no pointer outlives the lobby.
    virtual ~GameLobbyLink();
    GameLobbyLink(const GameLobbyLink&) = delete;
    GameLobbyLink& operator=(const GameLobbyLink&) = delete;
};
