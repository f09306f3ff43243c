// The matchmaking overlay: while the server looks for opponents it counts the seconds of waiting,
// shows the heads and names of the players matched so far and offers cancel; a found match confirms
// presence in the game, the room the server opens replaces the overlay (and any team room) by the
// sprite choice, and a direct battle start pushes the battle. The tutorial variant shows only the
// player's own head, cannot be cancelled and opens the tutorial sprite choice after five seconds.
//
// The lobby creates the normal one (tag TAG_DIALOG_MATCH) on the first successful match reply and
// hands it every later one through onRspMatch. While open, the overlay holds GamePresenceManager's
// cancel, match-found and room callbacks and one go-to-battle listener; it gives them back when it
// leaves (a callback that removes the overlay runs to its end with the overlay still valid).
#pragma once

#include "dialog/ModalLayer.h"

#include <string>

class WidgetTimeDown;
class GameDelegateBase;
namespace engine {
class Label;
class MenuItem;
class Node;
class Sprite;
}  // namespace engine
namespace qv {
class rsp_cancel_match;
class rsp_chose_room;
class rsp_goto_battle;
class rsp_match_game;
class rsp_notiry_match_success;
}  // namespace qv

class DialogMatchGame : public ModalLayer {
public:
    using DialogBase::init;
    static constexpr int VEIL_ALPHA = 125;
    static constexpr float PANEL_WIDTH = 590;
    static constexpr float PANEL_HEIGHT = 360;
    static constexpr float GUIDE_WIDTH = 650;
    static constexpr float GUIDE_HEIGHT = 480;
    static constexpr int GUIDE_SECONDS = 5;
    static constexpr float NEW_HEAD_SCALE = 0.7f;

    // The normal overlay for mode `modeId`, tagged TAG_DIALOG_MATCH; null when it cannot be built.
    static DialogMatchGame* create(int modeId);
    // The tutorial overlay (no tag); null when it cannot be built.
    static DialogMatchGame* createForGuide();
    // The mode picture of the normal overlay, or null for a mode without one (71 among them).
    static const char* modeFrameFor(int modeId);

    // A match reply: a refusal points the player back at the hall server and closes the overlay; a
    // success refreshes the match-time figure and the matched heads.
    void onRspMatch(const qv::rsp_match_game& reply);
    // Callbacks held on GamePresenceManager; each returns true.
    bool onRspCancelMatch(const qv::rsp_cancel_match& reply);
    bool onRspMatchSucc(const qv::rsp_notiry_match_success& notice);
    bool onRspChoseRoom(const qv::rsp_chose_room& room);
    bool onRspGotoBattle(const qv::rsp_goto_battle& start);
    // The tutorial timer reached five seconds.
    bool onGuideTimeDown(void*);
    // Cancel: the cancel sound and the cancel request (no waiting block).
    void onClickCancel(engine::Node* sender);

    WidgetTimeDown* getTimeDown() const { return m_timeDown; }
    engine::Node* getHeadRow() const { return m_headRow; }
    engine::Label* getMatchTimeLabel() const { return m_matchTimeLabel; }
    engine::Node* getPanel() const { return m_panel; }
    engine::Node* getBackground() const { return m_background; }
    engine::Sprite* getModeImage() const { return m_modeImage; }
    engine::Label* getTitle() const { return m_title; }
    engine::MenuItem* getCancelButton() const { return m_cancel; }
    // How many times the head row was laid out (it is only when the set of heads changed).
    int getLayoutCount() const { return m_layoutCount; }
    bool isGuide() const { return m_guide; }

    DialogMatchGame();
    ~DialogMatchGame() override;

private:
    bool initCommon();
    bool initItem(int modeId);
    bool initItemForGuide();
    // Title, timer and head row on `panel` (the title `titleDrop` below the panel's top).
    void buildCounter(engine::Node* panel, float titleDrop, int target, float rowDrop);
    engine::Node* makeHead(int userId, int iconId, const std::string& nick);
    void layoutHeads();
    // Gives back the manager's callbacks and leaves the dialog layer.
    void finish();
    void releaseCallbacks();

    WidgetTimeDown* m_timeDown = nullptr;
    engine::Node* m_headRow = nullptr;
    engine::Label* m_matchTimeLabel = nullptr;
    engine::Node* m_panel = nullptr;
    engine::Node* m_background = nullptr;
    engine::Sprite* m_modeImage = nullptr;
    engine::Label* m_title = nullptr;
    engine::MenuItem* m_cancel = nullptr;
    GameDelegateBase* m_gotoBattleListener = nullptr;
    int m_layoutCount = 0;
    bool m_guide = false;
};
