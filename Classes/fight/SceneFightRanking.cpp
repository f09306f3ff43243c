// The battle scene's live ranking panel.
#include "fight/SceneFight.h"

void SceneFight::initRanking() {}

bool SceneFight::onRspFightRank(const qv::rsp_fight_rank&)
{
    return true;
}
