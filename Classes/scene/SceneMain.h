// The lobby scene's layer: the player badge, the currency strip, the world-chat strip, the game-mode
// and feature buttons, and dialogLayer, into which every lobby dialog is added.
#pragma once

#include "engine/nodes/Layer.h"
#include "engine/ui/TableViewDataSource.h"

#include "core/GameLobbyLink.h"
#include "dialog/LobbyIds.h"

#include <vector>

namespace qv {
class rsp_beinvite_game;
class rsp_gain_item;
class rsp_goto_battle;
class rsp_mycharge;
class rsp_myseven;
class rsp_server_restart;
class rsp_level_award;
class rsp_match_game;
class rsp_teamroom;
class obj_user;
}  // namespace qv

class GameDelegateBase;
class HeadItem;
class PublicMsgNode;
class QuorGameObjWorldMsg;
namespace engine {
class Event;
enum class KeyCode : int;
class Menu;
class MenuItem;
class Scene;
class Sprite;
class TableView;
}  // namespace engine

class SceneMain : public engine::Layer, public engine::TableViewDataSource, public GameLobbyLink {
public:
    using engine::Layer::init;
    static constexpr int TAG_SCENE = TAG_SCENE_MAIN;
    // The lobby's own nodes; its buttons and dialogs go by the names of LobbyIds.h.
    static constexpr int TAG_HEAD_ITEM = 200001;
    static constexpr int TAG_LOBBY_MENU = 120000;
    static constexpr int TAG_GOLD_LABEL = 200003;
    static constexpr int TAG_DIAMOND_LABEL = 200002;
    static constexpr int TAG_STONE_LABEL = 200004;
    static constexpr int DIALOG_LAYER_Z = 500;
    static constexpr int TICKER_Z = 1000;
    // The strip keeps at most as many lines as the chat manager does.
    static constexpr int MAX_CHAT_ITEMS = 101;

    // The pop-ups the lobby may open as it starts, in the order it checks them.
    enum class StartupPopUp { Rejoin, ChooseName, SevenDay };

    // Becomes the application's main layer.
    SceneMain();
    // Takes back its listeners and callbacks, leaves the hall, empties the data and player managers
    // and stops being the main layer.
    ~SceneMain() override;

    // The scene node (tag 9100021) holding the layer (tag 9100002).
    static engine::Scene* createScene();
    static SceneMain* create();
    // The lobby's own sheets. Hall entry decodes them in the background (preloadSheets) so that the
    // lobby's first frame finds them ready; loadSheets loads at once any that is not in yet.
    static void preloadSheets();
    static void loadSheets();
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
    // The start-up name choice's callback: sends the nickname change.
    bool onChoseNameBack(const char* name);
    // Listeners of the lobby's managers (registered by initItem, taken back by the destructor).
    bool onRspTeamRoom(const qv::rsp_teamroom& reply);
    bool onRspBeinviteGame(const qv::rsp_beinvite_game& invitation);
    bool onRspMyArticles(void*);
    bool onRspGainItem(const qv::rsp_gain_item& reply);
    bool onRspServerRestart(const qv::rsp_server_restart& notice);
    bool onRspLevelAward(const qv::rsp_level_award& reply);
    bool onRspTakeLevelAward(void*);
    bool onServerOver(void*);
    // The back key: the exit question (or the platform's logout) while no lobby dialog is open.
    void onKeyReleased(engine::KeyCode code, engine::Event* event);
    bool onClickSureToExitGame(void* result);
    static void LoginOutCallBack(int result, void* context);
    // After the first tutorial game: a mask on the team-61 button that starts a real match.
    bool onCreateFirstGameGuide(void*);
    bool onClickRealMatch(void* guideLayer);
    // Which start-up pop-ups are due now (rejoin, else name choice and seven-day), and opening one.
    std::vector<StartupPopUp> dueStartupPopUps() const;
    void openStartupPopUp(StartupPopUp popUp);
    bool onRspMyCharge(const qv::rsp_mycharge& state);
    bool onRspMySeven(const qv::rsp_myseven& reply);
    // The go-to-battle notice: pushes the battle over the lobby while the lobby is the running scene.
    bool onRspGotoBattle(const qv::rsp_goto_battle& message);
    // The game connection closed: opens one reconnect overlay (false and nothing while one is open or
    // after a server-restart notice).
    bool onRspSocketClose(void*);
    bool onRestartDialogCallback(void*) { return true; }

    // Entering the stage (at start and after every popped battle) and leaving it.
    void onEnter() override;
    void onExit() override;
    // Per frame: the red dots, the tutorial prompts and the season-end dialog.
    void update(float dt) override;
    // Opens the tutorial prompt of `type` (1 first match, 2 star upgrade) when due; false otherwise.
    bool checkGuide(int type);
    bool onCreateGuideForClickMatch(void*);
    bool onClickGuideMatch(void* guideLayer);
    bool onClickGuideUpstar(void* guideLayer);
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
    PublicMsgNode* getTicker() const { return m_ticker; }

private:
    // The steps of initItem, in their order.
    void addBackgroundAndBadge(const engine::Size& win);
    void addChatStrip();
    void buildButtons();
    void placeTopRight(const engine::Size& win);
    void placeModeButtons(const engine::Size& win);
    void placeChargeColumn();
    void placeRows();
    void listenToManagers();
    void startLobby();
    // The lobby menu's button of `tag`, or null.
    engine::MenuItem* button(int tag) const;
    void placeSevenDayButton();
    void applyChatOffset();
    void registerListeners();
    void removeListeners();

    // A mask on the lobby button `buttonTag` calling `onTap`, with the bubble `textId` on `side`.
    void addGuideMask(int buttonTag, GameDelegateBase* onTap, int textId, const engine::Vec2& side);
    // The reconnect overlay, in the dialog layer or on the running battle; null when none is open.
    engine::Node* findReconnectOverlay() const;
    // Adds a connection box where the player sees it: the dialog layer while the lobby runs, else
    // above every dialog of the running scene. False when it went nowhere (the box is not taken).
    bool addOverRunningScene(engine::Node* box);
    void dropOldestChatItems();

    engine::Layer* m_dialogLayer = nullptr;
    engine::Menu* m_lobbyMenu = nullptr;
    HeadItem* m_headItem = nullptr;
    GameDelegateBase* m_profileListener = nullptr;
    GameDelegateBase* m_chargeListener = nullptr;
    GameDelegateBase* m_sevenListener = nullptr;
    GameDelegateBase* m_worldListener = nullptr;
    GameDelegateBase* m_roomListener = nullptr;
    GameDelegateBase* m_articlesListener = nullptr;
    bool m_commListening = false;  // PlayerCommManager holds this layer's listeners and callbacks
    PublicMsgNode* m_ticker = nullptr;
    GameDelegateBase* m_battleListener = nullptr;
    bool m_matchListening = false;           // the match slot holds this layer's callback
    std::vector<engine::Node*> m_chatItems;  // retained
    float m_chatHeight = 0;
    engine::Size m_chatViewSize;
    engine::TableView* m_chatView = nullptr;
};
