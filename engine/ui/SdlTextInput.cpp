#include "engine/ui/SdlTextInput.h"

#include "engine/ui/TextInput.h"

#include <SDL.h>

namespace engine {

void SdlTextInput::install()
{
    SDL_StopTextInput();  // SDL starts text events with the video subsystem; none until a box has the focus
    TextInput::getInstance()->setKeyboardHandler([](bool open) {
        if (open) {
            SDL_StartTextInput();
        } else {
            SDL_StopTextInput();
        }
    });
}

bool SdlTextInput::handleEvent(const SDL_Event& event)
{
    TextInput* input = TextInput::getInstance();
    if (!input->isActive()) return false;
    switch (event.type) {
    case SDL_TEXTINPUT:
        input->insertText(event.text.text);
        return true;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        SDL_Keycode key = event.key.keysym.sym;
        bool down = event.type == SDL_KEYDOWN;
        if (key == SDLK_BACKSPACE) {
            if (down) input->deleteBackward();  // repeats while held, like a keyboard
            return true;
        }
        if (key == SDLK_RETURN || key == SDLK_KP_ENTER) {
            if (down && !event.key.repeat) input->pressReturn();
            return true;
        }
        return false;
    }
    default:
        return false;
    }
}

}  // namespace engine
