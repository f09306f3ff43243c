// A holder of one callback.
#include "core/GameDelegateSlot.h"

#include "core/GameDelegateBase.h"

GameDelegateSlot::~GameDelegateSlot()
{
    m_guard.retire(m_delegate);
}

void GameDelegateSlot::set(GameDelegateBase* delegate)
{
    if (delegate == m_delegate) return;
    GameDelegateBase* old = m_delegate;
    m_delegate = delegate;
    m_guard.retire(old);
}

GameDelegateBase* GameDelegateSlot::release()
{
    GameDelegateBase* held = m_delegate;
    m_delegate = nullptr;
    return held;
}

bool GameDelegateSlot::invoke(void* arg)
{
    GameDelegateBase* delegate = m_delegate;
    if (!delegate) return false;
    GameDelegateGuard::Scope scope(m_guard);
    // Nothing of this slot is touched after the call: it may have been cleared or destroyed.
    return delegate->Invoke(arg);
}
