// The pool of deferred releases. The director drains it once at the end of every frame.
#pragma once

#include <cstddef>
#include <vector>

namespace engine {

class Ref;

class AutoreleasePool {
public:
    static AutoreleasePool& getInstance();

    // Takes over one reference of `object`, released at the next drain.
    void add(Ref* object);
    // Releases every object handed over so far, including those handed over while draining.
    void drain();
    bool contains(const Ref* object) const;
    size_t size() const { return m_objects.size(); }

private:
    AutoreleasePool() = default;
    std::vector<Ref*> m_objects;
    std::vector<Ref*> m_draining;
};

}  // namespace engine
