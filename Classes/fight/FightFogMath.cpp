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

}  // namespace FightFogMath
