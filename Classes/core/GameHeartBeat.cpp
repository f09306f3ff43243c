// The heart-beat.
#include "core/GameHeartBeat.h"

#include "core/GameManager.h"
#include "data/GameUser.h"
#include "engine/base/Director.h"
#include "engine/scheduler/Scheduler.h"

#include "msg_heart.pb.h"

namespace {

// Sends a heart-beat through the hub at intervals of just over ten seconds while active. The
// scheduler drives update() from construction to destruction, and activating or stopping only
// flips a flag and clears the elapsed time.
constexpr float kInterval = 10.0f;

}  // namespace

GameHeartBeat::GameHeartBeat()
{
    engine::Director::getInstance()->getScheduler()->scheduleUpdate(this, 0, false);
}

GameHeartBeat::~GameHeartBeat()
{
    if (engine::Director* director = engine::Director::peekInstance()) director->getScheduler()->unscheduleUpdate(this);
}

void GameHeartBeat::update(float dt)
{
    if (!m_active) return;
    m_elapsed += dt;
    if (m_elapsed <= kInterval) return;
    // Resetting before the user check means that with id 0 the next try waits a full interval. Any
    // excess is dropped: 10.25 restarts from 0, not 0.25.
    resetTick();
    GameManager* hub = GameManager::getInstance();
    const int userId = hub->getGameUser()->getUserId();
    if (userId == 0) return;
    qv::req_heart heart;
    heart.set_userid(userId);
    hub->sendMessage(2, false, &heart);
}

void GameHeartBeat::resetTick()
{
    m_elapsed = 0.0f;
}

void GameHeartBeat::activate()
{
    m_elapsed = 0.0f;
    m_active = true;
}

void GameHeartBeat::unactivate()
{
    m_elapsed = 0.0f;
    m_active = false;
}

bool GameHeartBeat::onRspHeartMsg(void*)
{
    return true;
}
