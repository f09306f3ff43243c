// The lobby scene's layer: the player badge, the currency strip, the world-chat strip, the game-mode
// and feature buttons, and dialogLayer, into which every lobby dialog is added.
#pragma once

#include "engine/nodes/Layer.h"
#include "engine/ui/TableViewDataSource.h"

#include "core/GameLobbyLink.h"

#include <vector>

namespace qv {
class rsp_goto_battle;
class rsp_match_game;
class obj_user;
}  // namespace qv

class GameDelegateBase;
class HeadItem;
class QuorGameObjWorldMsg;
namespace engine {
class Menu;
class MenuItem;
class Scene;
class Sprite;
class TableView;
}  // namespace engine

class SceneMain : public engine::Layer, public engine::TableViewDataSource, public GameLobbyLink {
public:
    using engine::Layer::init;
    static constexpr int TAG_SCENE = 9100021;
    static constexpr int TAG_HEAD_ITEM = 200001;
    static constexpr int TAG_LOBBY_MENU = 120000;
    static constexpr int TAG_CHAT_STRIP = 100024;
    static constexpr int TAG_FIRST_CHARGE = 100020;
    static constexpr int TAG_SEVEN_DAY = 100025;
    static constexpr int TAG_GOLD_LABEL = 200003;
    static constexpr int TAG_DIAMOND_LABEL = 200002;
    static constexpr int TAG_STONE_LABEL = 200004;
    static constexpr int DIALOG_LAYER_Z = 500;
    static constexpr int TICKER_Z = 1000;

    // Becomes the application's main layer.
    SceneMain();
    // Takes back its listeners and callbacks, leaves the hall, empties the data and player managers
    // and stops being the main layer.
    ~SceneMain() override;

    // The scene node (tag 9100021) holding the layer (tag 9100002).
    static engine::Scene* createScene();
    static SceneMain* create();
    bool init() override { return Layer::init() && initItem(); }
    virtual bool initItem();

    // The handler of every lobby button, by the sender's tag.
    void onMenuCallback(engine::Node* sender);
    // Level locks of the mode buttons 101005 (61), 101004 (51) and 101000 (41).
    void createLevelMode();
    void createLevelTTF(int modeId, engine::MenuItem* button);
    void createUIEffect(engine::Sprite* background);

    // The world-chat strip.
    void initChat(engine::Node* frame);
    engine::Node* createWorldMsgItem(const engine::Size& size, QuorGameObjWorldMsg* line);
    bool onRspWorldChat(void* line);
    bool onRspObjUser(const qv::obj_user& objUser);
    bool onRspMyCharge(void*);
    bool onRspMySeven(void*);
    // The go-to-battle notice: pushes the battle over the lobby.
    bool onRspGotoBattle(const qv::rsp_goto_battle& message);
    // The match reply: the waiting overlay goes; a refusal points the player back at the hall server.
    bool onRspMatch(const qv::rsp_match_game& reply);

    // Table-view data source of the chat strip.
    int numberOfCellsInTableView(engine::TableView* table) override;
    engine::Size tableCellSizeForIndex(engine::TableView* table, int idx) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, int idx) override;

    // GameLobbyLink: where GameComm::addDialogSceneToMainLayer puts the lobby's dialogs.
    engine::Node* getDialogLayer() const override;
    // Reports to the platform when the application names a class and method for it.
    void onSubmitCreateData();
    void onSubmitLoginData();
    engine::Menu* getLobbyMenu() const { return m_lobbyMenu; }
    HeadItem* getHeadItem() const { return m_headItem; }
    size_t getChatItemCount() const { return m_chatItems.size(); }

private:
    engine::MenuItem* addButton(int tag, const char* frame, float scale = 1.0f);
    void placeSevenDayButton();
    void applyChatOffset();

    engine::Layer* m_dialogLayer = nullptr;
    engine::Menu* m_lobbyMenu = nullptr;
    HeadItem* m_headItem = nullptr;
    GameDelegateBase* m_profileListener = nullptr;
    GameDelegateBase* m_chargeListener = nullptr;
    GameDelegateBase* m_sevenListener = nullptr;
    GameDelegateBase* m_worldListener = nullptr;
    GameDelegateBase* m_battleListener = nullptr;
    bool m_matchListening = false;           // the match slot holds this layer's callback
    std::vector<engine::Node*> m_chatItems;  // retained
    float m_chatHeight = 0;
    engine::Size m_chatViewSize;
    engine::TableView* m_chatView = nullptr;
};
