// The desktop program's input scripts: a person's input recorded in the window (--record FILE) and
// played back, usually headless (--replay FILE). One step a line; '#' starts a comment:
//
//     wait frames 30          let 30 frames pass
//     wait scene 9100020      until the running scene carries this tag
//     wait tag 400003         until a visible node with this tag is on the running scene
//     tap 667 632             press and release at a window point (frame pixels, origin top left)
//     tap tag 400003          press and release on the centre of the node with this tag
//     drag 100 600 400 600 12 press at the first point, move to the second over 12 frames, release
//     key back                the back key (also: key menu, key <code>)
//     text hello world        typed text, for the edit box that has the focus
//     delete / return         the delete and return keys of an edit box
//
// Waits make a replay independent of how fast the servers answer: a recording writes the scene and
// the tapped button's tag before each tap, then the frames the person took to press.
#pragma once

#include <string>
#include <vector>

struct InputStep {
    enum class Kind { WaitFrames, WaitScene, WaitTag, Tap, TapTag, Drag, Key, Text, Delete, Return };
    Kind kind = Kind::WaitFrames;
    // Frames (waits, drag length), tag (scene, node) or key code.
    int number = 0;
    float x = 0, y = 0, toX = 0, toY = 0;
    std::string text;

    // The step as a line of a script (without the line break).
    std::string format() const;
};

// Parses a script; false with `error` ("line N: ...") at the first line it cannot read.
bool parseInputScript(const std::string& text, std::vector<InputStep>* steps, std::string* error);
// Reads and parses a script file.
bool loadInputScript(const std::string& path, std::vector<InputStep>* steps, std::string* error);
