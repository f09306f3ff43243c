// Tab strips: the layout along the strip and the one selected tab.
#include "dialog/TabStrip.h"

#include "tests/Classes/dialog/DialogTestFixture.h"

#include "engine/ui/MenuItemSprite.h"

namespace {

// Builds a strip of two tabs and records each index its callback reports, so that both the number
// and the order of the notifications can be compared.
class TabStripTest : public DialogTest {};

TEST_F(TabStripTest, SelectingAnotherTabCallsBackOnceAndTheSelectedTabIsQuiet)
{
    std::vector<int> selected;
    TabStrip* strip = TabStrip::create(TabStrip::Orientation::Horizontal,
                                       {{"tab_a.png", "tab_a_on.png", "A"}, {"tab_b.png", "tab_b_on.png", "B"}}, 10,
                                       [&selected](int index) { selected.push_back(index); });
    ASSERT_NE(strip, nullptr);
    strip->select(0);
    EXPECT_TRUE(selected.empty()) << "select without notify";
    EXPECT_EQ(strip->getSelected(), 0);
    // The first activation reports 1, the second finds tab 1 already selected and reports nothing,
    // and going back to tab 0 reports 0, which gives {1, 0}.
    strip->getTab(1)->activate();
    strip->getTab(1)->activate();
    strip->getTab(0)->activate();
    EXPECT_EQ(selected, (std::vector<int>{1, 0}));
    strip->select(7);  // out of range: nothing
    EXPECT_EQ(strip->getSelected(), 0);
    EXPECT_EQ(strip->getTab(7), nullptr);
}

}  // namespace
