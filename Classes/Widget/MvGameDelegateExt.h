// A reference-counted holder of one callback, shared by the map and its pending picture loads:
// clearing it detaches every load that still points at it.
#pragma once

#include "engine/base/Ref.h"

class GameDelegateBase;

class MvGameDelegateExt : public engine::Ref {
public:
    // An autoreleased holder that owns `delegate` (may be null).
    static MvGameDelegateExt* create(GameDelegateBase* delegate);
    // Deletes the callback it holds.
    ~MvGameDelegateExt() override;

    // Replaces (and deletes) the callback; null detaches.
    void setDelegate(GameDelegateBase* delegate);
    GameDelegateBase* getDelegate() const { return m_delegate; }
    // Calls the callback with `arg`; false when none is held.
    bool invoke(void* arg);

private:
    MvGameDelegateExt() = default;
    GameDelegateBase* m_delegate = nullptr;
};
