// The daily check-in: the calendar of days with their awards, today's day and status, checking in.
#pragma once

#include "core/GameTypedList.h"
#include "data/GameDataManager.h"
#include "data/GameRecordList.h"
#include "data/QuorGameObjCheckinItem.h"

namespace qv {
class rsp_checkin;
class rsp_mycheckin;
}  // namespace qv

class PlayerCheckInManager : public GameDataManager<PlayerCheckInManager> {
public:
    // Sends req_mycheckin {own id}.
    int onReqMyCheckin();
    // Sends req_checkin {own id, dayindex}.
    int onReqCheckin(int dayindex);

    int getItemCount() const { return m_days.size(); }
    // Day records keep their address for the manager's life; their awards may be merged by later replies.
    QuorGameObjCheckinItem* getItemByIndex(int i) const { return m_days.at(i); }
    QuorGameObjCheckinItem* getItemByDay(int day) const;

    // Listeners (owned once appended) of every rsp_mycheckin (after the calendar was merged) and of
    // every rsp_checkin (after the tip was shown and a successful check-in for today was recorded).
    void appendDelegate(GameDelegateFor<const qv::rsp_mycheckin&>* listener) { m_calendarListeners.append(listener); }
    void appendCheckinDelegate(GameDelegateFor<const qv::rsp_checkin&>* listener)
    {
        m_checkinListeners.append(listener);
    }
    // Unlinks and deletes `listener` from whichever list holds it.
    void removeDelegate(GameDelegateBase* listener)
    {
        if (!m_calendarListeners.remove(listener)) m_checkinListeners.remove(listener);
    }

    bool onRspMyCheckin(const qv::rsp_mycheckin& message);
    bool onRspCheckin(const qv::rsp_checkin& message);

    bool checkinArrived = false;
    // The number of today's day (of the last rsp_mycheckin).
    int todayIndex = 0;
    // 0 while today's check-in is open; 1 before any calendar and after a successful check-in.
    int todayStatus = 1;

private:
    friend class GameDataManager<PlayerCheckInManager>;
    PlayerCheckInManager();
    ~PlayerCheckInManager() override = default;

    GameRecordList<QuorGameObjCheckinItem> m_days;
    GameTypedList<const qv::rsp_mycheckin&> m_calendarListeners;
    GameTypedList<const qv::rsp_checkin&> m_checkinListeners;
};
