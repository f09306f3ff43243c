/*
 * Implements a text field as a node with an optional background and a label. A tap released on the
 * box opens the keyboard, which attaches the box to TextInput; typed text then comes in through
 * insertText and deleteBackward, which filter it, change m_text, refresh the label and tell the
 * delegate. Editing ends by return, an outside touch, leaving the scene or losing the focus to
 * another client. m_editing guards all these paths, so input outside an editing session is ignored
 * and each end is reported once.
 */
#include "engine/ui/EditBox.h"

#include "engine/base/Director.h"
#include "engine/base/RefPtr.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/input/Touch.h"
#include "engine/render/Label.h"
#include "engine/ui/EditBoxDelegate.h"
#include "engine/ui/TextInput.h"

namespace engine {
namespace {

// Space between the box's left edge and its text.
constexpr float kTextInset = 8.0f;
// Ahead of every scene-graph listener (and of the usual fixed ones), so that no menu or modal layer
// swallows the touch before the edit box has let go of the focus.
constexpr int kOutsideTouchPriority = -1000000;

// Length of the UTF-8 sequence that starts with `lead`, 0 for a byte that can't start one.
size_t sequenceLength(unsigned char lead)
{
    // 0x80 to 0xBF only continue a character, 0xC0 and 0xC1 could only start overlong forms, and
    // bytes above 0xF4 would pass the last Unicode code point.
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

// Splits text into whole characters; malformed bytes are dropped.
template <class Fn> void forEachCharacter(const std::string& text, Fn fn)
{
    size_t i = 0;
    while (i < text.size()) {
        size_t n = sequenceLength(static_cast<unsigned char>(text[i]));
        // Checked before the bytes are read, so a sequence cut off by the end of the text is
        // dropped.
        bool ok = n > 0 && i + n <= text.size();
        for (size_t k = 1; ok && k < n; ++k) ok = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
        if (!ok) {
            // Skips one byte, not the whole claimed length, so a good character right after a
            // broken one survives: E2 41 still yields "A".
            ++i;
            continue;
        }
        // The callback returns false to stop the walk early.
        if (!fn(text.substr(i, n))) return;
        i += n;
    }
}

size_t characterCount(const std::string& text)
{
    size_t count = 0;
    forEachCharacter(text, [&](const std::string&) { return ++count, true; });
    return count;
}

// The first `limit` characters (all of them when limit <= 0).
std::string firstCharacters(const std::string& text, int limit)
{
    std::string out;
    size_t left = limit > 0 ? static_cast<size_t>(limit) : SIZE_MAX;
    forEachCharacter(text, [&](const std::string& c) {
        if (left == 0) return false;
        out += c;
        --left;
        return true;
    });
    return out;
}

}  // namespace

EditBox* EditBox::create(const Size& size, Node* background)
{
    // A failed allocation gives null here instead of throwing, hence the test of box below.
    auto* box = new (std::nothrow) EditBox();
    if (box && box->initWithSizeAndBackground(size, background)) {
        box->autorelease();
        return box;
    }
    delete box;
    return nullptr;
}

bool EditBox::initWithSizeAndBackground(const Size& size, Node* background)
{
    if (!Node::init()) return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    if (background) {
        if (background->getParent()) background->removeFromParentAndCleanup(false);
        background->setIgnoreAnchorPointForPosition(false);
        // With this anchor and a zero position the background covers the box exactly from its
        // lower left corner.
        background->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
        background->setPosition(Vec2::ZERO);
        addChild(background, -1);
        m_background = background;
    }
    // Comes after m_background is set, so that the override stretches the background too.
    setContentSize(size);

    auto* listener = EventListenerTouchOneByOne::create();
    if (!listener) return false;
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    listener->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    // The listener's lambdas capture this, so it is registered against this node.
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    m_touchListener = listener;
    updateDisplay();
    return true;
}

EditBox::~EditBox()
{
    // The outside listener captures this too and has a fixed priority, not tied to the node, so it
    // must be removed by hand.
    watchOutsideTouches(false);
    TextInput::getInstance()->detach(this);
}

void EditBox::watchOutsideTouches(bool watch)
{
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    if (!watch) {
        // Repeated calls do nothing, so every path that ends editing may call this.
        if (!m_outsideListener) return;
        if (dispatcher) dispatcher->removeEventListener(m_outsideListener);
        // Balances the retain below, even when the dispatcher is already gone.
        m_outsideListener->release();
        m_outsideListener = nullptr;
        return;
    }
    if (m_outsideListener || !dispatcher) return;
    m_outsideListener = EventListenerTouchOneByOne::create();
    if (!m_outsideListener) return;
    // The box keeps its own reference, so the pointer is still valid when it comes to remove the
    // listener.
    m_outsideListener->retain();
    // Never claims the touch: it goes on to the button it was meant for.
    m_outsideListener->onTouchBegan = [this](Touch* touch, Event*) {
        if (m_editing && touch && !containsWorldPoint(touch->getLocation())) closeKeyboard();
        return false;
    };
    dispatcher->addEventListenerWithFixedPriority(m_outsideListener, kOutsideTouchPriority);
}

void EditBox::setContentSize(const Size& size)
{
    Node::setContentSize(size);
    if (m_background) m_background->setContentSize(size);
    // The label's height in the box depends on the size, so it is placed again.
    updateDisplay();
}

void EditBox::setText(const std::string& text)
{
    // Malformed UTF-8 is dropped here as well, even without a limit. The delegate isn't told; only
    // typed changes reach it.
    m_text = firstCharacters(text, m_maxLength);
    updateDisplay();
}

void EditBox::setPlaceHolder(const std::string& text)
{
    m_placeholder = text;
    updateDisplay();
}

std::string EditBox::getDisplayText() const
{
    // Comes before the password test, so the placeholder is never masked.
    if (m_text.empty()) return m_placeholder;
    if (m_inputFlag != InputFlag::Password) return m_text;
    std::string masked;
    // Counts characters, not bytes: a two-byte "é" shows one mask.
    for (size_t i = characterCount(m_text); i > 0; --i) masked += PASSWORD_MASK;
    return masked;
}

void EditBox::setFontName(const std::string& name)
{
    m_fontName = name;
    updateDisplay();
}

void EditBox::setFontSize(float size)
{
    m_fontSize = size;
    updateDisplay();
}

void EditBox::setFontColor(const Color3B& color)
{
    m_fontColor = color;
    updateDisplay();
}

void EditBox::setPlaceholderFontColor(const Color3B& color)
{
    m_placeholderColor = color;
    updateDisplay();
}

void EditBox::setInputFlag(InputFlag flag)
{
    m_inputFlag = flag;
    updateDisplay();
}

void EditBox::setMaxLength(int length)
{
    m_maxLength = length;
    // setText makes the cut with the new limit. Raising the limit later doesn't bring the lost
    // text back.
    if (length > 0 && characterCount(m_text) > static_cast<size_t>(length)) setText(m_text);
}

void EditBox::updateDisplay()
{
    const Size& size = getContentSize();
    // Made on first use; if that fails, the next refresh tries again.
    if (!m_label) {
        m_label = Label::createWithTTF("", m_fontName, m_fontSize);
        if (!m_label) return;
        m_label->setAnchorPoint(Vec2::ANCHOR_MIDDLE_LEFT);
        addChild(m_label, 1);
    }
    m_label->setFontFile(m_fontName);
    m_label->setFontSize(m_fontSize);
    m_label->setString(getDisplayText());
    m_label->setTextColor(Color4B(m_text.empty() ? m_placeholderColor : m_fontColor, 255));
    // The label's anchor is the middle of its left edge, so in a box 40 high its centre sits at
    // 20.
    m_label->setPosition(kTextInset, size.height / 2);
}

void EditBox::openKeyboard()
{
    if (m_editing) return;
    // Holds a reference, so the box outlives a delegate that removes it during the call.
    RefPtr<EditBox> keep(this);
    m_editing = true;
    watchOutsideTouches(true);
    TextInput::getInstance()->attach(this);
    if (m_delegate) m_delegate->editBoxEditingDidBegin(this);
}

void EditBox::closeKeyboard()
{
    endEditing(false);
}

void EditBox::endEditing(bool byReturn)
{
    if (!m_editing) return;
    RefPtr<EditBox> keep(this);
    // Cleared before anything else is called, so a delegate that calls closeKeyboard again returns
    // at once.
    m_editing = false;
    watchOutsideTouches(false);
    TextInput::getInstance()->detach(this);
    if (m_delegate) m_delegate->editBoxEditingDidEnd(this);
    // m_delegate is read again because the call above may have cleared it.
    if (byReturn && m_delegate) m_delegate->editBoxReturn(this);
}

// Filters the input character by character and appends what passes to the end of the text. Refused
// characters use up no room: in a Numeric box with limit 4 holding "12", typing "a345" skips the
// "a", takes "34" and stops, which leaves "1234".
void EditBox::insertText(const std::string& utf8)
{
    if (!m_editing) return;
    std::string accepted;
    size_t room = m_maxLength > 0 ? static_cast<size_t>(m_maxLength) : SIZE_MAX;
    size_t count = characterCount(m_text);
    forEachCharacter(utf8, [&](const std::string& c) {
        if (count >= room) return false;
        unsigned char first = static_cast<unsigned char>(c[0]);
        bool allowed = true;
        if (m_inputMode == InputMode::Numeric) {
            // The size test keeps out digits of other scripts, which take several bytes.
            allowed = c.size() == 1 && first >= '0' && first <= '9';
        } else if (c.size() == 1 && (first < 0x20 || first == 0x7F)) {
            // Control characters never go in; a newline only in a multi-line box.
            allowed = first == '\n' && m_inputMode == InputMode::Any;
        }
        if (allowed) {
            accepted += c;
            ++count;
        }
        return true;
    });
    // When nothing passed the filter, the delegate hears of no change.
    if (accepted.empty()) return;
    m_text += accepted;
    updateDisplay();
    RefPtr<EditBox> keep(this);
    if (m_delegate) m_delegate->editBoxTextChanged(this, m_text);
}

void EditBox::deleteBackward()
{
    if (!m_editing || m_text.empty()) return;
    // Steps back over continuation bytes to the start of the last character. In "a€" (61 E2 82 AC)
    // end goes from 3 to 1, and the erase leaves "a".
    size_t end = m_text.size() - 1;
    while (end > 0 && (static_cast<unsigned char>(m_text[end]) & 0xC0) == 0x80) --end;
    m_text.erase(end);
    updateDisplay();
    RefPtr<EditBox> keep(this);
    if (m_delegate) m_delegate->editBoxTextChanged(this, m_text);
}

void EditBox::returnPressed()
{
    // Ends the editing in every input mode; a newline can only come in through insertText.
    endEditing(true);
}

void EditBox::focusLost()
{
    // TextInput already moved the focus: end without detaching the new owner.
    if (!m_editing) return;
    RefPtr<EditBox> keep(this);
    m_editing = false;
    watchOutsideTouches(false);
    // Losing the focus isn't a return, so editBoxReturn isn't sent.
    if (m_delegate) m_delegate->editBoxEditingDidEnd(this);
}

void EditBox::onExit()
{
    // Done before the node leaves the scene, so a box that goes away while editing gives up the
    // focus and still reports the end.
    closeKeyboard();
    Node::onExit();
}

bool EditBox::isVisibleOnScreen() const
{
    // A hidden ancestor hides the box as well, so the whole chain of parents is checked.
    for (const Node* n = this; n; n = n->getParent()) {
        if (!n->isVisible()) return false;
    }
    return true;
}

bool EditBox::containsWorldPoint(const Vec2& worldPoint) const
{
    // In the box's own space its rectangle starts at (0, 0), whatever its position or anchor.
    Vec2 local = convertToNodeSpace(worldPoint);
    const Size& size = getContentSize();
    return Rect(0, 0, size.width, size.height).containsPoint(local);
}

bool EditBox::onTouchBegan(Touch* touch, Event*)
{
    if (!touch || !isVisibleOnScreen()) return false;
    // Claiming the touch is what brings its end to onTouchEnded.
    if (containsWorldPoint(touch->getLocation())) return true;
    // A tap elsewhere puts the keyboard away, as on a phone; the touch goes on to others.
    if (m_editing) closeKeyboard();
    return false;
}

void EditBox::onTouchEnded(Touch* touch, Event*)
{
    // Tested again at release, so a finger that slides off the box before lifting doesn't open the
    // keyboard.
    if (touch && containsWorldPoint(touch->getLocation())) openKeyboard();
}

}  // namespace engine
