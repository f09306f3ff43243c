// The one registration slot of the lobby's dialog-layer link.
#include "core/GameLobbyLink.h"

namespace {
GameLobbyLink* g_current = nullptr;
}

GameLobbyLink* GameLobbyLink::getCurrent()
{
    return g_current;
}

void GameLobbyLink::registerLobby(GameLobbyLink* lobby)
{
    g_current = lobby;
}

void GameLobbyLink::unregisterLobby(GameLobbyLink* lobby)
{
    if (lobby && g_current == lobby) g_current = nullptr;
}

GameLobbyLink::~GameLobbyLink()
{
    unregisterLobby(this);
}
