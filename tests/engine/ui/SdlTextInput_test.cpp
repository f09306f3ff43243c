// SDL's keyboard events reach the focused edit box; without a focused box they stay ordinary keys.
#include "engine/ui/SdlTextInput.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstring>

#include "engine/EngineTestFixture.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/TextInput.h"

namespace {

// Zeroing the event and copying at most one byte less than the buffer holds keeps the text
// terminated; longer text is cut off.
SDL_Event textEvent(const char* text)
{
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = SDL_TEXTINPUT;
    std::strncpy(e.text.text, text, sizeof e.text.text - 1);
    return e;
}

SDL_Event keyEvent(SDL_Keycode key, bool down)
{
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = key;
    return e;
}

class SdlTextInputTest : public EngineTest {};

TEST_F(SdlTextInputTest, TextDeleteAndReturnGoToTheFocusedBoxOnly)
{
    engine::Scene* scene = runScene();
    auto* box = engine::EditBox::create(engine::Size(200, 40), nullptr);
    scene->addChild(box);

    EXPECT_FALSE(engine::SdlTextInput::handleEvent(keyEvent(SDLK_BACKSPACE, true)));  // the back key as usual
    EXPECT_FALSE(engine::SdlTextInput::handleEvent(textEvent("x")));

    box->openKeyboard();
    EXPECT_TRUE(engine::SdlTextInput::handleEvent(textEvent("n\xc3\xa4me")));
    EXPECT_TRUE(engine::SdlTextInput::handleEvent(keyEvent(SDLK_BACKSPACE, true)));
    // The release of a handled key is taken as well, but it must not delete a second character.
    EXPECT_TRUE(engine::SdlTextInput::handleEvent(keyEvent(SDLK_BACKSPACE, false)));
    EXPECT_FALSE(engine::SdlTextInput::handleEvent(keyEvent(SDLK_ESCAPE, true)));  // still the back key
    // The second letter takes two bytes, c3 a4, in UTF-8. Backspace took only the final e, leaving
    // three characters in four bytes.
    EXPECT_EQ(box->getText(), "n\xc3\xa4m");
    // Return ends the editing, so the box and the shared text input must both be idle afterwards.
    EXPECT_TRUE(engine::SdlTextInput::handleEvent(keyEvent(SDLK_RETURN, true)));
    EXPECT_FALSE(box->isEditing());
    EXPECT_FALSE(engine::TextInput::getInstance()->isActive());
}

}  // namespace
