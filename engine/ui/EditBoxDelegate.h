// What an edit box tells its owner while the player edits it.
#pragma once

#include <string>

namespace engine {

class EditBox;

class EditBoxDelegate {
public:
    virtual ~EditBoxDelegate() = default;
    // The box took the keyboard focus.
    virtual void editBoxEditingDidBegin(EditBox* box) { (void)box; }
    // The player changed the text (typing or deleting); `text` is the new text.
    virtual void editBoxTextChanged(EditBox* box, const std::string& text)
    {
        (void)box;
        (void)text;
    }
    // The box lost the focus (return key, a tap elsewhere, another box, closeKeyboard).
    virtual void editBoxEditingDidEnd(EditBox* box) { (void)box; }
    // The return key ended the editing; called after editBoxEditingDidEnd.
    virtual void editBoxReturn(EditBox* box) = 0;
};

}  // namespace engine
