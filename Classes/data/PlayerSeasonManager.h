// The last season-end notice: grade and stars before and after the reset, the awards, and the flag
// that tells the lobby to show it. Made when the login scene starts, so no notice is missed.
#pragma once

#include "data/GameDataManager.h"
#include "data/QuorGameObjItemList.h"

namespace qv {
class rsp_season_award;
}  // namespace qv

class PlayerSeasonManager : public GameDataManager<PlayerSeasonManager> {
public:
    bool onRspSeasonAward(const qv::rsp_season_award& message);

    // Set by every notice; the lobby clears it when it opens the award dialog.
    bool hasNewAward = false;
    int oldGrade = -1;
    int oldStar = -1;
    int newGrade = -1;
    int newStar = -1;
    // The last notice's awards, valid until the next notice.
    QuorGameObjItemList awards;

private:
    friend class GameDataManager<PlayerSeasonManager>;
    PlayerSeasonManager();
    ~PlayerSeasonManager() override = default;
};
