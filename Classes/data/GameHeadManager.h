// The avatar table ("head.db"), the avatars the player owns, and changing the player's avatar.
#pragma once

#include "core/GameTypedList.h"
#include "core/GameTypedSlot.h"
#include "data/GameDataManager.h"
#include "data/GameRecordList.h"
#include "data/QuorGameObjHead.h"

namespace qv {
class rsp_change_head;
class rsp_head;
class rsp_myhead;
}  // namespace qv

class GameHeadManager : public GameDataManager<GameHeadManager> {
public:
    // The start-up load: clears the avatar table and the reply flag (the owned avatars stay), reads
    // the table, asks for the changes.
    void initDafult();
    // True once the avatar-table reply came since initDafult() (the owned avatars are not waited for).
    bool isComplete() const { return m_replied; }

    // Appends one record per row of tHead.
    void loadDB();
    // Registers the one-shot "qv.rsp_head" handler and sends req_head with the stored update time.
    int onReqHead();
    // Sends req_myhead; the permanent handler takes the reply.
    int onReqMyHead();
    // Sends req_change_head; the permanent handler takes the reply.
    int onReqChangeHead(int headid);

    int getHeadCount() const { return m_heads.size(); }
    QuorGameObjHead* getHeadByIndex(int index) const { return m_heads.at(index); }
    QuorGameObjHead* getHeadById(int headid) const;
    // The owned avatar with that id, or null.
    QuorGameObjHead* getMyHeadById(int headid) const;
    int getMyHeadCount() const { return m_myHeads.size(); }
    QuorGameObjHead* getMyHeadByIndex(int index) const { return m_myHeads.at(index); }

    // Listeners (owned from then on) of the owned-avatar reply and of the avatar-change reply;
    // removing deletes the listener, nothing when it is not listed.
    void appendMyHeadDelegate(GameDelegateFor<const qv::rsp_myhead&>* listener) { m_myHeadListeners.append(listener); }
    void removeMyHeadDelegate(GameDelegateBase* listener) { m_myHeadListeners.remove(listener); }
    void appendChangeHeadDelegate(GameDelegateFor<const qv::rsp_change_head&>* listener)
    {
        m_changeHeadListeners.append(listener);
    }
    void removeChangeHeadDelegate(GameDelegateBase* listener) { m_changeHeadListeners.remove(listener); }
    // Replaces (deleting) the stored head-reply callback; the head reply does not call it.
    void setReqHeadDelegate(GameDelegateBase* callback) { m_reqHeadCallback.set(callback); }

    bool onRspHead(const qv::rsp_head& message);
    bool onRspMyHead(const qv::rsp_myhead& message);
    bool onRspChangeHead(const qv::rsp_change_head& message);

private:
    friend class GameDataManager<GameHeadManager>;
    GameHeadManager();
    ~GameHeadManager() override = default;

    bool m_replied = false;
    GameDelegateSlot m_reqHeadCallback;
    GameRecordList<QuorGameObjHead> m_heads;
    GameRecordList<QuorGameObjHead> m_myHeads;
    GameTypedList<const qv::rsp_myhead&> m_myHeadListeners;
    GameTypedList<const qv::rsp_change_head&> m_changeHeadListeners;
};
