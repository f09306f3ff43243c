// The lobby scene's layer: the player badge, the currency strip, the world-chat strip, the game-mode
// and feature buttons, and dialogLayer, into which every lobby dialog is added.
#pragma once

#include "engine/nodes/Layer.h"

namespace engine {
class Menu;
class MenuItem;
class Scene;
class Sprite;
}  // namespace engine

class SceneMain : public engine::Layer {
public:
    static constexpr int TAG_SCENE = 9100021;
    static constexpr int TAG_HEAD_ITEM = 200001;
    static constexpr int TAG_LOBBY_MENU = 120000;
    static constexpr int DIALOG_LAYER_Z = 500;
    static constexpr int TICKER_Z = 1000;

    // Becomes the application's main layer.
    SceneMain();
    // Leaves the hall, empties the data and player managers and stops being the main layer.
    ~SceneMain() override;

    // The scene node (tag 9100021) holding the layer (tag 9100002).
    static engine::Scene* createScene();
    static SceneMain* create();
    bool init() override { return Layer::init() && initItem(); }
    virtual bool initItem();

    // The handler of every lobby button, by the sender's tag.
    void onMenuCallback(engine::Node* sender);
    void createLevelMode();
    void createUIEffect(engine::Sprite* background);

    engine::Layer* getDialogLayer() const { return m_dialogLayer; }
    engine::Menu* getLobbyMenu() const { return m_lobbyMenu; }

private:
    engine::MenuItem* addButton(int tag, const char* frame, float scale = 1.0f);

    engine::Layer* m_dialogLayer = nullptr;
    engine::Menu* m_lobbyMenu = nullptr;
};
