// The login prizes: the list asked for at hall entry, opening a prize and the server's notice on it.
#pragma once

#include "core/GameDelegateSlot.h"
#include "data/GameDataManager.h"
#include "data/GameRecordList.h"
#include "data/QuorGameObjLoginPrize.h"

namespace qv {
class rsp_login_prize;
class rsp_open_login_prize;
}  // namespace qv

class PlayerLoginPrizeManager : public GameDataManager<PlayerLoginPrizeManager> {
public:
    // onReqLoginPrize().
    int initDefault() { return onReqLoginPrize(); }
    // Waits for one rsp_login_prize and sends req_login_prize {own id}.
    int onReqLoginPrize();
    // Sends req_open_login_prize {index}.
    int onReqOpenLoginPrize(int index);
    // True from creation on (the loader never waits on the prizes), and set again by each list.
    bool isComplete() const { return m_complete; }

    int getLoginPrizeCount() const { return m_prizes.size(); }
    // The first prize with that prize index, or null.
    QuorGameObjLoginPrize* getLoginPrizeByIndex(int index) const;
    // The prize at position `i`, or null outside the list. Valid until the next list.
    QuorGameObjLoginPrize* getLoginPrizeBySeqIndex(int i) const { return m_prizes.at(i); }

    // The open-prize callback (owned; previous deleted, null clears): every rsp_open_login_prize.
    void setOpenPrizeDelegate(GameDelegateBase* callback) { m_openCallback.set(callback); }

    bool onRspLoginPrize(const qv::rsp_login_prize& message);
    bool onRsqOpenLoginPrize(const qv::rsp_open_login_prize& message);

private:
    friend class GameDataManager<PlayerLoginPrizeManager>;
    PlayerLoginPrizeManager();
    ~PlayerLoginPrizeManager() override = default;

    bool m_complete = true;
    GameRecordList<QuorGameObjLoginPrize> m_prizes;
    GameDelegateSlot m_openCallback;
};
