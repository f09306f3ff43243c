// Login prize list and opening prizes.
#include "data/PlayerLoginPrizeManager.h"

#include "core/GameDelegate.h"

#include "msg_loginprize.pb.h"

// Holds the latest login prize list and passes replies about opening a prize to one callback. The
// open handler is registered once here, while the list handler is registered by each list request
// and removed again when its reply arrives.
PlayerLoginPrizeManager::PlayerLoginPrizeManager()
{
    registerHandler(MakeDelegate(this, &PlayerLoginPrizeManager::onRsqOpenLoginPrize));
}

int PlayerLoginPrizeManager::onReqLoginPrize()
{
    // Registered before sending, so the handler is in place when the reply comes.
    registerHandler(MakeDelegate(this, &PlayerLoginPrizeManager::onRspLoginPrize));
    qv::req_login_prize req;
    req.set_userid(userId());
    return send(req);
}

int PlayerLoginPrizeManager::onReqOpenLoginPrize(int index)
{
    qv::req_open_login_prize req;
    req.set_index(index);
    return send(req);
}

QuorGameObjLoginPrize* PlayerLoginPrizeManager::getLoginPrizeByIndex(int index) const
{
    return m_prizes.find([index](const QuorGameObjLoginPrize& p) { return p.index == index; });
}

bool PlayerLoginPrizeManager::onRspLoginPrize(const qv::rsp_login_prize& message)
{
    m_complete = true;
    unregisterHandler<qv::rsp_login_prize>();
    m_prizes.clear();
    for (const qv::obj_login_prize& entry : message.prizes()) {
        // The list was just emptied, so a match can only come from an earlier entry of this
        // message; a repeated index updates that record instead of adding a second.
        QuorGameObjLoginPrize* prize = getLoginPrizeByIndex(entry.index());
        if (!prize) prize = m_prizes.emplace();
        prize->index = entry.index();
        prize->name = entry.name();
        prize->desc = entry.desc();
        if (entry.has_icon()) prize->icon = entry.icon();
        if (entry.has_isauto()) prize->isauto = entry.isauto();
    }
    return true;
}

bool PlayerLoginPrizeManager::onRsqOpenLoginPrize(const qv::rsp_open_login_prize& rsp)
{
    if (rsp.result().has_tip()) showTip(rsp.result().tip());
    // The callback gets failed openings too, after the tip was shown, so it has to look at the
    // result itself.
    m_openCallback.invoke(delegateArg(rsp));
    return true;
}
