// The invitation box (its growth with the text, accepting and refusing, the lobby's in-place update
// for a further invitation) and the small pop-up over a world-chat name.
#include "dialog/team/DialogInvite.h"

#include "tests/Classes/Widget/MainLayerScene.h"
#include "tests/Classes/dialog/DialogTestFixture.h"
#include "tests/Classes/dialog/team/TeamSeed.h"

#include "Widget/DialogWaiting.h"
#include "Widget/WidgetRichText.h"
#include "dialog/friends/DialogNewAddFriend.h"
#include "dialog/team/DialogPopInvite.h"
#include "engine/ui/MenuItem.h"

#include <fstream>

namespace {

// Each test gets texts of the form "text <id>", so a toast can be checked by its id, independent
// of the real wording.
class DialogInviteTest : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        writeNumberedTexts();
    }
    std::vector<std::string> toasts() const { return widgettest::toastTextsOn(lobby); }
};

// The inner panel is the text height plus 50 but at least 246, and the box adds 204 to that. A
// text of 196 still fits the minimum (196 + 50 = 246), and 197 is the first to grow it: 247 and
// 451.
TEST(DialogInviteSizes, TheBoxGrowsForALongText)
{
    struct Case {
        float text, inner, box;
    };
    const Case cases[] = {{40, 246, 450}, {196, 246, 450}, {197, 247, 451}, {300, 350, 554}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_FLOAT_EQ(DialogInvite::innerHeightFor(c.text), c.inner);
        EXPECT_FLOAT_EQ(DialogInvite::boxHeightFor(c.text), c.box);
    }
}

TEST_F(DialogInviteTest, LayoutFollowsTheTextHeight)
{
    // One tip is short and one has eight lines, to lay the box out with different text heights.
    for (const char* tip : {"A short one", "Line\nLine\nLine\nLine\nLine\nLine\nLine\nLine"}) {
        SCOPED_TRACE(tip);
        DialogInvite* box = DialogInvite::create(20002, 77, tip);
        ASSERT_NE(box, nullptr);
        GameComm::addDialogSceneToMainLayer(box);
        // Expected sizes come from the height the text really got, so the check does not depend on
        // the font's metrics.
        const float textH = box->getTipText()->getContentSize().height;
        EXPECT_FLOAT_EQ(box->getInnerPanel()->getContentSize().height, DialogInvite::innerHeightFor(textH));
        EXPECT_FLOAT_EQ(box->getBox()->getContentSize().height, DialogInvite::boxHeightFor(textH));
        // The text sits in the middle of the inner panel.
        const engine::Vec2 at = box->getTipText()->getPosition();
        const engine::Size inner = box->getInnerPanel()->getContentSize();
        // The text's position is its lower left corner, so half its size is added to get the
        // centre that is compared with the panel's.
        EXPECT_FLOAT_EQ(at.y + textH / 2, inner.height / 2);
        EXPECT_FLOAT_EQ(at.x + box->getTipText()->getContentSize().width / 2, inner.width / 2);
        box->removeFromParent();
        settle();
    }
}

TEST_F(DialogInviteTest, AcceptAndRefuse)
{
    DialogInvite* box = DialogInvite::create(20002, 77, "Come");
    GameComm::addDialogSceneToMainLayer(box);
    box->onClickCancel(nullptr);
    EXPECT_EQ(dialogLayer()->getChildrenCount(), 0u);
    // Reading the sounds also clears them, so each of the three parts sees only its own.
    EXPECT_EQ(takeSounds(), std::vector<int>{SOUND_CANCEL});
    settle();

    box = DialogInvite::create(20002, 77, "Come");
    GameComm::addDialogSceneToMainLayer(box);
    box->onClickSure(nullptr);
    EXPECT_EQ(dialogLayer()->getChildrenCount(), 0u);
    EXPECT_EQ(takeSounds(), std::vector<int>{SOUND_OK});
    EXPECT_TRUE(GameComm::isExistWaitDialog()) << "waiting for the room";
    // Accepting leaves the overlay up until the room arrives. No reply comes in this test, so it
    // is taken down by hand before the next box.
    DialogWaiting::hide();
    settle();

    box = DialogInvite::create(20002, 77, "Come");
    GameComm::addDialogSceneToMainLayer(box);
    backKey();
    EXPECT_EQ(dialogLayer()->getChildrenCount(), 0u);
    EXPECT_TRUE(takeSounds().empty()) << "the back key closes without a sound";
}

TEST_F(DialogInviteTest, PopUpOverANameClosesOnAnOutsideTapAndKnowsFriends)
{
    // 20002 is seeded as a friend and 30003, used further down, is not; that decides which way the
    // add-friend press goes.
    teamseed::friends({{20002, 2, true, "Rival"}});
    DialogPopInvite* popUp = DialogPopInvite::create(20002, "Rival");
    ASSERT_NE(popUp, nullptr);
    EXPECT_EQ(popUp->getContentSize(), engine::Size(DialogPopInvite::PANEL_WIDTH, DialogPopInvite::PANEL_HEIGHT));
    EXPECT_EQ(popUp->getUserName(), "Rival");
    popUp->setPosition(300, 300);
    GameComm::addDialogSceneToMainLayer(popUp);
    popUp->onClickAddFriend(nullptr);
    EXPECT_EQ(toasts(), std::vector<std::string>{"text 376"}) << "already a friend";
    // Refusing a known friend only shows the toast; the pop-up stays open for the taps that
    // follow.
    EXPECT_EQ(popUp->getParent(), dialogLayer());
    // The pop-up was placed at 300, 300, so this point falls on its panel and the later one at
    // 100, 100 falls outside.
    tap(350, 350);
    EXPECT_EQ(popUp->getParent(), dialogLayer()) << "a tap inside keeps it";
    tap(100, 100);
    EXPECT_EQ(dialogLayer()->getChildrenCount(), 0u);
    settle();

    popUp = DialogPopInvite::create(30003, "Calm Owl");
    GameComm::addDialogSceneToMainLayer(popUp);
    popUp->onClickAddFriend(nullptr);
    // A stranger goes on to the add-friend confirmation, which takes the pop-up's place.
    ASSERT_EQ(dialogLayer()->getChildrenCount(), 1u);
    // With just one dialog left in the layer, finding the confirmation there also proves that the
    // pop-up is gone.
    auto* confirmation = dynamic_cast<DialogNewAddFriend*>(dialogLayer()->getChildren()[0]);
    ASSERT_NE(confirmation, nullptr);
    EXPECT_EQ(confirmation->getUserId(), 30003);
}

}  // namespace
