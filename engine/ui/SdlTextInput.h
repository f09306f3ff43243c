// Desktop text entry for edit boxes: SDL's text events feed the TextInput focus. The SDL window
// installs it once and offers it each event first.
#pragma once

union SDL_Event;

namespace engine {

class SdlTextInput {
public:
    // Starts SDL's text events while an edit box has the focus and stops them when none has.
    static void install();
    // Typed text, delete and return while an edit box has the focus: handled here (true), so the
    // window doesn't also treat backspace as the back key. Anything else: false.
    static bool handleEvent(const SDL_Event& event);
};

}  // namespace engine
