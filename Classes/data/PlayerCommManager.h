// Server notices that belong to no other feature (server restart, gained items), the level award
// and the connection-closed relay to the lobby.
#pragma once

#include "core/GameDelegateSlot.h"
#include "core/GameTypedList.h"
#include "core/GameTypedSlot.h"
#include "data/GameDataManager.h"

namespace qv {
class rsp_gain_item;
class rsp_level_award;
class rsp_server_restart;
class rsp_share_finish;
class rsp_take_level_award;
}  // namespace qv

class PlayerCommManager : public GameDataManager<PlayerCommManager> {
public:
    // A new hall entry: clears the restart flag, deletes both listener lists and the
    // connection-closed callback (the level-award callbacks stay). A listener's owner therefore takes
    // its listeners back by receiver (removeDelegatesOf), never by a pointer it kept.
    void initDefault();

    // Listeners (owned once appended) of rsp_server_restart (after the flag was set) and rsp_gain_item.
    void appendServerRestartDelegate(GameDelegateFor<const qv::rsp_server_restart&>* listener)
    {
        m_restartListeners.append(listener);
    }
    void removeServerRestartDelegate(GameDelegateBase* listener) { m_restartListeners.remove(listener); }
    void appendGainItemDelegate(GameDelegateFor<const qv::rsp_gain_item&>* listener)
    {
        m_gainListeners.append(listener);
    }
    void removeGainItemDelegate(GameDelegateBase* listener) { m_gainListeners.remove(listener); }
    // Deletes every restart and gained-item listener of `receiver` (those initDefault left).
    void removeDelegatesOf(const void* receiver);

    // Single callbacks (owned; the previous one is deleted, null clears).
    void setSocketCloseDelegate(GameDelegateBase* callback) { m_socketClose.set(callback); }
    void setLevelAwardDelegate(GameDelegateFor<const qv::rsp_level_award&>* callback) { m_levelAward.set(callback); }
    void setTakeLevelAwardDelegate(GameDelegateBase* callback) { m_takeLevelAward.set(callback); }

    // The game connection closed: false and nothing while a server restart was announced; otherwise
    // calls the connection-closed callback (when set) with null and returns true.
    bool onRspSocketClose(void* unused);
    bool isServerRestarting() const { return m_serverRestart; }

    // Each sends its request {own id}.
    int onReqLevelAward();
    int onReqTakeLevelAward();
    int onReqShareFinish();

    bool onRspShareFinish(const qv::rsp_share_finish& message);
    bool onRspServerRestart(const qv::rsp_server_restart& message);
    bool onRspGainItem(const qv::rsp_gain_item& message);
    bool onRspLevelAward(const qv::rsp_level_award& message);
    bool onRspTakeLevelAward(const qv::rsp_take_level_award& message);

private:
    friend class GameDataManager<PlayerCommManager>;
    PlayerCommManager();
    ~PlayerCommManager() override = default;

    GameTypedList<const qv::rsp_server_restart&> m_restartListeners;
    GameTypedList<const qv::rsp_gain_item&> m_gainListeners;
    bool m_serverRestart = false;
    GameDelegateSlot m_socketClose;
    GameTypedSlot<const qv::rsp_level_award&> m_levelAward;
    GameDelegateSlot m_takeLevelAward;
};
