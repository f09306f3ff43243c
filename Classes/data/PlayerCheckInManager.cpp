// Check-in calendar replies and checking in.
#include "data/PlayerCheckInManager.h"

#include "core/GameDelegate.h"

#include "msg_checkin.pb.h"

namespace {
constexpr const char* kRspMyCheckin = "qv.rsp_mycheckin";
constexpr const char* kRspCheckin = "qv.rsp_checkin";
}  // namespace

PlayerCheckInManager::PlayerCheckInManager()
{
    registerHandler(kRspMyCheckin, MakeDelegate(this, &PlayerCheckInManager::onRspMyCheckin));
    registerHandler(kRspCheckin, MakeDelegate(this, &PlayerCheckInManager::onRspCheckin));
}

int PlayerCheckInManager::onReqMyCheckin()
{
    qv::req_mycheckin req;
    req.set_userid(userId());
    return send(req);
}

int PlayerCheckInManager::onReqCheckin(int dayindex)
{
    qv::req_checkin req;
    req.set_userid(userId());
    req.set_dayindex(dayindex);
    return send(req);
}

QuorGameObjCheckinItem* PlayerCheckInManager::getItemByDay(int day) const
{
    return m_days.find([day](const QuorGameObjCheckinItem& d) { return d.dayindex == day; });
}

bool PlayerCheckInManager::onRspMyCheckin(void* message)
{
    checkinArrived = true;
    auto* rsp = static_cast<qv::rsp_mycheckin*>(message);
    todayIndex = rsp->dayindex();
    todayStatus = rsp->status();
    for (const qv::obj_checkin_item& entry : rsp->item()) {
        QuorGameObjCheckinItem* day = getItemByDay(entry.dayindex());
        if (!day) day = m_days.emplace(entry.dayindex(), entry.viplv());
        for (const qv::obj_itemcnt& award : entry.item()) day->appendItem(award);
    }
    m_listeners.invokeAll(rsp);
    return true;
}

bool PlayerCheckInManager::onRspCheckin(void* message)
{
    auto* rsp = static_cast<qv::rsp_checkin*>(message);
    if (rsp->has_tip()) showTip(rsp->tip());
    if (rsp->result() && rsp->dayindex() == todayIndex) todayStatus = 1;
    m_listeners.invokeAll(rsp);
    return true;
}
