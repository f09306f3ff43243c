// An owning handle that retains the object it holds and releases it when reset or destroyed.
#pragma once

#include <utility>

namespace engine {

template <class T> class RefPtr {
public:
    RefPtr() = default;
    RefPtr(T* object) : m_object(object)  // NOLINT: implicit by design, like a raw pointer
    {
        if (m_object) m_object->retain();
    }
    RefPtr(const RefPtr& other) : RefPtr(other.m_object) {}
    RefPtr(RefPtr&& other) noexcept : m_object(std::exchange(other.m_object, nullptr)) {}
    ~RefPtr() { reset(); }

    RefPtr& operator=(const RefPtr& other)
    {
        reset(other.m_object);
        return *this;
    }
    RefPtr& operator=(RefPtr&& other) noexcept
    {
        if (this != &other) {
            T* old = std::exchange(m_object, std::exchange(other.m_object, nullptr));
            if (old) old->release();
        }
        return *this;
    }

    // Retains the new object before releasing the old one, so resetting to the same object is safe.
    void reset(T* object = nullptr)
    {
        if (object) object->retain();
        T* old = std::exchange(m_object, object);
        if (old) old->release();
    }

    T* get() const { return m_object; }
    T* operator->() const { return m_object; }
    T& operator*() const { return *m_object; }
    explicit operator bool() const { return m_object != nullptr; }

private:
    T* m_object = nullptr;
};

}  // namespace engine
