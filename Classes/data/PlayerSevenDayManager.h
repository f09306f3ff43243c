// The seven-day award calendar: one record per day with its awards, the current day, whether the
// event is over, and taking the current day's award.
#pragma once

#include "core/GameTypedList.h"
#include "core/GameTypedSlot.h"
#include "data/GameDataManager.h"
#include "data/GameRecordList.h"
#include "data/QuorGameObjSevenItem.h"

namespace qv {
class rsp_myseven;
class rsp_take_seven_award;
}  // namespace qv

class PlayerSevenDayManager : public GameDataManager<PlayerSevenDayManager> {
public:
    // Clears sevenArrived and sends req_myseven {own id}.
    int onReqMySeven();
    // Sends req_take_seven_award {own id, curDayIndex}.
    int onReqTakeSevenAward();

    int getItemsCount() const { return m_days.size(); }
    // Day records keep their address for the manager's life; their awards are replaced by each reply.
    QuorGameObjSevenItem* getItemByIndex(int i) const { return m_days.at(i); }
    QuorGameObjSevenItem* getItemByDayIndex(int day) const;

    // The take callback (owned; previous deleted, null clears): every rsp_take_seven_award.
    void setTakeSevenDelegate(GameDelegateFor<const qv::rsp_take_seven_award&>* callback)
    {
        m_takeCallback.set(callback);
    }
    // Listeners (owned once appended): every rsp_myseven.
    void appendMySevenDelegate(GameDelegateFor<const qv::rsp_myseven&>* listener) { m_listeners.append(listener); }
    void removeMySevenDelegate(GameDelegateBase* listener) { m_listeners.remove(listener); }

    bool onRspMySeven(const qv::rsp_myseven& message);
    bool onRsqTakeSevenAward(const qv::rsp_take_seven_award& message);

    bool sevenArrived = false;
    bool isFinish = true;
    int curDayIndex = 0;

private:
    friend class GameDataManager<PlayerSevenDayManager>;
    PlayerSevenDayManager();
    ~PlayerSevenDayManager() override = default;

    GameTypedList<const qv::rsp_myseven&> m_listeners;
    GameTypedSlot<const qv::rsp_take_seven_award&> m_takeCallback;
    GameRecordList<QuorGameObjSevenItem> m_days;
};
