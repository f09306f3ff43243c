// The server's common tips (rsp_commtip), shown as toasts.
#pragma once

#include "data/GameDataManager.h"

namespace qv {
class rsp_commtip;
}  // namespace qv

// Main thread only. Created by the login scene and kept for the whole run; its "qv.rsp_commtip"
// handler stays registered until removeSelf().
class GameCommMgr : public GameDataManager<GameCommMgr> {
public:
    // Shows a non-empty tip as a toast and returns true; false for an empty one.
    bool onRspCommTip(const qv::rsp_commtip& message);

private:
    friend class GameDataManager<GameCommMgr>;
    GameCommMgr();
    ~GameCommMgr() override = default;
};
