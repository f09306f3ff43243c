// The lobby screens' shared close sequence and take-backs.
#include "dialog/DialogBase.h"

#include "app/GameFlowLinks.h"
#include "core/GameDelegateBase.h"
#include "dialog/SheetRefs.h"

// Gives screens one way out: close() tells the opener and detaches the screen, and the destructor
// undoes what was registered through onDestroy().
DialogBase::~DialogBase()
{
    for (auto it = m_takeBacks.rbegin(); it != m_takeBacks.rend(); ++it) (*it)();
    delete m_closeCallback;
    GameFlowLinks::dropCallbacksOf(this);
}

void DialogBase::setCloseCallback(GameDelegateBase* callback)
{
    // Setting the same callback again must not delete it, or the member would point to freed
    // memory.
    if (callback == m_closeCallback) return;
    delete m_closeCallback;
    m_closeCallback = callback;
}

void DialogBase::close(int soundId)
{
    if (m_closing) return;
    // Set before the callback runs, since the opener may call close() again from inside it.
    m_closing = true;
    if (soundId >= 0) GameFlowLinks::playEffect(soundId);
    // The opener's callback may drop the last other reference to this screen.
    retain();
    if (m_closeCallback) m_closeCallback->Invoke(nullptr);
    removeFromParentAndCleanup(true);
    m_closing = false;
    release();
}

void DialogBase::onDestroy(std::function<void()> takeBack)
{
    m_takeBacks.push_back(std::move(takeBack));
}

void DialogBase::useSheet(const std::string& base, bool removeTexture)
{
    SheetRefs::acquire(base);
    // The lambda copies base, because the caller's string may be gone when the destructor runs.
    onDestroy([base, removeTexture] { SheetRefs::release(base, removeTexture); });
}
