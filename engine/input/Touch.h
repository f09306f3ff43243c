// One finger on the screen: a stable id from its beginning to its end, and its locations in design
// points (origin bottom left).
#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

class Touch : public Ref {
public:
    Touch(int id, const Vec2& location) : m_id(id), m_location(location), m_previous(location), m_start(location) {}

    int getId() const { return m_id; }
    const Vec2& getLocation() const { return m_location; }
    const Vec2& getPreviousLocation() const { return m_previous; }
    const Vec2& getStartLocation() const { return m_start; }
    // Movement since the previous location.
    Vec2 getDelta() const { return m_location - m_previous; }

    // Records a new location; the current one becomes the previous.
    void moveTo(const Vec2& location)
    {
        m_previous = m_location;
        m_location = location;
    }

private:
    int m_id;
    Vec2 m_location;
    Vec2 m_previous;
    Vec2 m_start;
};

}  // namespace engine
