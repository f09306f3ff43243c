/*
 * Carries notices from the worker to the delegate through one mutex-guarded queue: sendMessage
 * appends at the back, and the scheduler's update takes one from the front and turns its type into
 * a delegate call. Three queued notices therefore need three frames. A null m_owner means
 * detached, after which nothing is queued or dispatched.
 */
#include "core/GameAssetsManagerHelper.h"

#include "core/GameAssetsManagerDelegateProtocol.h"
#include "engine/base/Director.h"
#include "engine/scheduler/Scheduler.h"

GameAssetsManager::Helper::Helper(GameAssetsManager* owner) : m_owner(owner)
{
    engine::Director::getInstance()->getScheduler()->scheduleUpdate(this, 0, false);
}

GameAssetsManager::Helper::~Helper()
{
    if (engine::Director* director = engine::Director::peekInstance()) director->getScheduler()->unscheduleUpdate(this);
}

void GameAssetsManager::Helper::sendMessage(const _Message& message)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Tested under the lock that detach also takes, so a late notice can't slip in after the queue
    // was emptied.
    if (m_owner) m_messages.push_back(message);
}

void GameAssetsManager::Helper::update(float /*dt*/)
{
    _Message message;
    {
        // The lock covers only the queue. If it were held during the dispatch, a delegate call
        // that reaches detach or clear would lock the same non-recursive mutex twice.
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_messages.empty() || !m_owner) return;
        message = m_messages.front();
        m_messages.pop_front();
    }
    // The delegate may destroy the downloader, which detaches and releases this helper.
    retain();
    GameAssetsManager* owner = message.manager;
    GameAssetsManagerDelegateProtocol* delegate = owner->getDelegate();
    switch (message.type) {
    case 0:
        handleUpdateSucceed(&message);
        break;
    case 1:
        if (delegate) delegate->onUnCompress();
        break;
    case 2:
        if (delegate) delegate->onProgress(message.value);
        break;
    case 3:
        if (delegate) delegate->onError(static_cast<GameAssetsManager::ErrorCode>(message.value));
        break;
    default:
        break;
    }
    // The owner may be gone by now, so nothing after the switch may use it.
    release();
}

void GameAssetsManager::Helper::handleUpdateSucceed(_Message* message)
{
    GameAssetsManager* owner = message->manager;
    owner->handleUpdateSucceed();
}

void GameAssetsManager::Helper::detach()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_owner = nullptr;
    m_messages.clear();
}

void GameAssetsManager::Helper::clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_messages.clear();
}

size_t GameAssetsManager::Helper::pendingCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_messages.size();
}
