// The skill console.
#include "fight/FightConsole.h"

FightConsole* FightConsole::create(FightHandler* handler)
{
    return engine::createAutoreleased<FightConsole>(handler);
}

bool FightConsole::init(FightHandler* owner)
{
    if (!engine::Layer::init()) return false;
    handler = owner;
    return true;
}

void FightConsole::updateConsole(float) {}

void FightConsole::runSkill(int, int) {}
