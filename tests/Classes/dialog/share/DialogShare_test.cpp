// The share picker: a target press closes it one second later, silently; the back key closes it.
#include "dialog/share/DialogShare.h"

#include "tests/Classes/dialog/DialogTestFixture.h"

#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"

namespace {

// Opens the share picker on the dialog layer and drives it by activating targets, by taps and by
// the back key. Time passes only through stepFrames(), so a test can look at the picker just
// before and just after its delay ends. Sounds and the log are recorded to show that closing stays
// silent and sends nothing.
class DialogShareTest : public DialogTest {
protected:
    DialogShare* open()
    {
        DialogShare* share = DialogShare::create();
        EXPECT_NE(share, nullptr);
        GameComm::addDialogSceneToMainLayer(share);
        return share;
    }
    // Relies on the menu being the panel's first child and on each target's tag being its index.
    static engine::MenuItem* target(DialogShare* share, int row)
    {
        auto* menu = static_cast<engine::Menu*>(share->getPanel()->getChildren()[0]);
        return static_cast<engine::MenuItem*>(menu->getChildByTag(row));
    }
};

TEST_F(DialogShareTest, TargetsStandThreeAboveOneBelow)
{
    DialogShare* share = open();
    // Columns are 200 apart and rows 250, so the fourth target returns to x 100 at y 170.
    const engine::Vec2 expected[] = {{100, 545 - 125}, {300, 545 - 125}, {500, 545 - 125}, {100, 545 - 250 - 125}};
    for (int i = 0; i < DialogShare::TARGET_COUNT; ++i) {
        ASSERT_NE(target(share, i), nullptr);
        EXPECT_EQ(target(share, i)->getPosition(), expected[i]) << i;
    }
    EXPECT_EQ(share->getPanel()->getContentSize(), engine::Size(600, 545));
}

TEST_F(DialogShareTest, PressClosesOneSecondLaterWithoutASoundOrRequest)
{
    testsupport::LogCapture log;
    DialogShare* share = open();
    target(share, 0)->activate();
    stepFrames(5, 0.1f);           // 0.5 s
    target(share, 2)->activate();  // a second press: the first delay still closes it
    // This makes 0.9 s since the first press. The two frames below reach 1.1 s, when a delay
    // restarted by the second press would still have 0.4 s to run.
    stepFrames(4, 0.1f);
    EXPECT_EQ(share->getParent(), dialogLayer());
    stepFrames(2, 0.1f);
    EXPECT_EQ(dialogLayer()->getChildrenCount(), 0u);
    stepFrames(10, 0.1f);
    EXPECT_TRUE(takeSounds().empty());
    EXPECT_EQ(log.count("send"), 0);
}

TEST_F(DialogShareTest, TapInsideThePanelKeepsItOutsideAndBackKeyClose)
{
    DialogShare* share = open();
    const engine::Vec2 centre(director()->getWinSize().width / 2, director()->getWinSize().height / 2);
    tap(centre.x, centre.y - 200);  // inside, on no button
    EXPECT_EQ(share->getParent(), dialogLayer());
    tap(20, 20);
    EXPECT_EQ(share->getParent(), nullptr);

    DialogShare* again = open();
    backKey();
    EXPECT_EQ(again->getParent(), nullptr);
    EXPECT_TRUE(takeSounds().empty());
}

}  // namespace
