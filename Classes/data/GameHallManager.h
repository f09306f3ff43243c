// The hall session on the game connection: entering and leaving the hall, the game modes, the battle
// the player still belongs to, the hall's configuration pairs and announcement, and every profile the
// server pushes.
#pragma once

#include "core/GameTypedList.h"
#include "core/GameTypedSlot.h"
#include "data/GameDataManager.h"
#include "data/GameRecordList.h"
#include "data/QuorGameObjConf.h"
#include "data/QuorGameObjGameInfo.h"
#include "data/QuorGameObjModelInfo.h"

#include "msg_quorhall.pb.h"

#include <memory>
#include <string>
#include <vector>

namespace qv {
class obj_user;
class rsp_account_relogin;
class rsp_appserverdown;
class rsp_gameserver;
class rsp_hall;
class rsp_presence_hall;
}  // namespace qv

// Main thread only. Lives for the whole run; its handlers for "qv.rsp_presence_hall", "qv.rsp_hall",
// "qv.rsp_account_relogin", "qv.rsp_appserverdown", "qv.rsp_gameserver" and "qv.obj_user" stay
// registered until removeSelf().
class GameHallManager : public GameDataManager<GameHallManager> {
public:
    // Each request's `callback` (owned; null clears) replaces the one held for that request, which
    // hears every later reply of its kind until replaced. Each returns the hub's send result.
    //
    // req_presence_hall {user id, action, language, platform 1, login kit 1}: ACT_HALL_IN after each
    // connect to a game server, ACT_HALL_OUT when the lobby is left.
    int onReqPresenceHall(qv::req_presence_hall::ACTION action,
                          GameDelegateFor<const qv::rsp_presence_hall&>* callback);
    // req_hall {user id}: the game modes.
    int onReqHall(GameDelegateFor<const qv::rsp_hall&>* callback);
    // req_gameserver {user id}: the profile again.
    int onReqGameServer(GameDelegateFor<const qv::rsp_gameserver&>* callback);
    // req_offline {user id}.
    int onReqOffline();

    // Deletes each held request callback whose receiver is `receiver`; a screen that handed one over
    // calls this as it goes, so that a late reply cannot reach it.
    void dropCallbacksOf(const void* receiver);

    // Listeners (owned from then on) told of every pushed obj_user, after it was applied to the profile.
    void appendObjUserDelegate(GameDelegateFor<const qv::obj_user&>* listener) { m_objUserListeners.append(listener); }
    // Unlinks and deletes that listener; nothing when it is not listed.
    void removeObjUserDelegate(GameDelegateBase* listener) { m_objUserListeners.remove(listener); }

    // The first mode with that id, searching the groups in order and each group's modes in order; null
    // when no group holds it.
    QuorGameObjModel* getModelById(int modelId) const;
    // The game-mode groups of the last rsp_hall.
    const GameRecordList<QuorGameObjModelInfo>& getModelInfos() const { return modelInfos; }
    // The battle the player still belongs to (from the last successful rsp_presence_hall), or null.
    const QuorGameObjGameInfo* getGameInfo() const { return gameInfo.get(); }
    // The hall announcement and configuration pairs of the last successful rsp_presence_hall.
    const std::string& getAnnouncement() const { return m_announcement; }
    const std::vector<QuorGameObjConf>& getConfs() const { return m_confs; }

    // Reply handlers (the message as void*, valid during the call); true.
    bool onRspPresenceHall(const qv::rsp_presence_hall& message);
    bool onRspHall(const qv::rsp_hall& message);
    bool onRspGameServer(const qv::rsp_gameserver& message);
    bool onRspObjUser(const qv::obj_user& message);
    // Neither can arrive (they have no message id); kept registered as the server protocol lists them.
    bool onRspAccountRelogin(const qv::rsp_account_relogin& message);
    bool onRspAppServerDown(const qv::rsp_appserverdown& message);

private:
    friend class GameDataManager<GameHallManager>;
    GameHallManager();
    ~GameHallManager() override = default;

    GameTypedSlot<const qv::rsp_presence_hall&> m_presenceHallCallback;
    GameTypedSlot<const qv::rsp_hall&> m_hallCallback;
    GameTypedSlot<const qv::rsp_gameserver&> m_gameServerCallback;
    std::unique_ptr<QuorGameObjGameInfo> gameInfo;
    std::string m_announcement;
    std::vector<QuorGameObjConf> m_confs;
    GameRecordList<QuorGameObjModelInfo> modelInfos;
    GameTypedList<const qv::obj_user&> m_objUserListeners;
};
