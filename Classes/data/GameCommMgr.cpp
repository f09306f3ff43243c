// The server's common tips.
#include "data/GameCommMgr.h"

#include "core/GameDelegate.h"

#include "msg_commtip.pb.h"

GameCommMgr::GameCommMgr()
{
    registerHandler(MakeDelegate(this, &GameCommMgr::onRspCommTip));
}

bool GameCommMgr::onRspCommTip(const qv::rsp_commtip& message)
{
    // The reference points into the message, which outlives this call, so the text needs no copy
    // here.
    const std::string& tip = message.tip();
    if (tip.empty()) return false;
    showTip(tip);
    return true;
}
