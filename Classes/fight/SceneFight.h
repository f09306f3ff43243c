// The screen of one battle, pushed over the lobby: first the loading screen, then the battle
// controller (with the map under it) and the head-up display around it (score, bullets, kills and
// deaths, latency, ranking, joystick, skill console, prop cards, revive countdown, world-chat ticker).
// The result opens the result dialog, which pops the scene back to the lobby.
#pragma once

#include "engine/base/RefPtr.h"
#include "engine/nodes/Layer.h"

#include <deque>
#include <vector>

namespace qv {
class rsp_fight_rank;
class rsp_fight_result;
class rsp_revise_time;
class rsp_fight_tip;
}  // namespace qv

class FightConsole;
class FightEnterLayer;
class FightHandler;
class FightPing;
class FightTipMgr;
class GameDelegateBase;
class PublicMsgNode;
class QuorGameObjFightUser;
class WidgetJoystick;
class WidgetNum;
namespace engine {
class Label;
class MenuItemToggle;
class ScrollView;
class Scene;
class Touch;
}  // namespace engine

// Main thread only.
class SceneFight : public engine::Layer {
public:
    static constexpr int TAG_SCENE_FIGHT = 9100022;
    static constexpr int TAG_SCENE_MAIN_LAYER = 9100002;
    static constexpr int TAG_SCORE_VALUE = 200001;
    static constexpr int TAG_SCORE_SPAN = 200002;
    static constexpr int TAG_SETTINGS = 100001;
    static constexpr int TAG_DAY_NIGHT = 100002;
    static constexpr int TAG_PROP_CONTAINER = 4000001;
    static constexpr int TAG_REVIVE = 5000001;
    static constexpr int TAG_SKILL_DESC = 300001;
    // Children of a ranking row, and the red line between team and player rows.
    static constexpr int TAG_RANK_MARK = 100;
    static constexpr int TAG_RANK_NAME = 101;
    static constexpr int TAG_RANK_SCORE = 102;
    static constexpr int TAG_RANK_LINE = 103;
    // Children of a row of the tutorial's ranking.
    static constexpr int TAG_GUIDE_RANK_MARK = 1000;
    static constexpr int TAG_GUIDE_RANK_NAME = 1001;
    static constexpr int TAG_GUIDE_RANK_SCORE = 1002;
    static constexpr int Z_CONTROLLER = -1;
    static constexpr int Z_HUD = 1;
    static constexpr int Z_RESULT = 10;
    // The settings dialog: above the HUD and the tips.
    static constexpr int Z_DIALOG = Z_RESULT;
    static constexpr int Z_GUIDE_POP = 100;
    static constexpr int Z_TICKER = 1000;
    static constexpr int Z_LOADING = 10000;
    // At most this many prop cards show at once; later ones wait.
    static constexpr int MAX_PROP_CARDS = 4;

    // A scene tagged 9100022 holding a new battle layer tagged 9100002; the caller pushes it.
    static engine::Scene* createScene(bool guide);
    // Pushes a new battle scene unless a battle layer already exists (so that two go-to-battle
    // listeners never stack two battles); returns the live battle layer.
    static SceneFight* enterBattle(bool guide);
    // The live battle layer, or null.
    static SceneFight* getLive();
    static SceneFight* create(bool guide);

    SceneFight();
    // Takes back every callback it set, drops the battle sheets' frames and points the requests at the
    // hall's server again.
    ~SceneFight() override;

    using engine::Layer::init;
    bool initItem(bool guide);
    // The second construction step, called back by the loading screen: builds the battle display.
    bool init(void*);
    // Per frame: the battle clock, the controller (and map), the console, the tips.
    void update(float dt) override;

    // After a reconnect into a running battle: rebuilds the map's fighters, ends any steering and the
    // console's presses and charges (the ranking's rows keep copies and wait for the next push); false
    // in the tutorial.
    bool reinit();
    void refreshMyScore(int score);
    void refreshScoreSpan();
    void changeScoreForGuide(int score);
    void refreshBullet(QuorGameObjFightUser* record);
    void refreshKDA(QuorGameObjFightUser* record);
    void runRevive();
    void clearRevive();
    void showPropInfo(int effectId);
    void showGuidePop(int index);

