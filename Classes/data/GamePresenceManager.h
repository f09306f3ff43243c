// Matching and the game room: matchmaking and its cancellation, the match-found notice, entering the
// matched room, its seats and the players' sprite choices, and the go-to-battle notice, which starts the
// battle state before the screens hear of it.
#pragma once

#include "core/GameTypedList.h"
#include "core/GameTypedSlot.h"
#include "data/GameDataManager.h"
#include "data/QuorGameObjTeamChoseInfo.h"

#include "msg_presentgame.pb.h"

#include <memory>
#include <vector>

namespace qv {
class rsp_cancel_match;
class rsp_chose_info;
class rsp_chose_room;
class rsp_chose_spirite;
class rsp_goto_battle;
class rsp_match_game;
class rsp_notiry_match_success;
class rsp_presenceout_game;
}  // namespace qv

// Main thread only. Created on first use; lives for the whole run (the lobby's data clean-up leaves it).
// Every callback is called with the received message, after the manager stored what it keeps; a
// callback may replace or clear itself, or remove a go-to-battle listener (its own included), while it
// runs.
class GamePresenceManager : public GameDataManager<GamePresenceManager> {
public:
    // Callback setters: each deletes the callback it replaces; null clears.
    void setMatchGameDelegate(GameDelegateFor<const qv::rsp_match_game&>* callback) { m_matchGame.set(callback); }
    void setCancelMatchGameDelegate(GameDelegateFor<const qv::rsp_cancel_match&>* callback)
    {
        m_cancelMatch.set(callback);
    }
    void setNotiryMatchSuccDelegate(GameDelegateFor<const qv::rsp_notiry_match_success&>* callback)
    {
        m_matchSucc.set(callback);
    }
    void setChoseRoomDelegate(GameDelegateFor<const qv::rsp_chose_room&>* callback) { m_choseRoom.set(callback); }
    // Clears the cancel, match-found and room callbacks whose receiver is `receiver` (a matching screen
    // going away), leaving those another screen set meanwhile.
    void clearMatchCallbacksOf(const void* receiver)
    {
        m_cancelMatch.clearIfReceiver(receiver);
        m_matchSucc.clearIfReceiver(receiver);
        m_choseRoom.clearIfReceiver(receiver);
    }
    const GameDelegateBase* getChoseRoomDelegate() const { return m_choseRoom.get(); }
    void setPresenceOutDelegate(GameDelegateFor<const qv::rsp_presenceout_game&>* callback)
    {
        m_presenceOut.set(callback);
    }
    void setChoseSpriteDelegate(GameDelegateFor<const qv::rsp_chose_spirite&>* callback)
    {
        m_choseSprite.set(callback);
    }
    void setChoseInfoDelegate(GameDelegateFor<const qv::rsp_chose_info&>* callback) { m_choseInfo.set(callback); }
    // Go-to-battle listeners, called in list order: appending hands the listener over; removing deletes
    // the first entry that is `callback` (nothing when it is not listed).
    void appendGotoBattleDelegate(GameDelegateFor<const qv::rsp_goto_battle&>* callback)
    {
        m_gotoBattle.append(callback);
    }
    void removeGotoBattlDelegate(GameDelegateBase* callback) { m_gotoBattle.remove(callback); }

    int getModelId() const { return modelId; }
    // True when the current mode's first entry in the hall's mode groups has more than one member per
    // team; a mode in no group is not a team mode.
    bool isTeamMode() const { return isTeamModeId(modelId); }
    static bool isTeamModeId(int modeId);

    // The seats of the current room, in notice order.
    int getTeamChoseInfoCount() const { return static_cast<int>(m_seats.size()); }
    // The seat at `index`, or null outside the list.
    QuorGameObjTeamChoseInfo* getTeamChoseInfoByIndex(int index) const;
    // The first seat of `userId`, or null.
    QuorGameObjTeamChoseInfo* getTeamChoseInfoByUserId(int userId) const;

    // Requests; each returns the hub's send result (0 when nothing was sent).
    // Stores `modeId`; a `teamId` of -1 sends the stored team id, any other is stored and sent.
    int onReqMatchGame(int modeId, int teamId);
    // Sends the stored mode id, and the team id only when it is above 0.
    int onReqCancelMatch();
    // Enters (or leaves) the matched room with the stored ids and the profile's game server.
    int onReqPresenceGame(qv::req_presence_game_ACTION action);
    // A provisional (`sure` false) or final sprite pick in the current room.
    int onReqChoseSprite(int spriteId, bool sure);

    // Starts a battle of the own player alone with `spriteId`, as if the server had announced it.
    void makeGotoBattle(int spriteId);

    // Handlers of the received messages; each returns true.
    bool onRspMatchGame(const qv::rsp_match_game& message);
    bool onRsqCancelMatch(const qv::rsp_cancel_match& message);
    bool onRspNotiryMatchSucc(const qv::rsp_notiry_match_success& message);
    bool onRspChoseRoom(const qv::rsp_chose_room& message);
    bool onRspPresenceOutGame(const qv::rsp_presenceout_game& message);
    bool onRspChoseSprite(const qv::rsp_chose_spirite& message);
    bool onRspGotoBattle(const qv::rsp_goto_battle& message);
    bool onRspChoseInfo(const qv::rsp_chose_info& message);

    // The current match or room; 0 when none. The lobby clears them before a single-player match.
    int modelId = 0;
    int roomId = 0;
    int teamId = 0;
    // Seconds left to choose, from the last room notice.
    int remainTime = 0;

private:
    friend class GameDataManager<GamePresenceManager>;
    GamePresenceManager();
    ~GamePresenceManager() override = default;

    GameTypedSlot<const qv::rsp_match_game&> m_matchGame;
    GameTypedSlot<const qv::rsp_cancel_match&> m_cancelMatch;
    GameTypedSlot<const qv::rsp_notiry_match_success&> m_matchSucc;
    GameTypedSlot<const qv::rsp_chose_room&> m_choseRoom;
    GameTypedSlot<const qv::rsp_presenceout_game&> m_presenceOut;
    GameTypedSlot<const qv::rsp_chose_spirite&> m_choseSprite;
    GameTypedSlot<const qv::rsp_chose_info&> m_choseInfo;
    GameTypedList<const qv::rsp_goto_battle&> m_gotoBattle;
    std::vector<std::unique_ptr<QuorGameObjTeamChoseInfo>> m_seats;
};
