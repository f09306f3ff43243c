/*
 * Works out the next frame of the fog circle and grades how visible a fighter is, without keeping
 * any state of its own. A positive step grows the radius, a negative one shrinks it, and at zero
 * the radius settles.
 */
#include "fight/FightFogMath.h"

namespace FightFogMath {

State advance(State s, bool night, float dayRadius, float viewRadius, bool* clearTexture)
{
    if (clearTexture) *clearTexture = false;
    if (s.step >= 1) {
        if (s.radius < dayRadius) {
            s.radius += static_cast<float>(s.step);
        } else {
            s.step = 0;
            if (!night && clearTexture) *clearTexture = true;
        }
    } else if (s.step <= -1) {
        if (s.radius > viewRadius) s.radius += static_cast<float>(s.step);
        // Landing exactly on the view also ends the closing, so that the circle follows the view again.
        if (s.radius <= viewRadius) {
            // Undoes the overshoot: from 203 with step -4 the radius reaches 199 and snaps back to
            // a view of 200.
            s.radius = viewRadius;
            s.step = 0;
        }
    } else if (night) {
        s.radius = viewRadius;
    } else if (s.radius < dayRadius) {
        s.radius = dayRadius;
    }
    return s;
}

int ownLevel(bool inBush, bool hiding)
{
    return inBush || hiding ? LEVEL_HALF : LEVEL_OPAQUE;
}

int memberLevel(bool inBush, bool meInBush, bool teammate, bool hiding)
{
    if (hiding) return teammate ? LEVEL_HALF : LEVEL_HIDDEN;
    if (!inBush) return LEVEL_OPAQUE;
    return meInBush || teammate ? LEVEL_HALF : LEVEL_HIDDEN;
}

}  // namespace FightFogMath
