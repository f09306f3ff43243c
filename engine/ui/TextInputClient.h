// Something that takes typed text while it has the keyboard focus (an edit box).
#pragma once

#include <string>

namespace engine {

class TextInputClient {
public:
    virtual ~TextInputClient() = default;
    // UTF-8 text the player typed (or a test injected).
    virtual void insertText(const std::string& utf8) = 0;
    // The delete key: removes the character before the end.
    virtual void deleteBackward() = 0;
    // The return key.
    virtual void returnPressed() = 0;
    // The focus moved elsewhere (another client, or the keyboard was closed).
    virtual void focusLost() = 0;
};

}  // namespace engine
