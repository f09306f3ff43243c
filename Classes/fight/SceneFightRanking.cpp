// The battle scene's live ranking panel.
#include "fight/SceneFight.h"

void SceneFight::initRanking() {}

bool SceneFight::onRspFightRank(void*)
{
    return true;
}
