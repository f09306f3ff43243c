// Moves: by a vector and to a point. Both add up with other changes of the node's position made
// meanwhile (by code or by other actions), so moves can be combined.
#pragma once

#include "engine/actions/Action.h"
#include "engine/base/Geometry.h"

namespace engine {

class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& delta);
    bool init(float duration, const Vec2& delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    MoveBy* reverse() const override;

protected:
    Vec2 m_delta;
    Vec2 m_start;
    Vec2 m_previous;
};

class MoveTo : public MoveBy {
public:
    static MoveTo* create(float duration, const Vec2& position);
    bool init(float duration, const Vec2& position);
    void startWithTarget(Node* target) override;
    MoveBy* reverse() const override;

private:
    Vec2 m_end;
};

}  // namespace engine
