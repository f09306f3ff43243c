/*
 * Passes typed text, deletes and returns to the one focused client, telling the input observer
 * first if there is one; without a focus, neither hears of it.
 */
#include "engine/ui/TextInput.h"

#include "engine/input/InputObserver.h"
#include "engine/ui/TextInputClient.h"

namespace engine {

TextInput* TextInput::getInstance()
{
    static TextInput instance;
    return &instance;
}

void TextInput::attach(TextInputClient* client)
{
    if (client == m_focused) return;
    TextInputClient* previous = m_focused;
    // Changed before focusLost runs, so a previous client that calls detach there no longer
    // matches and cannot close the keyboard under its successor.
    m_focused = client;
    if (previous) previous->focusLost();
    // A move between two clients calls no handler; attach(nullptr) closes the keyboard.
    if (m_keyboard && client && !previous) m_keyboard(true);
    if (m_keyboard && !client && previous) m_keyboard(false);
}

void TextInput::detach(TextInputClient* client)
{
    if (!client || client != m_focused) return;
    m_focused = nullptr;
    if (m_keyboard) m_keyboard(false);
}

bool TextInput::insertText(const std::string& utf8)
{
    if (!m_focused) return false;
    if (InputObserver* observer = InputObserver::get()) observer->onText(utf8);
    m_focused->insertText(utf8);
    return true;
}

bool TextInput::deleteBackward()
{
    if (!m_focused) return false;
    if (InputObserver* observer = InputObserver::get()) observer->onDeleteBackward();
    m_focused->deleteBackward();
    return true;
}

bool TextInput::pressReturn()
{
    if (!m_focused) return false;
    if (InputObserver* observer = InputObserver::get()) observer->onReturn();
    m_focused->returnPressed();
    // True even if returnPressed dropped the focus.
    return true;
}

}  // namespace engine
