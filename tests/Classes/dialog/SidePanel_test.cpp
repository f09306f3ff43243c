// Side panels: the slide timing, taps outside, and buttons ignored while sliding when asked.
#include "dialog/SidePanel.h"

#include "tests/Classes/dialog/DialogTestFixture.h"

#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"

namespace {

// Drives a side panel with frames of 1/60 s and simulated taps, using a minimal panel that holds a
// single 100 by 100 button. The button counts presses in an integer owned by the test, which tells
// a swallowed tap from one that got through. Each test places the panel just beyond its edge
// before runEnterAction, since the slide covers the panel's width of 300 from there.
class Panel : public SidePanel {
public:
    static Panel* make(Edge edge, bool ignoreWhileSliding, int* presses)
    {
        auto* p = new Panel();
        p->initSidePanel(engine::Size(300, 750), edge, BackKey::Stop, ignoreWhileSliding);
        engine::Menu* menu = engine::Menu::create();
        menu->setPosition(0, 0);
        // The callback keeps the address of the counter, so the counter must outlive the panel.
        engine::MenuItem* item = engine::MenuItem::create([presses](engine::Ref*) { ++*presses; });
        item->setContentSize(engine::Size(100, 100));
        item->setPosition(150, 375);
        menu->addChild(item);
        p->addChild(menu);
        p->setButtonsMenu(menu);
        p->autorelease();
        return p;
    }
};

class SidePanelTest : public DialogTest {};

TEST_F(SidePanelTest, ButtonsAreIgnoredWhileSlidingOnlyWhenAsked)
{
    for (bool ignore : {true, false}) {
        SCOPED_TRACE(ignore);
        int presses = 0;
        Panel* panel = Panel::make(SidePanel::Edge::Right, ignore, &presses);
        panel->setPosition(1334, 0);
        dialogLayer()->addChild(panel);
        panel->runEnterAction();
        // 300 points at 1500 per second: 0.2 s. Half way the button is at x = 1334 - 150 + 150 = 1334 - 0.
        stepFrames(6, 1.0f / 60);
        ASSERT_EQ(panel->getSlide(), SidePanel::Slide::In);
        tapWorld(panel->convertToWorldSpace(engine::Vec2(150, 375)));
        EXPECT_EQ(presses, ignore ? 0 : 1);
        // With the six frames before, these make 14, past the 12 that 0.2 s takes. The panel then
        // rests at 1334 - 300 = 1034 and the button's middle at 1034 + 150 = 1184, where the next
        // tap lands.
        stepFrames(8, 1.0f / 60);
        EXPECT_EQ(panel->getSlide(), SidePanel::Slide::None);
        EXPECT_FLOAT_EQ(panel->getPositionX(), 1334 - 300);
        tap(1334 - 150, 375);
        EXPECT_EQ(presses, ignore ? 1 : 2);
        panel->removeFromParent();
        settle();
    }
}

TEST_F(SidePanelTest, TapOutsideSlidesOutOnceAndCloses)
{
    int presses = 0;
    Panel* panel = Panel::make(SidePanel::Edge::Left, true, &presses);
    panel->setPosition(-300, 0);
    dialogLayer()->addChild(panel);
    panel->runEnterAction();
    stepFrames(20, 1.0f / 60);
    EXPECT_FLOAT_EQ(panel->getPositionX(), 0);

    // The point is within the panel's width of 300 but well below the button at height 375, so the
    // press count stays 0 to the end.
    tap(100, 100);  // inside: stays
    EXPECT_EQ(panel->getSlide(), SidePanel::Slide::None);
    tap(900, 100);  // outside: slides out
    EXPECT_EQ(panel->getSlide(), SidePanel::Slide::Out);
    stepFrames(3, 1.0f / 60);
    const float x = panel->getPositionX();
    tap(900, 100);  // already sliding out: the slide goes on, not restarted
    stepFrames(1, 1.0f / 60);
    EXPECT_LT(panel->getPositionX(), x);
    EXPECT_EQ(panel->getParent(), dialogLayer());
    stepFrames(20, 1.0f / 60);
    EXPECT_EQ(dialogLayer()->getChildrenCount(), 0u) << "closed at the end of the slide";
    EXPECT_EQ(presses, 0);
}

}  // namespace
