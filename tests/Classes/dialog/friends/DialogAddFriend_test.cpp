// The add-friend pop-ups: the typed id's checks as the OK button reports them, the entry moving
// between the label and the edit box, and the back key.
#include "dialog/friends/DialogAddFriend.h"

#include "tests/Classes/dialog/friends/SocialTestFixture.h"

#include "dialog/MaskedEditField.h"
#include "dialog/friends/DialogNewAddFriend.h"
#include "engine/render/Label.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/TextInput.h"

namespace {

// Types ids into the add-friend pop-up through the engine's text input and presses OK by calling
// its handler, then judges the result by the toast and the sound. The entry is kept by the masked
// field and shown on its label; the edit box holds it only during editing. Whatever is typed must
// therefore be ended with return before the entry is read or OK is pressed. The confirmation
// pop-up is covered as well, since it treats the back key differently.
class DialogAddFriendTest : public SocialTest {
protected:
    DialogAddFriend* open()
    {
        DialogAddFriend* popup = DialogAddFriend::create();
        EXPECT_NE(popup, nullptr);
        GameComm::addDialogSceneToMainLayer(popup);
        return popup;
    }
    // Types `text` into the box as a person does: focus, keys, return.
    static void type(DialogAddFriend* popup, const std::string& text)
    {
        engine::EditBox* box = popup->getField()->getEditBox();
        // Opening the keyboard puts the previous entry back into the box, so it has to be deleted
        // first or the new text would be added to it.
        box->openKeyboard();
        while (!box->getText().empty()) engine::TextInput::getInstance()->deleteBackward();
        if (!text.empty()) engine::TextInput::getInstance()->insertText(text);
        engine::TextInput::getInstance()->pressReturn();
    }
};

TEST_F(DialogAddFriendTest, OkChecksTheIdBeforeAsking)
{
    DialogAddFriend* popup = open();
    struct Case {
        const char* typed;
        const char* toast;
    };
    // Only six digits that are not all zero get past the checks: five digits, seven digits, a
    // letter among the digits and 000000 all give text 73, while an empty entry gives the hint,
    // text 78. The valid id appears twice to show that asking again is answered in the same way.
    const Case cases[] = {
        {"", "text 78"},       {"12345", "text 73"},  {"1234567", "text 73"}, {"12a456", "text 73"},
        {"000000", "text 73"}, {"123456", "text 91"}, {"123456", "text 91"},
    };
    for (const Case& c : cases) {
        type(popup, c.typed);
        // Throws away sounds made while typing, so that the OK sound is the only one expected
        // after the click.
        takeSounds();
        popup->onClickSure(nullptr);
        EXPECT_EQ(takeSounds(), std::vector<int>{SOUND_OK}) << "sound 12 shares the OK file";
        ASSERT_FALSE(toasts().empty());
        // The newest toast is compared, as those of earlier cases may still be on the screen.
        EXPECT_EQ(toasts().back(), c.toast) << c.typed;
        EXPECT_EQ(popup->getParent(), dialogLayer()) << "stays open";
        settle();
    }
}

TEST_F(DialogAddFriendTest, EntryLivesOnTheLabelAndTenCharactersAtMost)
{
    DialogAddFriend* popup = open();
    MaskedEditField* field = popup->getField();
    EXPECT_EQ(field->getLabel()->getString(), "text 78");
    // Twelve characters are typed and the first ten are kept; the last two, "12", are dropped.
    type(popup, "123456789012");
    EXPECT_EQ(field->getText(), "1234567890");
    EXPECT_EQ(field->getEditBox()->getText(), "") << "the box never shows the entry";
    field->getEditBox()->openKeyboard();
    EXPECT_EQ(field->getEditBox()->getText(), "1234567890") << "the previous entry comes back for editing";
    // Return without any change must keep the entry, and also ends the editing that was opened
    // just above.
    engine::TextInput::getInstance()->pressReturn();
    type(popup, "");
    EXPECT_EQ(field->getLabel()->getString(), "text 78") << "cleared: the hint returns";
}

TEST_F(DialogAddFriendTest, BackKeyClosesTheIdPopUpButNotTheConfirmation)
{
    DialogAddFriend* popup = open();
    popup->retain();
    backKey();
    settle();
    EXPECT_EQ(popup->getParent(), nullptr);
    popup->release();

    DialogNewAddFriend* confirm = DialogNewAddFriend::create(100002, "Calm Owl");
    ASSERT_NE(confirm, nullptr);
    // Held so that its parent can still be read after OK has closed it. A null parent then means
    // closed, and the dialog layer as parent means that the back key was ignored.
    confirm->retain();
    GameComm::addDialogSceneToMainLayer(confirm);
    EXPECT_EQ(confirm->getQuestion()->getString(), "text 303 [Calm Owl] text 304");
    backKey();
    settle();
    EXPECT_EQ(confirm->getParent(), dialogLayer());
    takeSounds();
    confirm->onClickSure(nullptr);
    settle();
    EXPECT_EQ(takeSounds(), std::vector<int>{SOUND_OK});
    EXPECT_EQ(confirm->getParent(), nullptr);
    confirm->release();
}

}  // namespace
