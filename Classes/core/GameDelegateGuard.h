// Deferred deletion for callback holders, so that a callback may replace or remove itself, or destroy
// the holder's owner, from inside its own call.
#pragma once

class GameDelegateBase;
struct GameDelegateGuardState;

// A holder keeps one guard and runs every dispatch inside a Scope. While any Scope is open, retired
// callbacks wait; the outermost Scope deletes them when it closes, even if the holder is gone by then.
class GameDelegateGuard {
public:
    GameDelegateGuard();
    // Retired callbacks are deleted now, or by the running dispatch when it ends.
    ~GameDelegateGuard();
    GameDelegateGuard(const GameDelegateGuard&) = delete;
    GameDelegateGuard& operator=(const GameDelegateGuard&) = delete;

    // Deletes `delegate` (owned) now, or when the outermost running dispatch ends. Null does nothing.
    void retire(GameDelegateBase* delegate);
    // True while a dispatch of this holder is running.
    bool dispatching() const;

    // Marks one dispatch for its lifetime.
    class Scope {
    public:
        explicit Scope(GameDelegateGuard& guard);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

        // False once the holder was destroyed by a callback; then the dispatch must not touch it.
        bool holderAlive() const;
        // True when no other dispatch of the holder encloses this one.
        bool outermost() const;

    private:
        GameDelegateGuardState* m_state;
    };

private:
    // Shared by the guard and its open scopes, and deleted by the last of them. Main thread only, so
    // the count is a plain one: a dispatch pays no atomic operation.
    GameDelegateGuardState* m_state;
};
