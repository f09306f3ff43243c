/*
 * Counts references and destroys the object on the last release, so counted objects must come from
 * new.
 */
#include "engine/base/Ref.h"

#include "engine/Log.h"
#include "engine/base/AutoreleasePool.h"

namespace engine {

Ref::~Ref() = default;

void Ref::retain()
{
    ++m_referenceCount;
}

void Ref::release()
{
    if (m_referenceCount == 0) {
        log("Ref::release on an object without references");
        return;
    }
    if (--m_referenceCount == 0) delete this;
}

Ref* Ref::autorelease()
{
    // The pool takes over an existing reference, so none is added.
    AutoreleasePool::getInstance().add(this);
    return this;
}

}  // namespace engine
