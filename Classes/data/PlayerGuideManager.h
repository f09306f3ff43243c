// Tutorial progress: one record per tutorial kind, marking a kind finished (locally first, then at
// the server), and the shared tutorial state (a tutorial is running; the first game's end callback).
#pragma once

#include "core/GameDelegateSlot.h"
#include "data/GameDataManager.h"
#include "data/GameRecordList.h"
#include "data/QuorGameObjGuideItem.h"

namespace qv {
class rsp_myguidelist;
}  // namespace qv

class PlayerGuideManager : public GameDataManager<PlayerGuideManager> {
public:
    // Sends req_myguidelist {own id}; the complete flag does not change.
    int onReqMyGuideList();
    bool isComplete() const { return m_complete; }

    // The record at position `i`, or null outside the list.
    QuorGameObjGuideItem* getGuideByIndex(int i) const { return m_guides.at(i); }
    // The first record of that kind (a GUIDE_TYPE), or null.
    QuorGameObjGuideItem* getGuideByType(int type) const;
    // Marks the kind's record finished and sends req_finish_guide with the kind in its index field
    // (also for a kind without a record).
    int onReqFinishguideByType(int type);

    void setIsGuiding(bool guiding) { isGuiding = guiding; }
    // The first-game callback (owned; previous deleted, null clears).
    void setFirstGameDelegate(GameDelegateBase* callback) { m_firstGame.set(callback); }
    // Calls the first-game callback, when set, with this manager.
    void onQuorFirstGameDelagete();

    bool onRspMyGuideList(const qv::rsp_myguidelist& message);

    // A tutorial is running now.
    bool isGuiding = false;

private:
    friend class GameDataManager<PlayerGuideManager>;
    PlayerGuideManager();
    ~PlayerGuideManager() override = default;

    GameRecordList<QuorGameObjGuideItem> m_guides;
    bool m_complete = false;
    GameDelegateSlot m_firstGame;
};
