// The friend list, the friend operations and the nearby-player search.
#pragma once

#include "core/GameTypedList.h"
#include "data/GameDataManager.h"
#include "data/QuorGameObjFriend.h"

#include <memory>
#include <vector>

namespace qv {
class rsp_my_friend;
class rsp_near_player;
class rsp_opt_friend;
}  // namespace qv

class PlayerFriendManager : public GameDataManager<PlayerFriendManager> {
public:
    // Operations of req_opt_friend / rsp_opt_friend.
    static constexpr int kOptAdd = 0;
    static constexpr int kOptDelete = 2;
    // Records touched by these operations leave the list once the listeners saw them.
    static bool removesEntry(int opt) { return opt == 2 || opt == 4; }

    // Waits for one rsp_my_friend and sends req_my_friend.
    int onReqMyFriend();
    // Sends req_opt_friend {touserid, opt}.
    int onReqOptFriend(int touserid, int opt);
    // Sends req_near_player; the reply goes to the nearby-player listeners only.
    int onReqNearPlayer();

    // The first record with that user id, or null.
    QuorGameObjFriend* getFriendByUid(int userid) const;
    // The record at `index` (arrival order), or null outside the list.
    QuorGameObjFriend* getFriendByIndex(int index) const;
    // Records, skipping relation 0 unless `withRelation0` and relation 1 unless `withRelation1`.
    int getFriendCount(bool withRelation0, bool withRelation1) const;
    // Friends (relation 2) that are online.
    int getOnlineRealFriendCount() const;

    // Friend-operation listeners (owned once appended): each rsp_opt_friend with opt and friend,
    // after the merge and before removals.
    void appendFriendDelegate(GameDelegateFor<const qv::rsp_opt_friend&>* listener)
    {
        m_friendListeners.append(listener);
    }
    void removeFriendDelegate(GameDelegateBase* listener) { m_friendListeners.remove(listener); }
    // Nearby-player listeners (owned once appended): every rsp_near_player.
    void appendNearPlayerDelegate(GameDelegateFor<const qv::rsp_near_player&>* listener)
    {
        m_nearListeners.append(listener);
    }
    void removeNearPlayerDelegate(GameDelegateBase* listener) { m_nearListeners.remove(listener); }

    bool onRspMyFriend(const qv::rsp_my_friend& message);
    bool onRspOptFriend(const qv::rsp_opt_friend& message);
    bool onRspNearPlayer(const qv::rsp_near_player& message);

    // True once rsp_my_friend arrived.
    bool listArrived = false;

private:
    friend class GameDataManager<PlayerFriendManager>;
    PlayerFriendManager();
    ~PlayerFriendManager() override = default;

    QuorGameObjFriend* findOrAppend(int userid);

    GameTypedList<const qv::rsp_opt_friend&> m_friendListeners;
    std::vector<std::unique_ptr<QuorGameObjFriend>> m_friends;
    GameTypedList<const qv::rsp_near_player&> m_nearListeners;
};
