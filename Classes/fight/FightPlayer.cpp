// The local player's fighter.
#include "fight/FightPlayer.h"

FightPlayer* FightPlayer::create(QuorGameObjFightUser* record)
{
    return engine::createAutoreleased<FightPlayer>(record);
}
