// The lobby's button table: rows with a screen open it on top of the dialog layer; others log.
#include "dialog/LobbyScreenTable.h"

#include "tests/Classes/dialog/DialogTestFixture.h"

#include "dialog/share/DialogShare.h"
#include "support/LogCapture.h"

#include <vector>

namespace {

class LobbyScreenTableTest : public DialogTest {};

TEST_F(LobbyScreenTableTest, RowsWithoutAScreenKeepTheLogLine)
{
    // A row still waiting for its screen (while one is left), and a tag without a row.
    std::vector<int> tags = {123456};
    for (int tag : {BTN_PROFILE, BTN_MAIL, BTN_MODEL_CHOSE})
        if (LobbyScreenTable::find(tag) && !LobbyScreenTable::find(tag)->open) {
            tags.push_back(tag);
            break;
        }
    testsupport::LogCapture log;
    for (int tag : tags) {
        EXPECT_FALSE(LobbyScreenTable::open(tag));
        EXPECT_EQ(log.count("lobby: the screen of button " + std::to_string(tag) + " is not part of this build"), 1);
    }
    EXPECT_EQ(dialogLayer()->getChildrenCount(), 0u);
    // The strip's gold and stone "+" do nothing, without a line.
    EXPECT_TRUE(LobbyScreenTable::open(BTN_GOLD_PLUS));
    EXPECT_EQ(log.count("is not part of this build"), static_cast<int>(tags.size()));
}

TEST_F(LobbyScreenTableTest, ScreensOpenOnTopOfTheDialogLayer)
{
    ASSERT_TRUE(GameFlowLinks::openLobbyScreen(BTN_SHARE));
    ASSERT_TRUE(LobbyScreenTable::open(BTN_SHARE));
    ASSERT_EQ(dialogLayer()->getChildrenCount(), 2u);
    engine::Node* first = dialogLayer()->getChildren()[0];
    engine::Node* second = dialogLayer()->getChildren()[1];
    EXPECT_NE(dynamic_cast<DialogShare*>(first), nullptr);
    EXPECT_LT(first->getLocalZOrder(), second->getLocalZOrder());
}

}  // namespace
