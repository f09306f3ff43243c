// Reading of the spawn-shape block.
#include "particle/SpawnShapeValue.h"

#include "particle/ParticleBufferReader.h"

#include <string>

// Turns the words of a spawn-shape block into enums, reading strictly in file order. An inactive
// block ends after the base flags and leaves the earlier settings unchanged.
void SpawnShapeValue::load(ParticleBufferReader* reader)
{
    ParticleValue::load(reader);
    if (!active) return;
    const std::string word = reader->readString();
    if (word == "point") {
        shape = SpawnShape::point;
    } else if (word == "line") {
        shape = SpawnShape::line;
    } else if (word == "square") {
        shape = SpawnShape::square;
    } else if (word == "ellipse") {
        shape = SpawnShape::ellipse;
        // Only an ellipse has these two lines; reading them for another shape would swallow lines
        // of the next block.
        edges = reader->readBool();
        const std::string sideWord = reader->readString();
        if (sideWord == "top") {
            side = SpawnEllipseSide::top;
        } else if (sideWord == "bottom") {
            side = SpawnEllipseSide::bottom;
        } else {
            side = SpawnEllipseSide::both;
        }
    } else {
        shape = SpawnShape::point;
    }
}
