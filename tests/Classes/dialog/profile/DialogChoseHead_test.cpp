// The head choice: sprite ids found in file names, the grid's rows, locks, new-head dots and OK
// sending only a different head.
#include "dialog/profile/DialogChoseHead.h"

#include "tests/Classes/Widget/MainLayerScene.h"
#include "tests/Classes/dialog/DialogTestFixture.h"
#include "tests/Classes/dialog/mail/MailSeed.h"
#include "tests/Classes/dialog/profile/ProfileSeed.h"

#include "Widget/DialogWaiting.h"
#include "data/PlayerLocalDataManager.h"
#include "data/QuorGameObjHead.h"
#include "engine/render/Sprite.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/ScrollView.h"

namespace {

// Runs the head grid on a seeded profile and head table, calling the click handlers directly
// instead of tapping. Cell i shows head 1001 + i, so the cell indexes in the tests translate
// straight into head ids. A click on an owned cell moves the selection, and OK compares that
// selection with the profile's current head to decide whether a request goes out. Changes to the
// seed have to be made before open, which builds the cells.
class DialogChoseHeadTest : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        mailseed::texts(dir.path());
        profileseed::profile("Fox", 1002);
        // Nine heads, 1001 to 1009, of which cells 0, 1 and 5 are owned and the other six are
        // locked.
        profileseed::heads(9, {1001, 1002, 1006});
    }
    DialogChoseHead* open()
    {
        DialogChoseHead* heads = DialogChoseHead::create();
        EXPECT_NE(heads, nullptr);
        GameComm::addDialogSceneToMainLayer(heads);
        return heads;
    }
    // A waiting block that has a parent is taken as the sign that a request was sent, so no
    // connection has to be watched.
    static bool waitingShown() { return DialogWaiting::getInstance(nullptr, false)->getParent() != nullptr; }
};

TEST(GetSpriteIdFromString, FindsTheFirstSpriteIdWhoseTextOccurs)
{
    struct Case {
        const char* file;
        int id;
    };
    // The table pins both ends of the known range: 1001 and 1022 are found, 1000 and 1023 are not.
    // Ids are tried in rising order, so the position in the text does not matter: "x1010y1002"
    // gives 1002 although 1010 stands first.
    const Case cases[] = {
        {"head1001.png", 1001},
        {"head1022.png", 1022},
        {"role/1013_small.png", 1013},
        {"head1023.png", -1},
        {"head1000.png", -1},
        {"head.png", -1},
        {"", -1},
        {"h10051010.png", 1005},
        {"x1010y1002", 1002},  // the lower id is looked for first
    };
    for (const Case& c : cases) EXPECT_EQ(getSpriteIdFromString(c.file), c.id) << c.file;
    EXPECT_EQ(getSpriteIdFromString(nullptr), -1);
}

TEST_F(DialogChoseHeadTest, NineHeadsMakeThreeRowsShownFromTheFirst)
{
    DialogChoseHead* heads = open();
    ASSERT_EQ(heads->getCellCount(), 9);
    // Four columns of 135 fill the width of 540, so nine heads need three rows. Y grows upwards,
    // which puts the first row at ch - 59 and each further row 118 lower; cell 8 is row 2, column
    // 0.
    const float ch = 3 * DialogChoseHead::CELL_HEIGHT;
    EXPECT_EQ(heads->getContent()->getContentSize(), engine::Size(540, ch));
    // An offset of 236 - ch brings the content's top edge to y 236 in the view, so the first row
    // is in sight and not the last.
    EXPECT_EQ(heads->getScrollView()->getContentOffset().y, 236 - ch);
    EXPECT_EQ(heads->getCell(0)->getPosition(), engine::Vec2(67.5f, ch - 59));
    EXPECT_EQ(heads->getCell(3)->getPosition(), engine::Vec2(67.5f + 3 * 135, ch - 59));
    EXPECT_EQ(heads->getCell(8)->getPosition(), engine::Vec2(67.5f, ch - 59 - 2 * 118)) << "alone on the last row";
    // Owned heads carry their record, the others are locked; the current head is selected.
    EXPECT_NE(heads->getCell(0)->getUserData(), nullptr);
    EXPECT_EQ(heads->getCell(2)->getUserData(), nullptr);
    ASSERT_NE(heads->getSelectedHead(), nullptr);
    EXPECT_EQ(heads->getSelectedHead()->headid, 1002);
    EXPECT_TRUE(heads->getSelectionFrame()->isVisible());
    EXPECT_EQ(heads->getSelectionFrame()->getPosition(), heads->getCell(1)->getPosition());
}

