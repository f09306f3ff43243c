// A one-field text entry: a background stretched to the box's size, the text (or its
// placeholder, in its own colour) in a chosen font, size and colour, password masking, an
// input mode that filters
// what may be typed, a maximum length in characters, and a delegate told of every step.
// A tap on the box takes the keyboard focus (TextInput); typed text arrives through it. While
// editing, a touch that begins anywhere outside the box ends the editing before any other listener
// sees that touch, so a button pressed next to the box (OK, send) reads the finished text.
#pragma once

#include "engine/nodes/Node.h"
#include "engine/ui/TextInputClient.h"

#include <string>

namespace engine {

class EditBoxDelegate;
class Event;
class Label;
class EventListenerTouchOneByOne;
class Touch;

class EditBox : public Node, public TextInputClient {
public:
    enum class InputMode {
        Any,         // any text, several lines
        Numeric,     // the digits 0-9 only
        SingleLine,  // any text on one line
    };
    enum class InputFlag {
        Normal,
        Password,  // shown as one '*' per character
    };
    enum class ReturnType { Default, Done, Send, Search, Go };

    // What a masked character shows.
    static constexpr const char* PASSWORD_MASK = "*";

    EditBox() = default;
    // A box of `size` over `background` (may be null), which is stretched to the size: a
    // nine-slice sprite keeps its corners.
    static EditBox* create(const Size& size, Node* background);
    bool initWithSizeAndBackground(const Size& size, Node* background);
    ~EditBox() override;

    // The text, at most getMaxLength() characters: longer text is cut at the limit.
    void setText(const std::string& text);
    const std::string& getText() const { return m_text; }
    // Shown in the placeholder colour while the text is empty.
    void setPlaceHolder(const std::string& text);
    const std::string& getPlaceHolder() const { return m_placeholder; }
    // What the box shows now: the placeholder, the masked text, or the text.
    std::string getDisplayText() const;

    void setFontName(const std::string& name);
    const std::string& getFontName() const { return m_fontName; }
    void setFontSize(float size);
    float getFontSize() const { return m_fontSize; }
    void setFontColor(const Color3B& color);
    const Color3B& getFontColor() const { return m_fontColor; }
    void setPlaceholderFontColor(const Color3B& color);
    const Color3B& getPlaceholderFontColor() const { return m_placeholderColor; }

    void setInputMode(InputMode mode) { m_inputMode = mode; }
    InputMode getInputMode() const { return m_inputMode; }
    void setInputFlag(InputFlag flag);
    InputFlag getInputFlag() const { return m_inputFlag; }
    void setReturnType(ReturnType type) { m_returnType = type; }
    ReturnType getReturnType() const { return m_returnType; }
    // Characters (not bytes); 0 or less means no limit. A lower limit cuts the current text.
    void setMaxLength(int length);
    int getMaxLength() const { return m_maxLength; }

    // Not owned; the owner clears it before it goes.
    void setDelegate(EditBoxDelegate* delegate) { m_delegate = delegate; }
    EditBoxDelegate* getDelegate() const { return m_delegate; }

    // Takes the keyboard focus (editing began) / gives it up (editing ended).
    void openKeyboard();
    void closeKeyboard();
    bool isEditing() const { return m_editing; }

    Node* getBackground() const { return m_background; }
    // The label that shows getDisplayText(), left-aligned and vertically centred in the box.
    Label* getLabel() const { return m_label; }
    void setContentSize(const Size& size) override;

    // TextInputClient: typed input while the box has the focus.
    void insertText(const std::string& utf8) override;
    void deleteBackward() override;
    void returnPressed() override;
    void focusLost() override;

    void onExit() override;

protected:
    // Refreshes the shown label after a change of text or style.
    void updateDisplay();

private:
    bool onTouchBegan(Touch* touch, Event* event);
    void onTouchEnded(Touch* touch, Event* event);
    // The listener that sees every touch first while editing; added and removed with the focus.
    void watchOutsideTouches(bool watch);
    bool isVisibleOnScreen() const;
    bool containsWorldPoint(const Vec2& worldPoint) const;
    void endEditing(bool byReturn);

    std::string m_text;
    std::string m_placeholder;
    std::string m_fontName;
    float m_fontSize = 20.0f;
    Color3B m_fontColor = Color3B::WHITE;
    Color3B m_placeholderColor = Color3B::GRAY;
    InputMode m_inputMode = InputMode::Any;
    InputFlag m_inputFlag = InputFlag::Normal;
    ReturnType m_returnType = ReturnType::Default;
    int m_maxLength = 0;
    EditBoxDelegate* m_delegate = nullptr;
    bool m_editing = false;
    Node* m_background = nullptr;  // children, owned through the tree
    Label* m_label = nullptr;
    EventListenerTouchOneByOne* m_touchListener = nullptr;    // owned by the event dispatcher
    EventListenerTouchOneByOne* m_outsideListener = nullptr;  // retained while registered
};

}  // namespace engine
