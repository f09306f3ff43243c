// Records a person's input in the window as an input script (see InputScript.h): taps, drags,
// keys and typed text, each after a wait for the scene it was given in, the tag of the button a tap
// landed on, and the frames the person took. Each step is written at once, so a run that is killed
// keeps what was recorded.
#pragma once

#include "engine/input/InputObserver.h"

#include <cstdio>
#include <string>

class InputRecorder : public engine::InputObserver {
public:
    // Opens `path` for writing; isOpen() tells whether that worked. Becomes the input observer.
    explicit InputRecorder(const std::string& path);
    ~InputRecorder() override;
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    bool isOpen() const { return m_file != nullptr; }
    // Counts a frame; the desktop loop calls it once per frame.
    void frameDone() { ++m_frame; }

    void onTouch(engine::EventTouch::EventCode code, int id, float px, float py) override;
    void onKey(engine::KeyCode key, bool pressed) override;
    void onText(const std::string& utf8) override;
    void onDeleteBackward() override;
    void onReturn() override;

    // The tag of the innermost tagged, visible node under a frame point (menus' items, buttons), or
    // -1; scene and root-layer tags do not count.
    static int tagAt(float px, float py);

private:
    // Writes the waits that come before a step given now, then the step.
    void writeStep(const std::string& line, int tag = -1);

    FILE* m_file = nullptr;
    long m_frame = 0;
    long m_lastFrame = 0;
    int m_lastScene = -1;
    bool m_down = false;
    bool m_moved = false;
    int m_touchId = 0;
    float m_downX = 0, m_downY = 0;
    long m_downFrame = 0;
    int m_downTag = -1;
};
