/*
 * Builds each kind of listener as an autoreleased object, so whoever wants to keep one must retain
 * it; registration with the dispatcher does so.
 */
#include "engine/input/EventListener.h"

namespace engine {

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create()
{
    return createAutoreleased<EventListenerTouchOneByOne>();
}

EventListenerTouchAllAtOnce* EventListenerTouchAllAtOnce::create()
{
    return createAutoreleased<EventListenerTouchAllAtOnce>();
}

EventListenerKeyboard* EventListenerKeyboard::create()
{
    return createAutoreleased<EventListenerKeyboard>();
}

}  // namespace engine
