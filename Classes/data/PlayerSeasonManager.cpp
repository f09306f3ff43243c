// Season-end notices.
#include "data/PlayerSeasonManager.h"

#include "core/GameDelegate.h"

#include "msg_season.pb.h"

PlayerSeasonManager::PlayerSeasonManager()
{
    registerHandler("qv.rsp_season_award", MakeDelegate(this, &PlayerSeasonManager::onRspSeasonAward));
}

bool PlayerSeasonManager::onRspSeasonAward(void* message)
{
    auto* rsp = static_cast<qv::rsp_season_award*>(message);
    hasNewAward = true;
    oldGrade = rsp->old_grade();
    oldStar = rsp->old_star();
    newGrade = rsp->new_grade();
    newStar = rsp->new_star();
    awards.clear();
    for (const qv::obj_itemcnt& award : rsp->awards()) awards.append(award);
    return true;
}
