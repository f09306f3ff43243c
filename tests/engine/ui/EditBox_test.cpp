/*
 * Drives an edit box the way a player would, with touches sent through the event dispatcher and
 * typing sent through the shared text input. A tap gives the box the focus, the text input passes
 * typed text to whichever box has it, and the box filters and cuts the text before telling its
 * delegate. The fixture's recorder keeps those reports in one list, so the tests can check their
 * order as well as their content. Typing has no effect until a box has been tapped or its keyboard
 * opened.
 */
#include "engine/ui/EditBox.h"

#include <gtest/gtest.h>

#include "engine/EngineTestFixture.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/input/Touch.h"
#include "engine/render/Label.h"
#include "engine/ui/EditBoxDelegate.h"
#include "engine/ui/TextInput.h"

namespace {

using engine::EditBox;
using engine::EventTouch;
using engine::Size;
using engine::TextInput;
using engine::Vec2;

// Turns each report into a string in a single list, so one comparison covers the kind, the order
// and the text of the events.
class Recorder : public engine::EditBoxDelegate {
public:
    void editBoxEditingDidBegin(EditBox*) override { events.push_back("began"); }
    void editBoxTextChanged(EditBox*, const std::string& text) override { events.push_back("changed:" + text); }
    void editBoxEditingDidEnd(EditBox*) override { events.push_back("ended"); }
    void editBoxReturn(EditBox*) override { events.push_back("return"); }
    std::vector<std::string> events;
};

class EditBoxTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        scene = runScene();
        box = EditBox::create(Size(380, 60), engine::Node::create());
        box->setPosition(480, 320);  // centred: x 290..670, y 290..350
        box->setDelegate(&recorder);
        scene->addChild(box);
        // One frame of zero length runs before the test body, so that the first tap meets a scene
        // that has already been stepped.
        director()->step(0);
    }
    void TearDown() override
    {
        // Detached before the stage is taken down, so that a box still being edited at that point
        // reports nothing more to the recorder.
        if (box) box->setDelegate(nullptr);
        EngineTest::TearDown();
    }
    void tap(float x, float y)
    {
        // Both events carry the same touch id and position, which makes a complete tap without
        // movement.
        auto* input = director()->getEventDispatcher();
        input->handleTouch(EventTouch::EventCode::Began, 1, Vec2(x, y));
        input->handleTouch(EventTouch::EventCode::Ended, 1, Vec2(x, y));
    }

    engine::Scene* scene = nullptr;
    EditBox* box = nullptr;
    Recorder recorder;
};

TEST_F(EditBoxTest, PasswordTextIsMaskedPerCharacter)
{
    box->setPlaceHolder("password");
    box->setPlaceholderFontColor(engine::Color3B(1, 2, 3));
    box->setFontColor(engine::Color3B(13, 113, 160));
    // With no text set, the placeholder is shown, in its own colour.
    EXPECT_EQ(box->getDisplayText(), "password");
    ASSERT_TRUE(box->getLabel());
    EXPECT_EQ(box->getLabel()->getString(), "password");
    EXPECT_EQ(box->getLabel()->getTextColor(), engine::Color4B(1, 2, 3, 255));
    box->setInputFlag(EditBox::InputFlag::Password);
    // The text has 9 bytes but 5 characters, and the mask shows one star per character.
    box->setText("abc\xe5\xaf\x86\xe7\xa0\x81");  // 3 ASCII letters and 2 CJK characters
    EXPECT_EQ(box->getDisplayText(), "*****");
    EXPECT_EQ(box->getLabel()->getString(), "*****");
    EXPECT_EQ(box->getLabel()->getTextColor(), engine::Color4B(13, 113, 160, 255));
    // Masking affects the display alone; the stored text stays readable.
    EXPECT_EQ(box->getText(), "abc\xe5\xaf\x86\xe7\xa0\x81");
    box->setInputFlag(EditBox::InputFlag::Normal);
    EXPECT_EQ(box->getDisplayText(), box->getText());
}

TEST_F(EditBoxTest, NeverHoldsMoreThanItsMaximumLength)
{
    box->setMaxLength(6);
    struct Case {
        const char* set;
        const char* held;
    };
    // The limit counts characters, not bytes: the third text is cut from 7 characters of 3 bytes
    // to 6, from 21 bytes to 18. The last literal is split because "\xfe" followed directly by
    // "cd" would be read as one long hex escape.
    const Case cases[] = {
        {"123456", "123456"},
        {"1234567", "123456"},
        {"\xe4\xb8\x80\xe4\xba\x8c\xe4\xb8\x89\xe5\x9b\x9b\xe4\xba\x94\xe5\x85\xad\xe4\xb8\x83",  // 7 CJK
         "\xe4\xb8\x80\xe4\xba\x8c\xe4\xb8\x89\xe5\x9b\x9b\xe4\xba\x94\xe5\x85\xad"},
        {"ab\xff\xfe"
         "cd",
         "abcd"},  // malformed bytes are dropped, not counted
    };
    for (const Case& c : cases) {
        box->setText(c.set);
        EXPECT_EQ(box->getText(), c.held) << c.set;
    }

    box->setText("12345");
    // The focus taken here lasts to the end of the test, and the later insertions depend on it.
    tap(480, 320);
    TextInput::getInstance()->insertText("67");  // only one more fits
    EXPECT_EQ(box->getText(), "123456");
    TextInput::getInstance()->insertText("8");
    EXPECT_EQ(box->getText(), "123456");

    box->setMaxLength(3);  // lowering the limit cuts the text
    EXPECT_EQ(box->getText(), "123");
    // Zero means no limit: the 3 characters left and the 7 typed make 10.
    box->setMaxLength(0);
    TextInput::getInstance()->insertText("4567890");
    EXPECT_EQ(box->getText(), "1234567890");
}

