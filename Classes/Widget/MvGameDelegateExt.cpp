/*
 * Ties the life of a plain delegate to a reference-counted holder, which owns it and deletes it
 * when it is replaced or the holder is destroyed.
 */
#include "Widget/MvGameDelegateExt.h"

#include "core/GameDelegateBase.h"

MvGameDelegateExt* MvGameDelegateExt::create(GameDelegateBase* delegate)
{
    MvGameDelegateExt* holder = new MvGameDelegateExt();
    holder->m_delegate = delegate;
    holder->autorelease();
    return holder;
}

MvGameDelegateExt::~MvGameDelegateExt()
{
    delete m_delegate;
}

void MvGameDelegateExt::setDelegate(GameDelegateBase* delegate)
{
    // Setting the held delegate again must not delete it.
    if (delegate == m_delegate) return;
    delete m_delegate;
    m_delegate = delegate;
}

bool MvGameDelegateExt::invoke(void* arg)
{
    return m_delegate ? m_delegate->Invoke(arg) : false;
}
