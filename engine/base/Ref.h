// Reference counting for engine objects: a new object holds one reference; the last release deletes it.
#pragma once

#include <new>
#include <utility>

namespace engine {

class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    // Adds one reference.
    void retain();
    // Drops one reference; deletes the object when none is left.
    void release();
    // Hands one reference to the autorelease pool, which releases it when it is drained (once per frame).
    Ref* autorelease();
    unsigned getReferenceCount() const { return m_referenceCount; }

protected:
    Ref() = default;

private:
    unsigned m_referenceCount = 1;
};

// The shape of every `create` factory: constructs T, runs init(args...), autoreleases and returns it;
// deletes it and returns null when init fails.
template <class T, class... Args> T* createAutoreleased(Args&&... args)
{
    T* object = new (std::nothrow) T();
    if (object && object->init(std::forward<Args>(args)...)) {
        object->autorelease();
        return object;
    }
    delete object;
    return nullptr;
}

}  // namespace engine