TEST_F(EditBoxTest, TapTypeDeleteAndReturnTellTheDelegateInOrder)
{
    EXPECT_FALSE(TextInput::getInstance()->insertText("ignored"));  // nothing has the focus
    tap(480, 320);
    EXPECT_TRUE(box->isEditing());
    EXPECT_EQ(TextInput::getInstance()->getFocused(), box);
    TextInput::getInstance()->insertText("h\xc3\xa9");
    // Removing a single byte would leave half of the accented letter behind.
    TextInput::getInstance()->deleteBackward();  // removes the whole two-byte character
    TextInput::getInstance()->pressReturn();
    EXPECT_FALSE(box->isEditing());
    EXPECT_FALSE(TextInput::getInstance()->isActive());
    // Return closes the editing first, so "ended" comes before "return".
    EXPECT_EQ(recorder.events,
              (std::vector<std::string>{"began", "changed:h\xc3\xa9", "changed:h", "ended", "return"}));
}

TEST_F(EditBoxTest, InputModesFilterWhatCanBeTyped)
{
    struct Case {
        EditBox::InputMode mode;
        const char* typed;
        const char* held;
    };
    // The numeric mode keeps digits only, and the single-line mode drops the newline and the tab.
    // The unrestricted mode keeps the newline but still drops the control character.
    const Case cases[] = {
        {EditBox::InputMode::Numeric, "12a3-4 5", "12345"},
        {EditBox::InputMode::SingleLine, "one\ntwo\tthree", "onetwothree"},
        {EditBox::InputMode::Any, "one\ntwo\x01", "one\ntwo"},
    };
    for (const Case& c : cases) {
        box->setText("");
        box->setInputMode(c.mode);
        // Takes the focus without a tap.
        box->openKeyboard();
        TextInput::getInstance()->insertText(c.typed);
        EXPECT_EQ(box->getText(), c.held) << c.typed;
        // Ends the editing, so that the next case begins without the focus.
        box->closeKeyboard();
    }
}

TEST_F(EditBoxTest, FocusMovesAwayOnATapElsewhereOrToAnotherBox)
{
    tap(480, 320);
    tap(100, 100);  // outside
    EXPECT_FALSE(box->isEditing());

    // Created without a background, and without a delegate, so its own begin and end do not appear
    // in the recorder.
    EditBox* other = EditBox::create(Size(100, 40), nullptr);
    other->setPosition(100, 500);
    scene->addChild(other);
    tap(480, 320);
    tap(100, 500);
    EXPECT_FALSE(box->isEditing());
    EXPECT_TRUE(other->isEditing());
    EXPECT_EQ(TextInput::getInstance()->getFocused(), other);
    // Both pairs belong to the first box: one ended by the tap on empty space, the other by the
    // tap on the second box.
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"began", "ended", "began", "ended"}));

    other->removeFromParent();  // leaving the stage gives the focus up
    EXPECT_FALSE(TextInput::getInstance()->isActive());
}

TEST_F(EditBoxTest, AHiddenBoxDoesNotOpen)
{
    box->setVisible(false);
    // The tap lands in the middle of the box, so visibility is the sole reason for it to stay
    // closed.
    tap(480, 320);
    EXPECT_FALSE(box->isEditing());
    EXPECT_TRUE(recorder.events.empty());
}

TEST_F(EditBoxTest, AButtonInFrontThatSwallowsTheTouchSeesTheEditingAlreadyEnded)
{
    // A node drawn over the box's row, as an OK button next to it, claiming every touch on itself.
    engine::Node* button = engine::Node::create();
    button->setContentSize(Size(100, 60));
    // A plain node's rectangle starts at its position, so this one covers x 700..800, y 290..350,
    // clear of the box's right edge at 670.
    button->setPosition(700, 290);
    scene->addChild(button, 5);
    auto* listener = engine::EventListenerTouchOneByOne::create();
    // A swallowed touch goes no further, so the box has to learn of a tap outside it before the
    // button claims it.
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [&](engine::Touch* touch, engine::Event*) {
        const Vec2 local = button->convertToNodeSpace(touch->getLocation());
        // Returning false leaves the touch to others, which lets the tap on the box through. A tap
        // at (750, 320) becomes (50, 30) here and is claimed.
        if (!engine::Rect(0, 0, 100, 60).containsPoint(local)) return false;
        // Records what the button sees at the moment of the press, which is the point of the test.
        recorder.events.push_back(box->isEditing() ? "pressed while editing" : "pressed");
        return true;
    };
    director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, button);
    director()->step(0);

    tap(480, 320);
    ASSERT_TRUE(box->isEditing());
    ASSERT_TRUE(TextInput::getInstance()->insertText("typed"));
    tap(750, 320);
    EXPECT_FALSE(box->isEditing());
    EXPECT_EQ(box->getText(), "typed");
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"began", "changed:typed", "ended", "pressed"}));

    // Once editing has ended, touches outside the box are no longer watched.
    tap(750, 320);
    EXPECT_EQ(recorder.events.back(), "pressed");
    // The second tap added one "pressed" to the four events before it and no further "ended".
    EXPECT_EQ(recorder.events.size(), 5u);
}

}  // namespace
