// The mode pickers: which mode buttons show, where, which are locked, the marker and confirming.
#include "dialog/match/DialogModelChose.h"

#include "tests/Classes/Widget/MainLayerScene.h"
#include "tests/Classes/dialog/DialogTestFixture.h"
#include "tests/Classes/dialog/team/TeamSeed.h"

#include "Widget/DialogWaiting.h"
#include "data/GamePresenceManager.h"
#include "dialog/match/DialogChoseModel.h"
#include "dialog/match/ModePickerLayout.h"
#include "engine/render/Sprite.h"
#include "engine/ui/MenuItem.h"

#include <fstream>

namespace {

// Covers the two mode pickers, beginning with the bare placement rule and going on to the dialogs
// that use it. The layout test needs no scene: it passes open flags and sizes and compares
// corners. The dialog tests first seed a player level and the hall's modes through teamseed,
// because a picker decides at creation which buttons show or lock. They then choose and confirm by
// calling the handlers, and read the outcome from the toasts, the waiting block and
// GamePresenceManager's roomId.
TEST(ModePickerLayout, OpenButtonsFillTwoRows)
{
    const engine::Size s(200, 150);
    using B = ModePickerLayout::Button;
    struct Case {
        const char* what;
        std::vector<bool> open;
        std::vector<std::pair<float, float>> corners;  // (-1, -1): hidden
    };
    // The second row's corner depends on the button's height: 367 less 150 puts it at 217.
    const float second = 367 - 150;
    // Corners in a row lie 235 apart: 172, 407, 642. A closed button uses up no place, so with the
    // second closed the third moves to 407, the fourth to 642, and the fifth wraps to 172 in the
    // row below.
    const Case cases[] = {
        {"all open: three up, two down",
         {true, true, true, true, true},
         {{172, 377}, {407, 377}, {642, 377}, {172, second}, {407, second}}},
        {"the second closed: the fifth starts the second row",
         {true, false, true, true, true},
         {{172, 377}, {-1, -1}, {407, 377}, {642, 377}, {172, second}}},
        {"only the last open",
         {false, false, false, false, true},
         {{-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}, {172, 377}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<B> buttons;
        for (bool open : c.open) buttons.push_back({open, s});
        const auto places = ModePickerLayout::place(buttons);
        ASSERT_EQ(places.size(), c.corners.size());
        for (size_t i = 0; i < places.size(); ++i) {
            EXPECT_EQ(places[i].placed, c.corners[i].first >= 0) << i;
            // A hidden button's corner has no meaning, so it is compared only for placed ones.
            if (places[i].placed) {
                EXPECT_EQ(places[i].corner, engine::Vec2(c.corners[i].first, c.corners[i].second)) << i;
            }
        }
    }
}

class DialogModelChoseTest : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        writeNumberedTexts();
    }
    DialogModelChose* open()
    {
        DialogModelChose* picker = DialogModelChose::create();
        EXPECT_NE(picker, nullptr);
        GameComm::addDialogSceneToMainLayer(picker);
        return picker;
    }
    std::vector<std::string> toasts() const { return widgettest::toastTextsOn(lobby); }
};

TEST_F(DialogModelChoseTest, ClosedModesHideLockedOnesShowTheirLevel)
{
    teamseed::profile(5);
    // 91 open, 81 closed, 111 above the player's level, 101 open, 121 missing from the hall.
    teamseed::modes({{91, 1, 5, 1}, {81, 0, 3, 1}, {111, 1, 3, 8}, {101, 1, 3, 5}});
    DialogModelChose* picker = open();
    EXPECT_EQ(picker->getTag(), TAG_DIALOG_MODEL_CHOSE);
    struct Case {
        int mode;
        bool visible, enabled;
        int lockLabels;
    };
    // Closed and locked differ: a closed or missing mode is hidden, while a locked one stays
    // visible but can't be pressed. The button object exists in every case, which is why the null
    // check below holds for 121 too.
    const Case cases[] = {{91, true, true, 0},
                          {81, false, false, 0},
                          {111, true, false, 1},
                          {101, true, true, 0},
                          {121, false, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        engine::MenuItem* button = picker->getModeButton(c.mode);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->isVisible(), c.visible);
        EXPECT_EQ(button->isEnabled(), c.enabled);
        int labels = 0;
        for (engine::Node* child : button->getChildren())
            if (auto* label = dynamic_cast<engine::Label*>(child)) {
                // The required level followed by text 409, so 8 comes from mode 111's entry and
                // not from the player's level.
                EXPECT_EQ(label->getString(), "8text 409");
                ++labels;
            }
        EXPECT_EQ(labels, c.lockLabels);
    }
    // The open ones fill the first row in list order.
    const float x91 = picker->getModeButton(91)->getPositionX();
    // List order is not numeric order: 111 stands to the left of 101.
    EXPECT_LT(x91, picker->getModeButton(111)->getPositionX());
    EXPECT_LT(picker->getModeButton(111)->getPositionX(), picker->getModeButton(101)->getPositionX());
    EXPECT_EQ(picker->getModeButton(91)->getPositionY(), picker->getModeButton(101)->getPositionY());
    // 91 is chosen without any click, and the marker starts on it.
    EXPECT_EQ(picker->getChosenModeId(), 91);
    EXPECT_EQ(picker->getMarker()->getPosition(), picker->getModeButton(91)->getPosition());
}

TEST_F(DialogModelChoseTest, ChoosingMovesTheMarkerAndAClosedDefaultIsRefused)
{
    teamseed::profile(5);
    // Closes 91, the mode chosen by default, so confirming without a choice meets a closed mode.
    teamseed::modes({{91, 0, 5, 1}, {81, 1, 3, 1}});
    DialogModelChose* picker = open();
    EXPECT_FALSE(picker->getModeButton(91)->isVisible());
    // A value other than 0 tells the two outcomes apart: a refused confirmation leaves 5, an
    // accepted one sets it to 0.
    GamePresenceManager::getInstance()->roomId = 5;
    picker->onClickSure(nullptr);
    EXPECT_EQ(toasts(), std::vector<std::string>{"text 225"}) << "mode 91 is closed";
    EXPECT_EQ(GamePresenceManager::getInstance()->roomId, 5) << "nothing was asked";
    EXPECT_FALSE(GameComm::isExistWaitDialog());

    // The handler learns the mode from the button it is given, so the button itself is passed as
    // the sender.
    picker->onCLickModel(picker->getModeButton(81));
    EXPECT_EQ(picker->getChosenModeId(), 81);
    EXPECT_EQ(picker->getMarker()->getPosition(), picker->getModeButton(81)->getPosition());
    picker->onClickSure(nullptr);
    EXPECT_TRUE(GameComm::isExistWaitDialog()) << "waiting for the room";
    EXPECT_EQ(GamePresenceManager::getInstance()->roomId, 0);
    EXPECT_EQ(picker->getParent(), dialogLayer()) << "the lobby closes it when the room comes";
    // Three clicks, three sounds: the refused confirmation, the choice and the accepted
    // confirmation. A refusal is not silent.
    EXPECT_EQ(takeSounds(), (std::vector<int>{SOUND_BUY, SOUND_BUY, SOUND_BUY}));
    DialogWaiting::hide();
    backKey();
    EXPECT_EQ(dialogLayer()->getChildByTag(TAG_DIALOG_MODEL_CHOSE), nullptr);
}

TEST_F(DialogModelChoseTest, TwoButtonPickerClosesEitherWay)
{
    teamseed::profile(5);
    teamseed::modes({{81, 1, 3, 1}, {91, 0, 5, 1}});
    // The 3V3 button stands for mode 81, open here, and the 5V5 button for 91, closed. Both close
    // the picker, but only the open mode starts a wait.
    for (int mode : {81, 91}) {
        SCOPED_TRACE(mode);
        DialogChoseModel* picker = DialogChoseModel::create(engine::Vec2(400, 300));
        ASSERT_NE(picker, nullptr);
        GameComm::addDialogSceneToMainLayer(picker);
        if (mode == 81)
            picker->onClick3V3(nullptr);
        else
            picker->onClick5V5(nullptr);
        EXPECT_EQ(dialogLayer()->getChildrenCount(), 0u);
        EXPECT_EQ(GameComm::isExistWaitDialog(), mode == 81);
        // Clears the wait begun for 81; still standing, it would fail the next round, which
        // expects none.
        DialogWaiting::hide();
        settle();
    }
}

}  // namespace
