// Friend list merges and friend operations.
#include "data/PlayerFriendManager.h"

#include "core/GameDelegate.h"

#include "msg_friend.pb.h"

#include <algorithm>

PlayerFriendManager::PlayerFriendManager()
{
    registerHandler(MakeDelegate(this, &PlayerFriendManager::onRspOptFriend));
    registerHandler(MakeDelegate(this, &PlayerFriendManager::onRspNearPlayer));
}

int PlayerFriendManager::onReqMyFriend()
{
    // Registered for each request and removed by the reply, unlike the two handlers of the
    // constructor.
    registerHandler(MakeDelegate(this, &PlayerFriendManager::onRspMyFriend));
    qv::req_my_friend req;
    req.set_userid(userId());
    return send(req);
}

int PlayerFriendManager::onReqOptFriend(int touserid, int opt)
{
    qv::req_opt_friend req;
    req.set_touserid(touserid);
    req.set_opt(opt);
    return send(req);
}

int PlayerFriendManager::onReqNearPlayer()
{
    qv::req_near_player req;
    req.set_userid(userId());
    return send(req);
}

QuorGameObjFriend* PlayerFriendManager::getFriendByUid(int userid) const
{
    for (const auto& record : m_friends)
        if (record->userid == userid) return record.get();
    return nullptr;
}

QuorGameObjFriend* PlayerFriendManager::getFriendByIndex(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_friends.size())) return nullptr;
    return m_friends[static_cast<size_t>(index)].get();
}

// The flags only let in relations 0 and 1; any other relation counts regardless. For relations 0,
// 1, 2, 2 the result is 2 with both false, 3 with one true and 4 with both.
int PlayerFriendManager::getFriendCount(bool withRelation0, bool withRelation1) const
{
    int count = 0;
    for (const auto& record : m_friends) {
        if (record->relation == 0 && !withRelation0) continue;
        if (record->relation == 1 && !withRelation1) continue;
        ++count;
    }
    return count;
}

int PlayerFriendManager::getOnlineRealFriendCount() const
{
    return static_cast<int>(std::count_if(m_friends.begin(), m_friends.end(),
                                          [](const auto& record) { return record->relation == 2 && record->online; }));
}

// A new record comes back blank: the user id is not stored here, so the caller must merge the
// entry at once or the next lookup will not find it.
QuorGameObjFriend* PlayerFriendManager::findOrAppend(int userid)
{
    QuorGameObjFriend* record = getFriendByUid(userid);
    if (record) return record;
    m_friends.push_back(std::make_unique<QuorGameObjFriend>());
    return m_friends.back().get();
}

bool PlayerFriendManager::onRspMyFriend(const qv::rsp_my_friend& message)
{
    unregisterHandler<qv::rsp_my_friend>();
    listArrived = true;
    // Entries are merged by user id, so known records keep their address, and friends missing from
    // the reply are not removed.
    for (const qv::obj_friend& entry : message.friends()) {
        QuorGameObjFriend* record = findOrAppend(entry.userid());
        record->merge(entry);
        // The list states every relation: an entry without one is neither friend nor request.
        record->relation = entry.relation();
    }
    return true;
}

bool PlayerFriendManager::onRspOptFriend(const qv::rsp_opt_friend& rsp)
{
    if (rsp.result().has_tip() && !rsp.result().tip().empty()) showTip(rsp.result().tip());
    // A reply with a tip alone ends here: the list stays as it is and the listeners are not
    // called.
    if (!rsp.has_opt() || !rsp.has_friend_()) return true;

    QuorGameObjFriend* record = findOrAppend(rsp.friend_().userid());
    record->merge(rsp.friend_());
    // Marks the record for the listeners and for the removal below. Even an unknown user with a
    // removing operation is appended first, so that the listeners can still find the record.
    record->lastOpt = rsp.opt();

    // A listener may destroy this manager. The token, taken beforehand, tells whether m_friends
    // may still be touched.
    const AliveToken alive = aliveToken();
    m_friendListeners.invokeAll(rsp);
    if (!alive) return true;

    // Removal waits until the listeners have run, because it deletes the records; pointers to them
    // end here. The others keep their address, though their index may move down.
    m_friends.erase(
        std::remove_if(m_friends.begin(), m_friends.end(), [](const auto& r) { return removesEntry(r->lastOpt); }),
        m_friends.end());
    // Back to -1, so that outside a delivery no record carries an old operation into the next
    // reply's removal.
    for (const auto& r : m_friends) r->lastOpt = -1;
    return true;
}

bool PlayerFriendManager::onRspNearPlayer(const qv::rsp_near_player& message)
{
    // The reply is not stored, so a listener has to take what it needs during the call.
    m_nearListeners.invokeAll(message);
    return true;
}
