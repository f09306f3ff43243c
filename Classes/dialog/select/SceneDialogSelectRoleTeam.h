// The sprite choice of a team battle room: the sprite list, info lines and skill previews of the
// single form, a title per game mode, one card per seat showing each member's pick as the server
// reports it, the lock button that makes the own pick final (and the unlock button that releases it),
// and, once the server announces the start, a large countdown ticking every second until the battle
// scene is pushed.
#pragma once

#include "dialog/select/SelectRoleBase.h"

#include <array>

class QuorGameObjTeamChoseInfo;
namespace qv {
class rsp_chose_info;
class rsp_chose_spirite;
class rsp_wait_goto_battle;
}  // namespace qv
namespace engine {
class MenuItem;
}

class SceneDialogSelectRoleTeam : public SelectRoleBase {
public:
    static constexpr int MAX_SEATS = 5;
    static constexpr int TEXT_LOCK = 223;
    static constexpr int TEXT_UNLOCK = 224;
    static constexpr int TEXT_BATTLE_IN = 374;
    static constexpr int SOUND_TICK = 102;
    static constexpr int SOUND_START = 103;
    static constexpr float SEAT_GAP = 3;
    static constexpr float CARD_HEAD_MARGIN = 10;
    static constexpr int TAG_TICKS = 710001;  // the action chain of the countdown's ticks

    // Tagged 9100016; autoreleased; null when it cannot be built.
    static SceneDialogSelectRoleTeam* create();
    bool init() override;

    // The title text of a mode and its seat count (3 for modes 51, 81 and 101; 5 otherwise).
    static int titleTextId(int modeId);
    static int seatCount(int modeId);
    // Whole seconds of the start countdown for a wait of `waitMs`: at least 1.
    static int countdownSeconds(int waitMs);

    void onClickSelectRole(engine::Node* item) override;
    void onClickLock(engine::Node* button);
    void onClickUnLock(engine::Node* button);
    bool onChoseSprite(const qv::rsp_chose_spirite& rsp);
    bool onRspChoseInfo(const qv::rsp_chose_info& rsp);
    bool onRspWaitGotoBattle(const qv::rsp_wait_goto_battle& rsp);
    void onPlaySound();

    // Seat card i (null when fewer seats were built), and the matching manager's record of the player
    // it stands for, looked up now (null for an empty seat or a player no longer seated).
    engine::MenuItem* getSeatCard(int seat) const;
    QuorGameObjTeamChoseInfo* getSeatRecord(int seat) const;
    engine::MenuItem* getLockButton() const { return lockButton; }
    engine::MenuItem* getUnlockButton() const { return unlockButton; }
    bool isChoiceLocked() const { return choiceLocked; }
    WidgetTimeDown* getBattleTimeDown() const { return battleTimeDown; }

    SceneDialogSelectRoleTeam() = default;

protected:
    bool onRspGotoBattle(const qv::rsp_goto_battle& rsp) override;

private:
    void buildSeatCards();
    void buildLockButtons();
    void refreshCard(int seat);
    void scheduleTick();

    std::array<engine::MenuItem*, MAX_SEATS> seatCards{};
    std::array<int, MAX_SEATS> seatUsers{};  // the seated player's id per card, 0 for an empty seat
    bool choiceLocked = false;
    engine::MenuItem* lockButton = nullptr;
    engine::MenuItem* unlockButton = nullptr;
    WidgetTimeDown* battleTimeDown = nullptr;
};
