// The tutorial battle's controller.
#include "fight/FightGuideHandler.h"

FightGuideHandler* FightGuideHandler::create(SceneFight* scene)
{
    auto* handler = new (std::nothrow) FightGuideHandler();
    if (handler && handler->init(scene)) {
        handler->autorelease();
        return handler;
    }
    delete handler;
    return nullptr;
}

void FightGuideHandler::onPlayerMove(float dt, float x, float y)
{
    FightHandler::onPlayerMove(dt, x, y);
}

void FightGuideHandler::onPlayerStop()
{
    FightHandler::onPlayerStop();
}

void FightGuideHandler::nextStep()
{
    ++step;
}

void FightGuideHandler::onReqRank(int, bool) {}

void FightGuideHandler::removeTemp(FightSkillEffect*) {}
