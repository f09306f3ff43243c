// The server's common tips.
#include "data/GameCommMgr.h"

#include "core/GameDelegate.h"

#include "msg_commtip.pb.h"

GameCommMgr::GameCommMgr()
{
    registerHandler("qv.rsp_commtip", MakeDelegate(this, &GameCommMgr::onRspCommTip));
}

bool GameCommMgr::onRspCommTip(void* message)
{
    const std::string& tip = static_cast<qv::rsp_commtip*>(message)->tip();
    if (tip.empty()) return false;
    showTip(tip);
    return true;
}
