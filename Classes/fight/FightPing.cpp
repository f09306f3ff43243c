// The latency display.
#include "fight/FightPing.h"

FightPing* FightPing::create()
{
    return engine::createAutoreleased<FightPing>();
}

bool FightPing::init()
{
    return engine::Node::init();
}

void FightPing::unActive()
{
    active = false;
}
