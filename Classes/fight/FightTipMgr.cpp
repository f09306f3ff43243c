// The battle's tips.
#include "fight/FightTipMgr.h"

void FightTipMgr::addFightTip(const qv::rsp_fight_tip&) {}

void FightTipMgr::update(float) {}
