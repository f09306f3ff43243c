// The downloader's main-thread side: a locked list of notices that the worker appends to and
// that the scheduler drains, one notice per frame.
#pragma once

#include <deque>
#include <mutex>

#include "core/GameAssetsManager.h"
#include "engine/base/Ref.h"

class GameAssetsManager::Helper : public engine::Ref {
public:
    // Schedules update() every frame at priority 0 on the director's scheduler. The downloader
    // holds the first reference; a dispatch holds another, so a delegate may destroy the
    // downloader from inside its own notice.
    explicit Helper(GameAssetsManager* owner);
    // Unschedules itself.
    ~Helper() override;

    // Any thread: appends one notice.
    void sendMessage(const _Message& message);
    // Main thread, once per frame: takes at most one notice off the front and acts on it.
    void update(float dt);
    // Runs the success steps of the owning downloader, then tells its delegate.
    void handleUpdateSucceed(_Message* message);
    // Drops the notices not yet delivered and forgets the owner; later notices are ignored.
    void detach();
    // Drops the notices not yet delivered.
    void clear();
    // The number of notices waiting.
    size_t pendingCount() const;

private:
    mutable std::mutex m_mutex;
    std::deque<_Message> m_messages;
    GameAssetsManager* m_owner;
};
