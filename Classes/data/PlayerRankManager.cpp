// Ranking replies.
#include "data/PlayerRankManager.h"

#include "core/GameDelegate.h"

#include "msg_rank.pb.h"

// Stores two rankings, grade and fog, and replaces each as a whole when its reply arrives, before
// its callback runs. Sprite and star rankings are not stored but handed straight to their
// callbacks.
PlayerRankManager::PlayerRankManager()
{
    registerHandler(MakeDelegate(this, &PlayerRankManager::onRspRank));
    registerHandler(MakeDelegate(this, &PlayerRankManager::onRspSpriteRank));
    registerHandler(MakeDelegate(this, &PlayerRankManager::onRspStarRank));
    registerHandler(MakeDelegate(this, &PlayerRankManager::onRspFogRank));
}

int PlayerRankManager::initDefault()
{
    // The fog request goes out whatever this one returns, and the caller gets the result of the
    // fog request alone.
    onReqRanK();
    return onReqFogRanK();
}

int PlayerRankManager::onReqRanK()
{
    qv::req_rank req;
    req.set_userid(userId());
    return send(req);
}

int PlayerRankManager::onReqFogRanK()
{
    qv::req_flog_rank req;
    req.set_userid(userId());
    return send(req);
}

int PlayerRankManager::onReqSpriteRank(int spriteId)
{
    qv::req_spirite_rank req;
    req.set_spiriteid(spriteId);
    return send(req);
}

int PlayerRankManager::onReqStarRank(int spriteId)
{
    qv::req_spirite_star_rank req;
    req.set_spiriteid(spriteId);
    return send(req);
}

QuorGameObjGradeInfo* PlayerRankManager::Ranking::byRank(int rank) const
{
    return entries.find([rank](const QuorGameObjGradeInfo& e) { return e.rank == rank; });
}

// The old entries and the own entry go first, so a reply without a ranking leaves both empty.
// Pointers to earlier entries do not survive a new reply.
void PlayerRankManager::Ranking::replace(bool has, const qv::obj_grade_rank& ranking)
{
    entries.clear();
    own.reset();
    if (!has) return;
    for (const qv::obj_grade_info& info : ranking.graderank()) {
        // Entries added earlier in this loop are found too, so a rank that comes twice refreshes
        // one record and the later info wins.
        QuorGameObjGradeInfo* entry = byRank(info.rank());
        if (!entry) entry = entries.emplace();
        entry->refresh(info);
    }
    // The own entry is held apart from the list and stays null when the server sends none, so
    // readers must check it.
    if (ranking.has_selfrank()) {
        own = std::make_unique<QuorGameObjGradeInfo>();
        own->refresh(ranking.selfrank());
    }
}

bool PlayerRankManager::onRspRank(const qv::rsp_rank& rsp)
{
    m_gradeArrived = true;
    // Reading an unset graderank yields protobuf's empty default message, so it can be passed
    // along; the flag tells replace() whether a ranking was really sent.
    m_grade.replace(rsp.has_graderank(), rsp.graderank());
    m_gradeCallback.invoke(delegateArg(rsp));
    return true;
}

bool PlayerRankManager::onRspFogRank(const qv::rsp_flog_rank& rsp)
{
    // Set even when the reply carries no ranking: it tells that the server answered, not that
    // there are entries.
    m_fogArrived = true;
    m_fog.replace(rsp.has_graderank(), rsp.graderank());
    m_fogCallback.invoke(delegateArg(rsp));
    return true;
}

bool PlayerRankManager::onRspSpriteRank(const qv::rsp_spirite_rank& message)
{
    // The message is not kept here, so a callback that needs the ranking later has to copy what it
    // wants.
    m_spriteCallback.invoke(message);
    return true;
}

bool PlayerRankManager::onRspStarRank(const qv::rsp_spirite_star_rank& message)
{
    m_starCallback.invoke(message);
    return true;
}