TEST_F(DialogChoseHeadTest, WithoutTheCurrentHeadInTheGridNothingIsSelected)
{
    // Replaces the profile from SetUp before the grid is built; 4242 lies outside 1001 to 1009 and
    // matches no cell.
    profileseed::profile("Fox", 4242);
    DialogChoseHead* heads = open();
    EXPECT_FALSE(heads->getSelectionFrame()->isVisible());
    EXPECT_EQ(heads->getSelectedHead(), nullptr);
}

TEST_F(DialogChoseHeadTest, ALockedHeadOnlyToastsAndKeepsTheSelection)
{
    DialogChoseHead* heads = open();
    // Drops whatever opening the pop-up has played, so that the next call returns the sounds of
    // the click alone.
    takeSounds();
    // Cell 4 is head 1005, which is not owned. The selection stays on 1002, the head of the
    // profile.
    heads->onClickHead(heads->getCell(4));
    EXPECT_EQ(takeSounds(), std::vector<int>{SOUND_CLICK});
    EXPECT_EQ(widgettest::toastTextsOn(lobby), std::vector<std::string>{"text 137"});
    EXPECT_EQ(heads->getSelectedHead()->headid, 1002);
}

TEST_F(DialogChoseHeadTest, ANewHeadsDotGoesWithItsTouchAndSoDoesItsMark)
{
    PlayerLocalDataManager* marks = PlayerLocalDataManager::getInstance();
    // The mark is set before open, so cell 5, head 1006, is built with its dot. Cell 0 is owned as
    // well but unmarked, which shows that the dot follows the mark and not the ownership.
    marks->appendNewHead(1006);
    DialogChoseHead* heads = open();
    engine::MenuItem* cell = heads->getCell(5);
    ASSERT_NE(cell->getChildByTag(DialogChoseHead::TAG_NEW_DOT), nullptr);
    EXPECT_EQ(heads->getCell(0)->getChildByTag(DialogChoseHead::TAG_NEW_DOT), nullptr);
    heads->onClickHead(cell);
    EXPECT_EQ(cell->getChildByTag(DialogChoseHead::TAG_NEW_DOT), nullptr);
    EXPECT_FALSE(marks->hasNewHeadById(-1));
    EXPECT_EQ(heads->getSelectedHead()->headid, 1006);
    EXPECT_EQ(heads->getSelectionFrame()->getPosition(), cell->getPosition());
}

TEST_F(DialogChoseHeadTest, OkSendsOnlyADifferentHeadAndAlwaysCloses)
{
    struct Case {
        const char* name;
        int touched;  // cell index, -1 for none
        bool sends;
    };
    // The current head is 1002 in cell 1. Touching it again leaves nothing to change, while cell 0
    // is head 1001 and makes OK send.
    for (const Case& c : {Case{"untouched", -1, false}, Case{"the current head again", 1, false},
                          Case{"another owned head", 0, true}}) {
        SCOPED_TRACE(c.name);
        DialogChoseHead* heads = open();
        if (c.touched >= 0) heads->onClickHead(heads->getCell(c.touched));
        takeSounds();
        heads->onClickSure(nullptr);
        EXPECT_EQ(takeSounds(), std::vector<int>{SOUND_OK});
        EXPECT_EQ(waitingShown(), c.sends);
        settle();
        EXPECT_EQ(dialogLayer()->getChildrenCount(), 0u);
        // The waiting block outlives the pop-up, so it is hidden here; otherwise waitingShown
        // would still be true in a case that follows.
        DialogWaiting::hide();
    }
}

}  // namespace
