// Tutorial lists and finishing tutorials.
#include "data/PlayerGuideManager.h"

#include "core/GameDelegate.h"

#include "msg_guide.pb.h"

// Keeps one record per tutorial kind, filled from rsp_myguidelist and looked up by type. Finishing
// a kind changes the local record before the request goes out, and the list handler only adds
// kinds it does not hold yet.
PlayerGuideManager::PlayerGuideManager()
{
    registerHandler(MakeDelegate(this, &PlayerGuideManager::onRspMyGuideList));
}

int PlayerGuideManager::onReqMyGuideList()
{
    qv::req_myguidelist req;
    req.set_userid(userId());
    return send(req);
}

QuorGameObjGuideItem* PlayerGuideManager::getGuideByType(int type) const
{
    return m_guides.find([type](const QuorGameObjGuideItem& g) { return g.type == type; });
}

int PlayerGuideManager::onReqFinishguideByType(int type)
{
    if (QuorGameObjGuideItem* guide = getGuideByType(type)) guide->status = 1;
    qv::req_finish_guide req;
    req.set_index(type);
    return send(req);
}

void PlayerGuideManager::onQuorFirstGameDelagete()
{
    m_firstGame.invoke(this);
}

bool PlayerGuideManager::onRspMyGuideList(const qv::rsp_myguidelist& message)
{
    m_complete = true;
    // A kind already held keeps its state: one finished here stays finished whatever the server says.
    for (const qv::obj_guideitem& entry : message.items()) {
        // The lookup also sees records added earlier in this loop, so of two entries with the same
        // type in one message the first wins and the second is skipped.
        if (getGuideByType(entry.type())) continue;
        QuorGameObjGuideItem* guide = m_guides.emplace();
        guide->index = entry.index();
        guide->type = entry.type();
        guide->status = entry.status();
    }
    return true;
}
