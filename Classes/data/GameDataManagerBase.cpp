// Registrations with the hub, requests and tips for every data manager.
#include "data/GameDataManagerBase.h"

#include "Widget/DialogTip.h"
#include "core/GameDelegateBase.h"
#include "core/GameManager.h"
#include "data/GameUser.h"

#include <algorithm>

GameDataManagerBase::GameDataManagerBase()
{
    // Main thread only, like every manager.
    static unsigned long long s_lastGeneration = 0;
    m_generation = ++s_lastGeneration;
}

GameDataManagerBase::~GameDataManagerBase()
{
    // A hub already gone took its registrations with it; asking for one here would make a new hub.
    GameManager* hub = GameManager::peekInstance();
    if (!hub) return;
    for (const std::string& typeName : m_registered) hub->removeAndDestroyMsgHandler(typeName.c_str());
}

bool GameDataManagerBase::holdsHandler(const char* typeName) const
{
    return typeName && std::find(m_registered.begin(), m_registered.end(), typeName) != m_registered.end();
}

void GameDataManagerBase::registerHandler(const char* typeName, GameDelegateBase* handler)
{
    if (!typeName || !handler) {
        delete handler;
        return;
    }
    GameManager::getInstance()->regMsgHandler(typeName, handler);
    if (!holdsHandler(typeName)) m_registered.emplace_back(typeName);
}

void GameDataManagerBase::unregisterHandler(const char* typeName)
{
    if (!typeName) return;
    auto it = std::find(m_registered.begin(), m_registered.end(), typeName);
    if (it == m_registered.end()) return;
    m_registered.erase(it);
    GameManager::getInstance()->removeAndDestroyMsgHandler(typeName);
}

int GameDataManagerBase::send(google::protobuf::MessageLite& message)
{
    return GameManager::getInstance()->sendMessage(2, false, &message);
}

int GameDataManagerBase::userId()
{
    return GameManager::getInstance()->getGameUser()->getUserId();
}

void GameDataManagerBase::showTip(const std::string& text)
{
    DialogTip::getInstance()->addTip(text, nullptr);
}
