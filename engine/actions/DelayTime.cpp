/*
 * Builds delays; reversing one yields a fresh delay of the same duration.
 */
#include "engine/actions/DelayTime.h"

namespace engine {

DelayTime* DelayTime::create(float duration)
{
    return createAutoreleased<DelayTime>(duration);
}

DelayTime* DelayTime::reverse() const
{
    return DelayTime::create(m_duration);
}

}  // namespace engine
