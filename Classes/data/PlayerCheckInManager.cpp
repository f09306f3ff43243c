// Check-in calendar replies and checking in.
#include "data/PlayerCheckInManager.h"

#include "core/GameDelegate.h"

#include "msg_checkin.pb.h"

PlayerCheckInManager::PlayerCheckInManager()
{
    registerHandler(MakeDelegate(this, &PlayerCheckInManager::onRspMyCheckin));
    registerHandler(MakeDelegate(this, &PlayerCheckInManager::onRspCheckin));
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

// Null when no reply has brought that day yet; onRspMyCheckin() relies on this to add it.
QuorGameObjCheckinItem* PlayerCheckInManager::getItemByDay(int day) const
{
    return m_days.find([day](const QuorGameObjCheckinItem& d) { return d.dayindex == day; });
}

bool PlayerCheckInManager::onRspMyCheckin(const qv::rsp_mycheckin& rsp)
{
    checkinArrived = true;
    todayIndex = rsp.dayindex();
    todayStatus = rsp.status();
    for (const qv::obj_checkin_item& entry : rsp.item()) {
        QuorGameObjCheckinItem* day = getItemByDay(entry.dayindex());
        // The VIP level is passed only when the day is created. For a known day just the awards go
        // in, and days missing from the reply stay.
        if (!day) day = m_days.emplace(entry.dayindex(), entry.viplv());
        for (const qv::obj_itemcnt& award : entry.item()) day->appendItem(award);
    }
    m_calendarListeners.invokeAll(rsp);
    return true;
}

bool PlayerCheckInManager::onRspCheckin(const qv::rsp_checkin& rsp)
{
    if (rsp.has_tip()) showTip(rsp.tip());
    // Only today's day closes the status: with todayIndex 5, a success for day 3 changes nothing.
    // Done before the listeners run, so that they read the new status.
    if (rsp.result() && rsp.dayindex() == todayIndex) todayStatus = 1;
    m_checkinListeners.invokeAll(rsp);
    return true;
}
