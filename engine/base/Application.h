// The application object: the engine calls it when launching finished and when the application goes
// to the background or comes back. Constructing one makes it the process's instance.
#pragma once

namespace engine {

struct GLContextAttributes {
    int redBits = 8;
    int greenBits = 8;
    int blueBits = 8;
    int alphaBits = 8;
    int depthBits = 24;
    int stencilBits = 8;
};

class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The most recently constructed live application, or null.
    static Application* getInstance();

    // Asked before the GL view exists, for the context it should create.
    virtual GLContextAttributes getGLContextAttributes() const { return GLContextAttributes(); }
    // Launching finished: build the first scene. False aborts the start.
    virtual bool applicationDidFinishLaunching() = 0;
    // The application went to the background.
    virtual void applicationDidEnterBackground() = 0;
    // The application is about to return to the foreground.
    virtual void applicationWillEnterForeground() = 0;
};

}  // namespace engine
