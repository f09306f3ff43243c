// Reference-counted loading of a screen's own sprite sheet ("<base>.plist" / "<base>.png"): the first
// user loads its frames into the sprite-frame cache, the last one to let go removes them (and, when
// asked, the picture), so a sheet that two open screens use stays until the second one closes.
// A sheet that was already loaded when its first user came (the lobby's common sheets, kept for the
// run) is counted but never removed here.
//
// How a screen uses it: DialogBase::useSheet(base) in its initialiser (released with the screen), or
// a SheetUse member for anything that is not a dialog.
#pragma once

#include <string>

class SheetRefs {
public:
    // Loads the sheet's frames when nobody holds it yet; counts one more user.
    static void acquire(const std::string& base);
    // One user fewer; the last removes the frames, and the picture when `removeTexture`. A base that is
    // not held logs one line and changes nothing.
    static void release(const std::string& base, bool removeTexture = false);
    // Users holding `base` now.
    static int users(const std::string& base);
    // Forgets every count without touching the cache (a fresh engine, the next test).
    static void reset();
};

// Holds a sheet from construction to destruction.
class SheetUse {
public:
    explicit SheetUse(std::string base, bool removeTexture = false);
    ~SheetUse();
    SheetUse(const SheetUse&) = delete;
    SheetUse& operator=(const SheetUse&) = delete;

private:
    std::string m_base;
    bool m_removeTexture;
};
