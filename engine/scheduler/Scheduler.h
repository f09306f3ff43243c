// Runs per-frame updates and timed callbacks on the main thread, once per frame.
//
// Every entry belongs to a target (any object: a node or a plain object, identified by its address) and
// runs in priority order (lower first), and within a priority in the order it was scheduled. Entries
// added during a frame start with the next frame; entries removed during a frame never run again.
// A target can be paused and resumed as a whole.
#pragma once

#include <climits>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Scheduler {
public:
    using Callback = std::function<void(float dt)>;

    // Runs before everything else (the action manager uses it).
    static constexpr int PRIORITY_SYSTEM = INT_MIN;
    static constexpr unsigned REPEAT_FOREVER = UINT_MAX;

    Scheduler() = default;
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Calls `callback` every frame with the frame's dt. One per target: scheduling again replaces it.
    // `paused` becomes the target's paused state.
    void scheduleUpdate(const void* target, int priority, bool paused, Callback callback);
    // Same, calling target->update(dt).
    template <class T> void scheduleUpdate(T* target, int priority, bool paused)
    {
        scheduleUpdate(static_cast<const void*>(target), priority, paused, [target](float dt) { target->update(dt); });
    }
    void unscheduleUpdate(const void* target);
    bool isUpdateScheduled(const void* target) const;

    // Calls `callback` first after `delay` seconds (or `interval` when delay is 0), then every `interval`
    // seconds (every frame when 0), `repeat` more times (REPEAT_FOREVER: until unscheduled). The callback
    // receives the time since its previous call. The key names the entry within the target: scheduling an
    // existing key replaces that entry. Timed entries run at priority 0.
    void schedule(Callback callback, const void* target, float interval, unsigned repeat, float delay, bool paused,
                  const std::string& key);
    // Every `interval` seconds until unscheduled.
    void schedule(Callback callback, const void* target, float interval, bool paused, const std::string& key);
    // Once, after `delay` seconds.
    void scheduleOnce(Callback callback, const void* target, float delay, const std::string& key);
    void unschedule(const std::string& key, const void* target);
    bool isScheduled(const std::string& key, const void* target) const;

    // Removes the target's update and every timed entry of it.
    void unscheduleAllForTarget(const void* target);
    // Removes every entry except those at PRIORITY_SYSTEM.
    void unscheduleAll();

    void pauseTarget(const void* target);
    void resumeTarget(const void* target);
    bool isTargetPaused(const void* target) const;

    // Queues `fn` to run on the main thread at the end of the next frame's update. Safe from any thread.
    void performFunctionInMainThread(std::function<void()> fn);

    // Runs one frame: every due entry, then the queued main-thread functions.
    void update(float dt);

    // Number of live entries (for tests and diagnostics).
    size_t entryCount() const;

private:
    struct TargetState;
    struct Entry {
        Callback callback;
        const void* target = nullptr;
        TargetState* state = nullptr;
        std::string key;
        bool isUpdate = false;
        bool dead = false;
        bool started = false;
        int priority = 0;
        uint64_t sequence = 0;
        float interval = 0.0f;
        float delay = 0.0f;
        float elapsed = 0.0f;
        unsigned repeat = REPEAT_FOREVER;
        unsigned timesRun = 0;
    };
    struct TargetState {
        bool paused = false;
        std::vector<Entry*> entries;
    };

    Entry* addEntry(const void* target, bool paused);
    Entry* findEntry(const void* target, bool isUpdate, const std::string& key) const;
    void killEntry(Entry* entry);
    void mergePending();
    void runTimer(Entry* entry, float dt);

    std::vector<Entry*> m_entries;  // sorted by (priority, sequence)
    std::vector<Entry*> m_pending;  // added since the last merge, in sequence order
    std::unordered_map<const void*, TargetState> m_targets;
    uint64_t m_nextSequence = 0;
    bool m_hasDead = false;

    std::mutex m_functionsMutex;
    std::vector<std::function<void()>> m_functions;
    std::vector<std::function<void()>> m_runningFunctions;
};

}  // namespace engine
