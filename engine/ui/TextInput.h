// The keyboard focus for text entry: at most one client (an edit box) receives typed text.
// The platform side (the SDL window's text events on the desktop) feeds text in through
// insertText / deleteBackward / pressReturn; tests call the same to type. Main thread only.
#pragma once

#include <functional>
#include <string>

namespace engine {

class TextInputClient;

class TextInput {
public:
    static TextInput* getInstance();

    // Gives the focus to `client` (the previous one gets focusLost) and opens the keyboard.
    void attach(TextInputClient* client);
    // Takes the focus from `client` if it has it and closes the keyboard. No focusLost call.
    void detach(TextInputClient* client);
    TextInputClient* getFocused() const { return m_focused; }
    bool isActive() const { return m_focused != nullptr; }

    // Typed input for the focused client. False (and nothing happens) without one, so the
    // platform can treat the key as an ordinary key instead.
    bool insertText(const std::string& utf8);
    bool deleteBackward();
    bool pressReturn();

    // The platform's keyboard: called with true when a client takes the focus, false when the
    // last one lets go (the SDL window starts and stops its text events here).
    void setKeyboardHandler(std::function<void(bool open)> handler) { m_keyboard = std::move(handler); }

private:
    TextInput() = default;

    TextInputClient* m_focused = nullptr;
    std::function<void(bool open)> m_keyboard;
};

}  // namespace engine
