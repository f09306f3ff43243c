// Seven-day calendar replies and taking awards.
#include "data/PlayerSevenDayManager.h"

#include "core/GameDelegate.h"

#include "msg_seven.pb.h"

// Both requests carry the player's own id, and their replies come in through the two handlers
// registered here. The calendar reply fills the day records and curDayIndex, which the take
// request sends back, so a calendar has to arrive before an award is taken; until then the index
// is 0. The take reply is just passed on and changes no day record.
PlayerSevenDayManager::PlayerSevenDayManager()
{
    registerHandler(MakeDelegate(this, &PlayerSevenDayManager::onRspMySeven));
    registerHandler(MakeDelegate(this, &PlayerSevenDayManager::onRsqTakeSevenAward));
}

int PlayerSevenDayManager::onReqMySeven()
{
    sevenArrived = false;
    qv::req_myseven req;
    req.set_userid(userId());
    return send(req);
}

int PlayerSevenDayManager::onReqTakeSevenAward()
{
    qv::req_take_seven_award req;
    req.set_userid(userId());
    req.set_dayindex(curDayIndex);
    return send(req);
}

QuorGameObjSevenItem* PlayerSevenDayManager::getItemByDayIndex(int day) const
{
    return m_days.find([day](const QuorGameObjSevenItem& d) { return d.dayindex == day; });
}

bool PlayerSevenDayManager::onRspMySeven(const qv::rsp_myseven& rsp)
{
    sevenArrived = true;
    isFinish = rsp.isfinish() != 0;
    curDayIndex = rsp.dayindex();
    for (const qv::obj_seven_item& entry : rsp.item()) {
        QuorGameObjSevenItem* day = getItemByDayIndex(entry.dayindex());
        // A day is added when first seen and never removed, so one the reply leaves out keeps its
        // old status and awards.
        if (!day) day = m_days.emplace();
        day->dayindex = entry.dayindex();
        day->status = entry.status();
        day->items.clear();
        for (const qv::obj_itemcnt& award : entry.item()) day->items.append(award);
    }
    // Runs last, so listeners that read the manager see the new calendar.
    m_listeners.invokeAll(rsp);
    return true;
}

bool PlayerSevenDayManager::onRsqTakeSevenAward(const qv::rsp_take_seven_award& message)
{
    m_takeCallback.invoke(message);
    return true;
}
