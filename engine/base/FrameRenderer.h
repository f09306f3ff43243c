// What the director draws each frame through. The renderer implements it and registers itself with
// Director::setFrameRenderer; without one, frames run their updates and draw nothing.
#pragma once

namespace engine {

class Scene;

class FrameRenderer {
public:
    virtual ~FrameRenderer() = default;
    // Starts a frame (clears, sets the viewport from the director's frame size and design resolution).
    virtual void beginFrame() = 0;
    // Draws `scene` (the running scene; never null), normally through scene->visit().
    virtual void renderScene(Scene* scene) = 0;
    // Ends the frame (flushes and presents).
    virtual void endFrame() = 0;
};

}  // namespace engine
