// Typed input shown on a label (the add-friend and name pop-ups): the entered text lives in a label
// over an edit box. When editing begins the label's text moves into the edit box; when it ends it
// moves back (or the hint returns) and the edit box is emptied at once and again on the next frame, so
// the edit box never shows the text itself once editing is over.
//
// How a screen uses it: MaskedEditField::create(size, background, hint, font size), place and add
// it; read getText() when the player confirms. setOnChanged() hears each finished edit.
#pragma once

#include "engine/base/Color.h"
#include "engine/nodes/Node.h"
#include "engine/ui/EditBoxDelegate.h"

#include <functional>
#include <string>

namespace engine {
class EditBox;
class Label;
}  // namespace engine

class MaskedEditField : public engine::Node, public engine::EditBoxDelegate {
public:
    using engine::Node::init;
    // `background` (may be null) is stretched to `size` by the edit box.
    static MaskedEditField* create(const engine::Size& size, engine::Node* background, const std::string& hint,
                                   float fontSize);
    bool init(const engine::Size& size, engine::Node* background, const std::string& hint, float fontSize);

    // The entered text ("" while the hint shows).
    const std::string& getText() const { return m_text; }
    // Shows `text` on the label (the hint when empty).
    void setText(const std::string& text);
    void setTextColor(const engine::Color4B& colour);
    void setHintColor(const engine::Color4B& colour);
    void setMaxLength(int length);
    void setOnChanged(std::function<void(const std::string&)> onChanged) { m_onChanged = std::move(onChanged); }

    engine::EditBox* getEditBox() const { return m_box; }
    engine::Label* getLabel() const { return m_label; }
    bool isShowingHint() const { return m_text.empty(); }

    void editBoxEditingDidBegin(engine::EditBox* box) override;
    void editBoxEditingDidEnd(engine::EditBox* box) override;
    void editBoxReturn(engine::EditBox* box) override;

private:
    void showLabel();

    engine::EditBox* m_box = nullptr;
    engine::Label* m_label = nullptr;
    std::string m_hint;
    std::string m_text;
    engine::Color4B m_textColour{255, 255, 255, 255};
    engine::Color4B m_hintColour{160, 160, 160, 255};
    std::function<void(const std::string&)> m_onChanged;
};
