// The rankings: the grade and fog-mode grade rankings with the player's own entries, and the relay
// of the per-sprite mastery and star rankings.
#pragma once

#include "core/GameDelegateSlot.h"
#include "core/GameTypedSlot.h"
#include "data/GameDataManager.h"
#include "data/GameRecordList.h"
#include "data/QuorGameObjGradeInfo.h"

#include <memory>

namespace qv {
class obj_grade_rank;
class rsp_flog_rank;
class rsp_rank;
class rsp_spirite_rank;
class rsp_spirite_star_rank;
}  // namespace qv

class PlayerRankManager : public GameDataManager<PlayerRankManager> {
public:
    // onReqRanK(), then onReqFogRanK(); the second send's result.
    int initDefault();
    // True once both player rankings have arrived.
    bool isComplete() const { return m_gradeArrived && m_fogArrived; }

    // Each sends its request ({own id} or {spiriteid}).
    int onReqRanK();
    int onReqFogRanK();
    int onReqSpriteRank(int spriteId);
    int onReqStarRank(int spriteId);

    // Callbacks (owned; previous deleted, null clears).
    void setDelegate(GameDelegateBase* callback) { m_gradeCallback.set(callback); }
    void setFogDelegate(GameDelegateBase* callback) { m_fogCallback.set(callback); }
    void setSpriteRankDelegate(GameDelegateFor<const qv::rsp_spirite_rank&>* callback)
    {
        m_spriteCallback.set(callback);
    }
    void setStarRankDelegate(GameDelegateFor<const qv::rsp_spirite_star_rank&>* callback)
    {
        m_starCallback.set(callback);
    }

    // Entries live until the next reply of their ranking.
    int getGradeCount() const { return m_grade.entries.size(); }
    int getFogGradeCount() const { return m_fog.entries.size(); }
    QuorGameObjGradeInfo* getGradeByIndex(int i) const { return m_grade.entries.at(i); }
    QuorGameObjGradeInfo* getFogGradeByIndex(int i) const { return m_fog.entries.at(i); }
    QuorGameObjGradeInfo* getGradeByRank(int rank) const { return m_grade.byRank(rank); }
    QuorGameObjGradeInfo* getFogGradeByRank(int rank) const { return m_fog.byRank(rank); }
    QuorGameObjGradeInfo* getMyGrade() const { return m_grade.own.get(); }
    QuorGameObjGradeInfo* getMyFogGrade() const { return m_fog.own.get(); }

    bool onRspRank(const qv::rsp_rank& message);
    bool onRspFogRank(const qv::rsp_flog_rank& message);
    bool onRspSpriteRank(const qv::rsp_spirite_rank& message);
    bool onRspStarRank(const qv::rsp_spirite_star_rank& message);

private:
    friend class GameDataManager<PlayerRankManager>;
    PlayerRankManager();
    ~PlayerRankManager() override = default;

    // One player ranking.
    struct Ranking {
        GameRecordList<QuorGameObjGradeInfo> entries;
        std::unique_ptr<QuorGameObjGradeInfo> own;
        QuorGameObjGradeInfo* byRank(int rank) const;
        // Replaces the whole ranking; entries repeating a rank collapse into one, the last one's.
        void replace(bool has, const qv::obj_grade_rank& ranking);
    };

    bool m_gradeArrived = false;
    GameDelegateSlot m_gradeCallback;
    Ranking m_grade;
    GameTypedSlot<const qv::rsp_spirite_rank&> m_spriteCallback;
    GameTypedSlot<const qv::rsp_spirite_star_rank&> m_starCallback;
    Ranking m_fog;
    GameDelegateSlot m_fogCallback;
    bool m_fogArrived = false;
};
