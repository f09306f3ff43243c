/*
 * Actions that do their whole work in a single update and ignore the progress value passed to it.
 * Those that touch the node do nothing without a target, while the plain call-back runs either
 * way. Showing and hiding reverse into each other, and call-backs reverse into a new action with a
 * copy of the same function.
 */
#include "engine/actions/ActionInstants.h"

#include "engine/nodes/Node.h"

namespace engine {

Show* Show::create()
{
    return createAutoreleased<Show>();
}

void Show::update(float)
{
    if (m_target) m_target->setVisible(true);
}

// The reverse hides the node even if it was already visible before this action ran.
ActionInstant* Show::reverse() const
{
    return Hide::create();
}

Hide* Hide::create()
{
    return createAutoreleased<Hide>();
}

void Hide::update(float)
{
    if (m_target) m_target->setVisible(false);
}

ActionInstant* Hide::reverse() const
{
    return Show::create();
}

Place* Place::create(const Vec2& position)
{
    return createAutoreleased<Place>(position);
}

bool Place::init(const Vec2& position)
{
    m_position = position;
    return true;
}

void Place::update(float)
{
    if (m_target) m_target->setPosition(m_position);
}

RemoveSelf* RemoveSelf::create(bool cleanup)
{
    return createAutoreleased<RemoveSelf>(cleanup);
}

bool RemoveSelf::init(bool cleanup)
{
    m_cleanup = cleanup;
    return true;
}

void RemoveSelf::update(float)
{
    // Kept as the last statement, since the removal can stop and release this action.
    if (m_target) m_target->removeFromParentAndCleanup(m_cleanup);
}

CallFunc* CallFunc::create(std::function<void()> callback)
{
    return createAutoreleased<CallFunc>(std::move(callback));
}

bool CallFunc::init(std::function<void()> callback)
{
    m_callback = std::move(callback);
    return true;
}

void CallFunc::update(float)
{
    // A copy: the call may stop and release this action.
    if (auto callback = m_callback) callback();
}

ActionInstant* CallFunc::reverse() const
{
    return CallFunc::create(m_callback);
}

CallFuncN* CallFuncN::create(std::function<void(Node*)> callback)
{
    return createAutoreleased<CallFuncN>(std::move(callback));
}

bool CallFuncN::init(std::function<void(Node*)> callback)
{
    m_callback = std::move(callback);
    return true;
}

void CallFuncN::update(float)
{
    if (!m_target) return;
    // Copied for the same reason as in CallFunc; an empty function is skipped.
    if (auto callback = m_callback) callback(m_target);
}

ActionInstant* CallFuncN::reverse() const
{
    return CallFuncN::create(m_callback);
}

}  // namespace engine
