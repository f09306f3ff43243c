// The surface the application draws into (a window or an offscreen buffer). The view tells the director
// its frame size with Director::setFrameSize; the director retains the view it is given.
#pragma once

#include "engine/base/Ref.h"

namespace engine {

class View : public Ref {
public:
    // Closes the surface; called once when the director's main loop ends.
    virtual void end() = 0;
    // False while nobody can see the surface (a minimised or hidden window): frames then run their
    // updates and draw nothing.
    virtual bool isShown() const { return true; }
};

}  // namespace engine
