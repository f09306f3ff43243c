// Top-up offers, top-up state and orders.
#include "data/PlayerChargeManager.h"

#include "Widget/DialogWaiting.h"
#include "core/ChargeHelperAndroid.h"
#include "core/CommStr.h"
#include "core/GameDelegate.h"
#include "core/NbxPhoneUtils.h"
#include "engine/Log.h"

#include "msg_charge.pb.h"

#include <cstdio>
#include <cstring>

namespace {
// The common text shown when an order is refused on a test channel.
constexpr int kTestChannelText = 300;
}  // namespace

PlayerChargeManager::PlayerChargeManager()
{
    // These two handlers are registered once, here. The order reply's handler is not among them:
    // onReqOrder() adds it for each order and onRspOrder() takes it away.
    registerHandler(MakeDelegate(this, &PlayerChargeManager::onRspChargeList));
    registerHandler(MakeDelegate(this, &PlayerChargeManager::onRspMyCharge));
}

std::string PlayerChargeManager::channel()
{
    // The bridge counts the terminator in the length: the name keeps its first 127 bytes.
    char buffer[kChannelBufferSize] = {};
    // The buffer starts zeroed and the returned string ends at the first zero byte, so a bridge
    // that writes nothing gives an empty name.
    NbxPhoneUtils::getChannel(buffer, kChannelBufferSize);
    return buffer;
}

void PlayerChargeManager::showTestChannelNotice()
{
    showTip(CommStr::getCommStr()->getStr(kTestChannelText, 0));
}

// The replies, not these sends, set the two flags behind isComplete(). Nothing resets the flags,
// so on a repeated call isComplete() stays true while the new replies are still under way.
int PlayerChargeManager::initDefault()
{
    onReqChargeList();
    return onReqMyCharge();
}

int PlayerChargeManager::onReqChargeList()
{
    qv::req_charge_list req;
    req.set_userid(userId());
    req.set_channel(channel());
    char apps[32];
    // The longest int takes 11 characters, so the text needs at most 19 bytes with its terminator
    // and fits. Index 2 gives "index=2&".
    std::snprintf(apps, sizeof apps, "index=%d&", NbxPhoneUtils::getSdkIndex());
    req.set_sdkapplist(apps);
    return send(req);
}

int PlayerChargeManager::onReqMyCharge()
{
    qv::req_mycharge req;
    req.set_userid(userId());
    return send(req);
}

int PlayerChargeManager::onReqOrder(const QuorGameObjChargeItem* item,
                                    GameDelegateFor<const qv::rsp_charge_order&>* callback)
{
    // Read once, so that the name tested below is also the name sent with the order.
    const std::string name = channel();
    // Test builds' channels never reach the payment service.
    const bool testChannel = name.compare(0, 4, "test") == 0;
    // The prefix test is case-sensitive: "test_a" is refused, "Test" and "mytest" are not. The
    // channel counts before the missing offer, so a null item on a test channel still shows the
    // notice.
    if (testChannel || !item) {
        if (testChannel)
            showTestChannelNotice();
        else
            engine::log("PlayerChargeManager: order without an offer");
        DialogWaiting::hide();
        // Ownership came with the call, so a refused order must delete the callback here. It is
        // not invoked, and the callback of an earlier order stays in its slot.
        delete callback;
        return 0;
    }
    registerHandler(MakeDelegate(this, &PlayerChargeManager::onRspOrder));
    // Set before the send, so that the reply finds its receiver. Only the callback is kept: `item`
    // is read below and need not outlive this call.
    m_orderCallback.set(callback);
    qv::req_charge_order req;
    req.set_userid(userId());
    req.set_feeid(item->chargeid);
    req.set_fee(item->money);
    req.set_sdkid(NbxPhoneUtils::getSdkIndex());
    req.set_channel(name);
    return send(req);
}

void PlayerChargeManager::clearOrderDelegate(const void* receiver)
{
    m_orderCallback.clearIfReceiver(receiver);
}

QuorGameObjChargeItem* PlayerChargeManager::getChargeByChargeId(int id) const
{
    return m_offers.find([id](const QuorGameObjChargeItem& offer) { return offer.chargeid == id; });
}

// Null entries do not occur; an unknown type gives an empty vector. The result is a snapshot, so
// offers added by a later reply are missing from it.
std::vector<QuorGameObjChargeItem*> PlayerChargeManager::getChargeListByType(int type) const
{
    std::vector<QuorGameObjChargeItem*> out;
    for (const auto& offer : m_offers)
        if (offer->listtype == type) out.push_back(offer.get());
    return out;
}

bool PlayerChargeManager::onRspChargeList(const qv::rsp_charge_list& rsp)
{
    m_listArrived = true;
    // Offers are merged by chargeid and none is removed. With 1 and 2 held, a reply with 2 and 3
    // updates 2 in place, adds 3 and leaves 1 as it was.
    for (const qv::obj_charge_item& entry : rsp.items()) {
        QuorGameObjChargeItem* offer = getChargeByChargeId(entry.chargeid());
        if (!offer) offer = m_offers.emplace();
        offer->apply(entry);
    }
    // The bridge gets the reply before the list callback runs, so a callback that goes on to a
    // payment comes after initPayInfo().
    ChargeHelperAndroid::getInstance()->initPayInfo(rsp);
    m_listCallback.invoke(rsp);
    return true;
}

bool PlayerChargeManager::onRspMyCharge(const qv::rsp_mycharge& rsp)
{
    m_stateArrived = true;
    // A field absent from the reply keeps the earlier flag. A present one sets it for 1 and clears
    // it for any other value.
    if (rsp.has_dayfirst()) m_dayFirst = rsp.dayfirst() == 1;
    if (rsp.has_isfirst()) m_isFirst = rsp.isfirst() == 1;
    m_stateListeners.invokeAll(rsp);
    return true;
}

bool PlayerChargeManager::onRspOrder(const qv::rsp_charge_order& message)
{
    // Must come before the callback: if the callback places a new order, onReqOrder() registers
    // the handler again, and unregistering afterwards would remove that new registration.
    unregisterHandler<qv::rsp_charge_order>();
    m_orderCallback.invoke(message);
    return true;
}