    // The joystick's callbacks.
    void onJoystickMove(float dt, float x, float y);
    void onJoystickMoveEnd(WidgetJoystick* sender);
    // The all-at-once touch handlers.
    void onTouchesBegan(const std::vector<engine::Touch*>& touches);
    void onTouchesMoved(const std::vector<engine::Touch*>& touches);
    void onTouchesEnded(const std::vector<engine::Touch*>& touches);

    // Callbacks; each returns true.
    bool onRspFightResult(const qv::rsp_fight_result& msg);
    bool onRspFightRank(const qv::rsp_fight_rank& msg);
    bool onRspFightTip(const qv::rsp_fight_tip& msg);
    bool onRspReviseTime(const qv::rsp_revise_time& msg);
    bool onRspWorldChat(void* line);
    bool onGuidePopcallback(void*);
    bool onClickSureToExitGame(void* result);

    void onMenuCallback(engine::Node* sender);
    // The ranking's hide toggle, after it switched: state 1 slides the list up out of view, 0 back.
    void onHideRankCallback(engine::MenuItemToggle* toggle);
    // Rebuilds the ranking from all rank records in the tutorial's layout (ten rows in view, no colours),
    // raising the shown own score to the own record's first.
    void createRankForGuide();
    void onClickExitGuide(engine::Ref* sender);

    bool isGuide() const { return guide; }
    // Whether the result arrived (its dialog is open).
    bool hasResult() const { return resultShown; }
    FightHandler* getController() const { return controller; }
    FightConsole* getConsole() const { return console; }
    WidgetJoystick* getJoystick() const { return joystick; }
    FightPing* getPing() const { return ping; }
    FightTipMgr* getTipManager() const { return tipManager; }
    FightEnterLayer* getLoadingScreen() const { return loading; }
    engine::Node* getRankingContent() const { return rankingContent; }
    engine::Layer* getRankingLayer() const { return rankingLayer; }
    engine::MenuItemToggle* getHideToggle() const { return hideToggle; }
    int getRankingHidden() const { return rankingHidden; }
    const std::deque<int>& getQueuedProps() const { return queuedProps; }
    engine::Vec2 getJoystickHome() const;
    // Shown score value label.
    engine::Label* getScoreLabel() const;

private:
    void initScore();
    void initRanking();
    void layoutRanking(float rowHeight);
    void initJoystick();
    void initGuideExit();
    void createPropCard(int propId);
    void onPropInfoCallback(engine::Node* card);
    void onPropInfoMoveCallback();
    void onReviveTimeDown(WidgetNum* number);
    // The battle's end: fighters stopped, joystick released and hidden, pings stopped, the skill
    // buttons deaf. Also run by init when the result came during loading.
    void stopBattle();

    FightHandler* controller = nullptr;  // children, or null before the battle is built
    FightConsole* console = nullptr;
    WidgetJoystick* joystick = nullptr;
    engine::Node* rankingHeader = nullptr;
    engine::Layer* rankingLayer = nullptr;
    engine::ScrollView* rankingView = nullptr;
    engine::Node* rankingContent = nullptr;
    int rankingHidden = 0;
    engine::MenuItemToggle* hideToggle = nullptr;
    FightTipMgr* tipManager = nullptr;  // owned
    FightPing* ping = nullptr;
    std::deque<int> queuedProps;
    bool guide = false;
    bool exitingGuide = false;
    bool resultShown = false;
    engine::Node* bulletNode = nullptr;
    engine::Node* killDeathNode = nullptr;
    GameDelegateBase* worldChatCallback = nullptr;  // held by PlayerChatManager
    PublicMsgNode* ticker = nullptr;
    FightEnterLayer* loading = nullptr;  // child while loading
    int bulletSlots = -1;
};
