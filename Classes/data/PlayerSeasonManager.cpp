// Season-end notices.
#include "data/PlayerSeasonManager.h"

#include "core/GameDelegate.h"

#include "msg_season.pb.h"

// Each season-end notice overwrites the fields of the one before, so a reader that comes late
// finds just the latest.
PlayerSeasonManager::PlayerSeasonManager()
{
    registerHandler(MakeDelegate(this, &PlayerSeasonManager::onRspSeasonAward));
}

bool PlayerSeasonManager::onRspSeasonAward(const qv::rsp_season_award& rsp)
{
    hasNewAward = true;
    oldGrade = rsp.old_grade();
    oldStar = rsp.old_star();
    newGrade = rsp.new_grade();
    newStar = rsp.new_star();
    // Emptied first, so that awards of an earlier notice don't mix with the new ones.
    awards.clear();
    for (const qv::obj_itemcnt& award : rsp.awards()) awards.append(award);
    return true;
}
