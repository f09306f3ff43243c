// The name choice: the rolled name it opens with, the checks at OK in their order, and what the
// opener's callback receives.
#include "dialog/profile/DialogChoseName.h"

#include "tests/Classes/Widget/MainLayerScene.h"
#include "tests/Classes/dialog/DialogTestFixture.h"
#include "tests/Classes/dialog/mail/MailSeed.h"
#include "tests/Classes/dialog/profile/ProfileSeed.h"

#include "core/GameDelegate.h"
#include "dialog/MaskedEditField.h"
#include "engine/ui/EditBox.h"

#include <fstream>

namespace {

// The opener's side: the names its callback received.
struct Opener {
    // A null name is recorded as "(null)", because building a std::string from a null pointer is
    // undefined, and the record still shows that the callback ran.
    bool onName(const char* name)
    {
        names.push_back(name ? name : "(null)");
        return true;
    }
    std::vector<std::string> names;
};

// Supplies the two word tables, the rename card's article and an opener that records the names it
// is given. SetUp leaves the number of held cards to the tests, since OK checks it first.
class DialogChoseNameTest : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        mailseed::texts(dir.path());
        nameTables("0:Swift;1:Calm;", "0:Fox;1:Owl;2:Hare;");
        seedArticles({{DialogChoseName::ARTICLE_RENAME_CARD, "icon_gmk"}});
    }
    // Entries are written as "index:word;". Each stream is a temporary that closes at the end of
    // its statement, so both files are complete before the loaded strings are dropped and the next
    // lookup reads them. A stream does not create folders, so chs/str has to exist by then.
    void nameTables(const std::string& first, const std::string& second)
    {
        std::ofstream(dir.file("chs/str/name.txt")) << first;
        std::ofstream(dir.file("chs/str/name1.txt")) << second;
        CommStr::removeCommStr();
    }
    DialogChoseName* open()
    {
        // The delegate is bound to the address of opener, which is a member of the fixture so that
        // it outlives the pop-up and can be read after it has closed.
        DialogChoseName* names = DialogChoseName::create(MakeDelegate(&opener, &Opener::onName));
        EXPECT_NE(names, nullptr);
        GameComm::addDialogSceneToMainLayer(names);
        return names;
    }
    Opener opener;
};

TEST_F(DialogChoseNameTest, ItOpensWithARolledNameThatOkHandsOverAtOnce)
{
    // Without a card OK would stop at its first check and the name would not reach the opener.
    profileseed::renameCards(1);
    DialogChoseName* names = open();
    const std::string rolled = names->getName();
    const std::vector<std::string> firsts = {"Swift", "Calm"}, seconds = {"Fox", "Owl", "Hare"};
    bool fromTables = false;
    // The roll is random, so any of the 2 * 3 = 6 joined pairs is accepted, from "SwiftFox" to
    // "CalmHare".
    for (const auto& a : firsts)
        for (const auto& b : seconds) fromTables |= rolled == a + b;
    EXPECT_TRUE(fromTables) << rolled;
    EXPECT_EQ(names->getField()->getEditBox()->getText(), "") << "the edit box never shows the name";
    EXPECT_EQ(names->getField()->getEditBox()->getMaxLength(), 6);
    names->onClickSure(nullptr);
    EXPECT_EQ(opener.names, std::vector<std::string>{rolled});
    settle();
    EXPECT_EQ(dialogLayer()->getChildrenCount(), 0u);
}

TEST_F(DialogChoseNameTest, OkChecksTheCardThenTheNameThenItsSpaces)
{
    struct Case {
        const char* name;
        int cards;
        std::string typed;
        std::string toast;  // "" when the name is accepted
    };
    // The second case breaks two rules at once and gets the card's toast, which proves that the
    // card is checked before the name. A space is refused at the start, in the middle and at the
    // end alike.
    const Case cases[] = {
        {"no card, good name", 0, "Fox", "article 840002text 257"},
        {"no card, no name", 0, "", "article 840002text 257"},
        {"no name", 1, "", "text 46"},
        {"space between words", 1, "Red Fox", "text 403"},
        {"leading space", 1, " Fox", "text 403"},
        {"trailing space", 1, "Fox ", "text 403"},
        {"six characters", 1, "Foxfox", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        profileseed::renameCards(c.cards);
        opener.names.clear();
        DialogChoseName* names = open();
        // Overwrites the rolled name the pop-up opened with; without this the empty case would
        // hand over a valid name.
        names->getField()->setText(c.typed);
        takeSounds();
        names->onClickSure(nullptr);
        EXPECT_EQ(takeSounds(), std::vector<int>{SOUND_OK});
        if (c.toast.empty()) {
            EXPECT_EQ(opener.names, std::vector<std::string>{c.typed});
            EXPECT_TRUE(widgettest::toastTextsOn(lobby).empty());
        } else {
            EXPECT_TRUE(opener.names.empty());
            EXPECT_EQ(widgettest::toastTextsOn(lobby), std::vector<std::string>{c.toast});
            // A refusal leaves the pop-up open for another try, so the test has to remove it. An
            // accepted name closes it without help.
            names->removeFromParent();
        }
        settle();
        // Toasts stay on the lobby after the pop-up has gone, and one left over would be counted
        // in the next case.
        for (engine::Node* toast : widgettest::toastsOn(lobby)) toast->removeFromParent();
        EXPECT_EQ(dialogLayer()->getChildrenCount(), 0u);
    }
}

TEST_F(DialogChoseNameTest, TheDiceRollsAgainAndEmptyTablesGiveNoName)
{
    DialogChoseName* names = open();
    takeSounds();
    names->onClickRand(nullptr);
    EXPECT_EQ(takeSounds(), std::vector<int>{SOUND_CLICK});
    // A new roll may give the same name as before, so the check asks for a name and not for a
    // different one.
    EXPECT_FALSE(names->getName().empty());

    // One empty table is enough to give no name, even though the other still holds "Fox". The roll
    // also writes its result to the field, which then falls back to its hint.
    nameTables("", "0:Fox;");
    EXPECT_EQ(names->getRandNickname(), "");
    EXPECT_TRUE(names->getField()->isShowingHint());
}

TEST_F(DialogChoseNameTest, ThePopUpOwnsTheCallback)
{
    // The callback is deleted with the pop-up; nothing is called when it closes.
    DialogChoseName* names = open();
    names->onClickClose(nullptr);
    settle();
    EXPECT_TRUE(opener.names.empty());
}

}  // namespace
