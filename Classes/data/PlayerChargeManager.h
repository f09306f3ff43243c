// Real-money top-ups: the server's offer list (handed on to the payment bridge), the player's two
// top-up flags, and orders for one offer. The payment itself is the caller's, through the bridge.
#pragma once

#include "core/GameTypedList.h"
#include "core/GameTypedSlot.h"
#include "data/GameDataManager.h"
#include "data/GameRecordList.h"
#include "data/QuorGameObjChargeItem.h"

#include <string>
#include <vector>

namespace qv {
class rsp_charge_list;
class rsp_charge_order;
class rsp_mycharge;
}  // namespace qv

class PlayerChargeManager : public GameDataManager<PlayerChargeManager> {
public:
    // The channel text is read into a buffer of this size: longer names keep their first 127 bytes.
    static constexpr int kChannelBufferSize = 128;

    // onReqChargeList(), then onReqMyCharge(); the second send's result.
    int initDefault();
    // True once a list reply and a state reply have both arrived.
    bool isComplete() const { return m_listArrived && m_stateArrived; }
    // Sends req_charge_list {own id, channel, "index=<sdk index>&"}.
    int onReqChargeList();
    // Sends req_mycharge {own id}.
    int onReqMyCharge();
    // Orders `item`; `callback` (owned from now on) receives the rsp_charge_order and replaces the
    // previous order's. On a "test..." channel nothing is sent: a notice shows, the waiting overlay
    // hides, the callback is deleted and the result is 0.
    int onReqOrder(const QuorGameObjChargeItem* item, GameDelegateFor<const qv::rsp_charge_order&>* callback);
    // Deletes the pending order's callback when `receiver` is its receiver (a screen that closes takes
    // its own back, so that a late reply reaches no closed screen); another's stays.
    void clearOrderDelegate(const void* receiver);

    // The list callback (owned; previous deleted, null clears): each rsp_charge_list after it was applied.
    void setChargeDelegate(GameDelegateFor<const qv::rsp_charge_list&>* callback) { m_listCallback.set(callback); }
    // State listeners (owned once appended): every rsp_mycharge.
    void appendMyChargeDelegate(GameDelegateFor<const qv::rsp_mycharge&>* listener)
    {
        m_stateListeners.append(listener);
    }
    void removeMyChargeDelegate(GameDelegateBase* listener) { m_stateListeners.remove(listener); }

    int getChargeCount() const { return m_offers.size(); }
    // Offers keep their address for the manager's life (replies update them in place).
    QuorGameObjChargeItem* getChargeByIndex(int i) const { return m_offers.at(i); }
    QuorGameObjChargeItem* getChargeByChargeId(int id) const;
    // The offers of that list type (QuorGameObjChargeItem::kListNormal or kListSpecial), in list
    // order; they stay the manager's.
    std::vector<QuorGameObjChargeItem*> getChargeListByType(int type) const;

    // Today's once-a-day special offer was used (the last dayfirst == 1).
    bool isFirstCharge() const { return m_dayFirst; }
    // The first-top-up offer is still open (the last isfirst == 1).
    bool hasFirstCharge() const { return m_isFirst; }

    bool onRspChargeList(const qv::rsp_charge_list& message);
    bool onRspMyCharge(const qv::rsp_mycharge& message);
    bool onRspOrder(const qv::rsp_charge_order& message);

private:
    friend class GameDataManager<PlayerChargeManager>;
    PlayerChargeManager();
    ~PlayerChargeManager() override = default;

    static std::string channel();
    // What a refused order shows; kept to one place.
    static void showTestChannelNotice();

    bool m_listArrived = false;
    bool m_stateArrived = false;
    GameRecordList<QuorGameObjChargeItem> m_offers;
    bool m_dayFirst = false;
    bool m_isFirst = false;
    GameTypedSlot<const qv::rsp_charge_list&> m_listCallback;
    GameTypedList<const qv::rsp_mycharge&> m_stateListeners;
    GameTypedSlot<const qv::rsp_charge_order&> m_orderCallback;
};
