/*
 * Keeps timed and per-frame callbacks grouped by target and runs them from one sorted list. New
 * entries wait in a pending list and removed ones are only marked dead; the merge at the start of
 * each update deletes the dead and sorts in the new. Callbacks can therefore schedule and
 * unschedule freely while the list is walked. Functions queued from other threads sit behind a
 * mutex and run after the entries.
 */
#include "engine/scheduler/Scheduler.h"

#include <algorithm>

namespace engine {
namespace {

// Sums of float frame times drift below the exact total; this keeps "after 2 s" on the expected frame.
constexpr float kTimeTolerance = 1e-4f;

}  // namespace

// An entry is in exactly one of the two lists, dead or not, so each is deleted once.
Scheduler::~Scheduler()
{
    for (Entry* e : m_entries) delete e;
    for (Entry* e : m_pending) delete e;
}

Scheduler::Entry* Scheduler::addEntry(const void* target, bool paused)
{
    // Creates the state on first use. An unordered_map keeps its elements in place when it grows,
    // so the pointer stored in the entry holds until killEntry erases the target.
    TargetState& state = m_targets[target];
    state.paused = paused;
    Entry* entry = new Entry();
    entry->target = target;
    entry->state = &state;
    entry->sequence = m_nextSequence++;
    state.entries.push_back(entry);
    m_pending.push_back(entry);
    return entry;
}

// Sees live entries only, because killEntry takes the dead out of the target's list. The key is
// ignored for an update entry, as a target has at most one.
Scheduler::Entry* Scheduler::findEntry(const void* target, bool isUpdate, const std::string& key) const
{
    auto it = m_targets.find(target);
    if (it == m_targets.end()) return nullptr;
    for (Entry* e : it->second.entries) {
        if (e->isUpdate == isUpdate && (isUpdate || e->key == key)) return e;
    }
    return nullptr;
}

void Scheduler::killEntry(Entry* entry)
{
    // The entry object stays in the lists until the next merge, so a running callback is never destroyed.
    entry->dead = true;
    m_hasDead = true;
    auto it = m_targets.find(entry->target);
    if (it == m_targets.end()) return;
    auto& list = it->second.entries;
    list.erase(std::remove(list.begin(), list.end(), entry), list.end());
    // The paused flag goes with the last entry, so a target scheduled afresh starts with the state
    // passed then.
    if (list.empty()) m_targets.erase(it);
    entry->state = nullptr;
}

void Scheduler::scheduleUpdate(const void* target, int priority, bool paused, Callback callback)
{
    if (Entry* old = findEntry(target, true, std::string())) killEntry(old);
    Entry* e = addEntry(target, paused);
    e->isUpdate = true;
    e->priority = priority;
    e->callback = std::move(callback);
}

void Scheduler::unscheduleUpdate(const void* target)
{
    if (Entry* e = findEntry(target, true, std::string())) killEntry(e);
}

bool Scheduler::isUpdateScheduled(const void* target) const
{
    return findEntry(target, true, std::string()) != nullptr;
}

void Scheduler::schedule(Callback callback, const void* target, float interval, unsigned repeat, float delay,
                         bool paused, const std::string& key)
{
    if (Entry* old = findEntry(target, false, key)) killEntry(old);
    Entry* e = addEntry(target, paused);
    e->key = key;
    e->callback = std::move(callback);
    e->interval = std::max(0.0f, interval);
    e->delay = std::max(0.0f, delay);
    e->repeat = repeat;
}

void Scheduler::schedule(Callback callback, const void* target, float interval, bool paused, const std::string& key)
{
    schedule(std::move(callback), target, interval, REPEAT_FOREVER, 0.0f, paused, key);
}

void Scheduler::scheduleOnce(Callback callback, const void* target, float delay, const std::string& key)
{
    schedule(std::move(callback), target, 0.0f, 0, delay, false, key);
}

void Scheduler::unschedule(const std::string& key, const void* target)
{
    if (Entry* e = findEntry(target, false, key)) killEntry(e);
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const
{
    return findEntry(target, false, key) != nullptr;
}

void Scheduler::unscheduleAllForTarget(const void* target)
{
    auto it = m_targets.find(target);
    if (it == m_targets.end()) return;
    // A copy, because killEntry shrinks the original list and erases it along with the last entry.
    std::vector<Entry*> entries = it->second.entries;
    for (Entry* e : entries) killEntry(e);
}

void Scheduler::unscheduleAll()
{
    // Collected first, since killEntry may erase targets and so break the loop over the map.
    std::vector<Entry*> all;
    for (auto& [target, state] : m_targets) {
        for (Entry* e : state.entries) {
            if (e->priority != PRIORITY_SYSTEM) all.push_back(e);
        }
    }
    for (Entry* e : all) killEntry(e);
}

void Scheduler::pauseTarget(const void* target)
{
    auto it = m_targets.find(target);
    // A target without entries has no state, so pausing it leaves no trace.
    if (it != m_targets.end()) it->second.paused = true;
}

void Scheduler::resumeTarget(const void* target)
{
    auto it = m_targets.find(target);
    if (it != m_targets.end()) it->second.paused = false;
}

bool Scheduler::isTargetPaused(const void* target) const
{
    auto it = m_targets.find(target);
    return it != m_targets.end() && it->second.paused;
}

void Scheduler::performFunctionInMainThread(std::function<void()> fn)
{
    std::lock_guard<std::mutex> lock(m_functionsMutex);
    m_functions.push_back(std::move(fn));
}

size_t Scheduler::entryCount() const
{
    size_t n = 0;
    for (const auto& [target, state] : m_targets) n += state.entries.size();
    return n;
}

void Scheduler::mergePending()
{
    if (m_hasDead) {
        auto live = std::remove_if(m_entries.begin(), m_entries.end(), [](Entry* e) {
            if (!e->dead) return false;
            delete e;
            return true;
        });
        m_entries.erase(live, m_entries.end());
        // Dead entries that are still pending don't depend on this flag; the loop below drops
        // them.
        m_hasDead = false;
    }
    bool needsSort = false;
    for (Entry* e : m_pending) {
        if (e->dead) {
            delete e;
            continue;
        }
        // Sequence numbers only grow, so appending keeps the order unless a priority is lower than
        // the last one. After priorities 0 and 5, a new 5 needs no sort but a new 3 does.
        if (!m_entries.empty() && e->priority < m_entries.back()->priority) needsSort = true;
        m_entries.push_back(e);
    }
    m_pending.clear();
    if (needsSort) {
        // std::sort isn't stable, so the sequence has to settle equal priorities.
        std::sort(m_entries.begin(), m_entries.end(), [](const Entry* a, const Entry* b) {
            return a->priority != b->priority ? a->priority < b->priority : a->sequence < b->sequence;
        });
    }
}

void Scheduler::runTimer(Entry* e, float dt)
{
    e->elapsed += dt;
    // The delay replaces the interval for the first call only. With delay 2, interval 1 and repeat
    // 3, the calls come at about 2, 3, 4 and 5 seconds.
    float wait = (!e->started && e->delay > 0.0f) ? e->delay : e->interval;
    if (e->elapsed + kTimeTolerance < wait) return;
    float sinceLast = e->elapsed;
    // Starts again from zero, so overshoot isn't carried over and a long frame gives one call, not
    // several.
    e->elapsed = 0.0f;
    e->started = true;
    ++e->timesRun;
    // repeat counts the calls after the first: 0 ends at the first call, 3 at the fourth.
    bool last = e->repeat != REPEAT_FOREVER && e->timesRun > e->repeat;
    if (last) {
        // Removed before the call, so the callback may schedule the same key again.
        Callback callback = std::move(e->callback);
        killEntry(e);
        callback(sinceLast);
        return;
    }
    e->callback(sinceLast);
}

void Scheduler::update(float dt)
{
    mergePending();
    // Entries added meanwhile go to m_pending, so this list does not change while it is walked.
    for (size_t i = 0; i < m_entries.size(); ++i) {
        Entry* e = m_entries[i];
        // dead must be tested first, as killEntry sets state to null. A paused timer gathers no
        // time, so it resumes where it stopped.
        if (e->dead || e->state->paused) continue;
        if (e->isUpdate) {
            e->callback(dt);
        } else {
            runTimer(e, dt);
        }
    }

    {
        std::lock_guard<std::mutex> lock(m_functionsMutex);
        // Swapped under the lock but run outside it, so a queued function can queue another
        // without a deadlock; that one waits for the next update.
        m_runningFunctions.swap(m_functions);
    }
    for (auto& fn : m_runningFunctions) fn();
    m_runningFunctions.clear();
}

}  // namespace engine
