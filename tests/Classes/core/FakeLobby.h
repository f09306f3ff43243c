// A stand-in lobby for the core's tests: a layer that registers itself as the lobby while it lives and
// builds its dialog layer (at z 500) when asked, as the real lobby does when it builds its items.
#pragma once

#include "core/GameLobbyLink.h"
#include "engine/nodes/Layer.h"

class FakeLobby : public engine::Layer, public GameLobbyLink {
public:
    static constexpr int DIALOG_LAYER_Z = 500;

    // Autoreleased, registered.
    static FakeLobby* create()
    {
        auto* lobby = new FakeLobby();
        lobby->init();
        lobby->autorelease();
        GameLobbyLink::registerLobby(lobby);
        return lobby;
    }
    ~FakeLobby() override { GameLobbyLink::unregisterLobby(this); }

    void buildDialogLayer()
    {
        m_dialogLayer = engine::Layer::create();
        addChild(m_dialogLayer, DIALOG_LAYER_Z);
    }
    engine::Node* getDialogLayer() const override { return m_dialogLayer; }

private:
    FakeLobby() = default;
    engine::Layer* m_dialogLayer = nullptr;  // a child, kept by the tree
};
