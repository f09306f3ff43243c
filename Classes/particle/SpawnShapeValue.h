// Where particles are born: a point, a line, a rectangle or an ellipse (inside or on its outline).
#pragma once

#include "particle/ParticleValue.h"

enum class SpawnShape { point = 0, line = 1, square = 2, ellipse = 3 };
enum class SpawnEllipseSide { both = 0, top = 1, bottom = 2 };

class SpawnShapeValue : public ParticleValue {
public:
    SpawnShape getShape() const { return shape; }
    void setShape(SpawnShape s) { shape = s; }
    bool isEdges() const { return edges; }
    void setEdges(bool v) { edges = v; }
    SpawnEllipseSide getSide() const { return side; }
    void setSide(SpawnEllipseSide s) { side = s; }
    void copy(const SpawnShapeValue& other) { *this = other; }

    // The shape word; for an ellipse also the `edges` line and the side word. Unknown words keep the
    // point shape and both sides.
    void load(ParticleBufferReader* reader);

private:
    SpawnShape shape = SpawnShape::point;
    bool edges = false;
    SpawnEllipseSide side = SpawnEllipseSide::both;
};
