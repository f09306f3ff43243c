// The label-over-edit-box field.
#include "dialog/MaskedEditField.h"

#include "engine/render/Label.h"
#include "engine/ui/EditBox.h"

#include "scene/SceneUtil.h"

// Keeps the entered text in m_text and shows it on a label, lending it to the edit box only during
// an edit. init() builds the box and the label and makes the field the box's delegate, so the
// begin and end callbacks arrive here. Setters change the stored state and let showLabel() choose
// between text and hint. They use the box and label directly, so init() must have succeeded first.
MaskedEditField* MaskedEditField::create(const engine::Size& size, engine::Node* background, const std::string& hint,
                                         float fontSize)
{
    return engine::createAutoreleased<MaskedEditField>(size, background, hint, fontSize);
}

bool MaskedEditField::init(const engine::Size& size, engine::Node* background, const std::string& hint, float fontSize)
{
    if (!engine::Node::init()) return false;
    setContentSize(size);
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    m_hint = hint;
    m_box = engine::EditBox::create(size, background);
    if (!m_box) return false;
    m_box->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    m_box->setPosition(size.width / 2, size.height / 2);
    m_box->setFontName(SceneUtil::FONT);
    m_box->setFontSize(fontSize);
    m_box->setInputMode(engine::EditBox::InputMode::SingleLine);
    m_box->setDelegate(this);
    addChild(m_box);
    m_label = SceneUtil::label(hint, fontSize);
    m_label->setPosition(size.width / 2, size.height / 2);
    addChild(m_label, 1);
    // Has to follow the creation of m_label, which showLabel() uses without a null check.
    showLabel();
    return true;
}

// Does not call m_onChanged, which reports finished edits only. Text set during an edit is
// overwritten when that edit ends.
void MaskedEditField::setText(const std::string& text)
{
    m_text = text;
    showLabel();
}

void MaskedEditField::setTextColor(const engine::Color4B& colour)
{
    m_textColour = colour;
    showLabel();
}

void MaskedEditField::setHintColor(const engine::Color4B& colour)
{
    m_hintColour = colour;
    showLabel();
}

void MaskedEditField::setMaxLength(int length)
{
    m_box->setMaxLength(length);
}

void MaskedEditField::showLabel()
{
    m_label->setString(m_text.empty() ? m_hint : m_text);
    m_label->setTextColor(m_text.empty() ? m_hintColour : m_textColour);
}

// m_text keeps its value while the user types, so getText() returns the text from before the edit
// until the edit ends.
void MaskedEditField::editBoxEditingDidBegin(engine::EditBox*)
{
    m_box->setText(m_text);
    m_label->setString("");
}

void MaskedEditField::editBoxEditingDidEnd(engine::EditBox*)
{
    // Read before the box is emptied below, or the entry would be lost.
    m_text = m_box->getText();
    showLabel();
    m_box->setText("");
    // The box may set its text once more as the keyboard goes; empty it again a frame later.
    scheduleOnce([this](float) { m_box->setText(""); }, 0, "masked_edit_empty");
    // Called last, when m_text and the label already agree. The callback gets a reference to
    // m_text itself, so a setText() inside it also changes the string it was handed.
    if (m_onChanged) m_onChanged(m_text);
}

void MaskedEditField::editBoxReturn(engine::EditBox*) {}
