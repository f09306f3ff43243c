// The tasks: the activity bar's fill, the chests, the task rows and where each go button leads.
#include "tests/Classes/dialog/DialogTestFixture.h"
#include "tests/Classes/dialog/task/TaskSeed.h"

#include "Widget/DialogWaiting.h"
#include "data/PlayerTaskManager.h"
#include "dialog/LobbyIds.h"
#include "dialog/LobbyScreenTable.h"
#include "dialog/share/DialogShare.h"
#include "dialog/task/DialogTask.h"
#include "dialog/task/TaskRoads.h"
#include "dialog/upstar/SceneDialogUpStar.h"
#include "engine/render/ProgressTimer.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/TableView.h"
#include "msg_task.pb.h"

#include <gtest/gtest.h>

namespace {

// Works without a peer: replies are handed straight to the task manager and the dialog's handlers
// are called directly. Each test seeds before it opens the dialog.
class DialogTaskTest : public DialogTest {
protected:
    static void seed(const qv::rsp_my_task& reply) { PlayerTaskManager::getInstance()->onRspMyTask(reply); }
    DialogTask* open()
    {
        DialogTask* tasks = DialogTask::create();
        GameComm::addDialogSceneToMainLayer(tasks);
        return tasks;
    }
    static bool waiting() { return DialogWaiting::getInstance(nullptr, false)->getParent() != nullptr; }
};

// Chests are spaced evenly whatever their values, so n values make n - 1 segments of equal share.
// With five values, 35 lies half way from 20 to 50: one full segment of 25 plus 25 * 15 / 30 gives
// 37.5. Likewise 90 gives 75 + 25 * 10 / 20 = 87.5.
TEST(DialogTaskBar, PercentByActivity)
{
    struct Case {
        const char* name;
        std::vector<int> values;
        int current;
        float percent;
    };
    // The leading zero is the bar's start, so four chests need five values. A single value leaves
    // no segment at all, hence 0 percent even with activity 10.
    const std::vector<int> five = {0, 20, 50, 80, 100};
    const Case cases[] = {
        {"nothing done", five, 0, 0},
        {"on the first chest", five, 20, 25},
        {"on a middle chest", five, 50, 50},
        {"half way between two chests", five, 35, 37.5f},
        {"just below the last", five, 90, 87.5f},
        {"on the last chest", five, 100, 100},
        {"past the last chest", five, 150, 100},
        {"one chest only", {0}, 10, 0},
        {"no chest at all", {}, 10, 0},
        {"two records: one segment", {0, 40}, 10, 25},
        {"below the zero entry", five, -5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FLOAT_EQ(DialogTask::activityPercent(c.values, c.current), c.percent);
    }
}

TEST(DialogTaskRoads, EachTypeLeadsToItsLobbyButtonOrNowhere)
{
    // Pairs of task type and lobby button, where 0 means that the type leads to no button.
    const std::pair<int, int> cases[] = {
        {2, BTN_FRIEND},  {3, BTN_SHARE}, {5, BTN_TEAM_51}, {6, BTN_TEAM_61}, {10, BTN_SHOP}, {11, BTN_CHAT_STRIP},
        {12, BTN_UPSTAR}, {4, 0},         {7, 0},           {8, 0},           {9, 0},         {1, 0},
        {0, 0},           {13, 0},        {-1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        EXPECT_EQ(TaskRoads::buttonOf(c.first), c.second);
        // Having no button covers two groups: 4, 7, 8 and 9 are reported as not here, while 0, 1,
        // 13 and -1 are not.
        EXPECT_EQ(TaskRoads::isNotHere(c.first), c.first == 4 || c.first == 7 || c.first == 8 || c.first == 9);
        if (c.second != 0) {
            EXPECT_NE(LobbyScreenTable::find(c.second), nullptr) << "a row of the lobby's table";
        }
    }
}

TEST_F(DialogTaskTest, ChestsAlongTheBarAndTheirPresses)
{
    seed(taskseed::reply(45));
    DialogTask* tasks = open();
    ASSERT_EQ(tasks->getChests().size(), 4u) << "the zero entry has no chest";
    const engine::Node* bar = tasks->getBarBackground();
    // The bar is positioned by its centre, so half its width is taken off to reach the left end.
    // Five values make four segments, and chest k stands at the end of segment k + 1, which puts
    // the last one on the bar's right end.
    const float left = bar->getPositionX() - bar->getContentSize().width / 2, seg = bar->getContentSize().width / 4;
    for (int k = 0; k < 4; ++k) EXPECT_FLOAT_EQ(tasks->getChests()[k]->getPositionX(), left + (k + 1) * seg);
    // 45 is half way from 30 to 60: a full segment of 25 plus half of the next, 37.5 in all.
    EXPECT_FLOAT_EQ(tasks->getBar()->getPercentage(), 25 + 12.5f);
    // The last child of the badge is the number, at full size for a value such as 45; the next
    // test covers the smaller one.
    EXPECT_FLOAT_EQ(tasks->getBadge()->getChildren().back()->getScale(), 1);

    PlayerTaskManager* manager = PlayerTaskManager::getInstance();
    // Empties the record of sounds, so the check below hears only the presses that follow.
    takeSounds();
    tasks->onClickActiveItem(*manager->getTaskActiveItemByActId(13));  // status 0
    // The getter returns the manager's own object, so the status can be changed in place. The seed
    // has no chest already taken, so one is made here.
    manager->getTaskActiveItemByActId(14)->status = 2;
    tasks->onClickActiveItem(*manager->getTaskActiveItemByActId(14));
    EXPECT_TRUE(takeSounds().empty()) << "a chest not earned or taken does nothing, not even a sound";
    EXPECT_FALSE(waiting());
    tasks->onClickActiveItem(*manager->getTaskActiveItemByActId(11));
    EXPECT_EQ(takeSounds(), std::vector<int>{SOUND_CLICK});
    EXPECT_TRUE(waiting());
    // The handler is called by hand in place of an answer; even with a null argument it takes the
    // overlay down.
    tasks->onRspTaskActiveAward(nullptr);
    EXPECT_FALSE(waiting());
}

TEST_F(DialogTaskTest, ActivityAbove99IsDrawnSmaller)
{
    // 120 is also the value of the last chest, so the same seed fills the bar completely.
    seed(taskseed::reply(120));
    DialogTask* tasks = open();
    ASSERT_NE(tasks->getActivityNumber(), nullptr);
    EXPECT_FLOAT_EQ(tasks->getActivityNumber()->getScale(), 0.7f);
    EXPECT_FLOAT_EQ(tasks->getBar()->getPercentage(), 100);
}

TEST_F(DialogTaskTest, FewerThanTwoChestsShowNoneAndAnEmptyBar)
{
    seed(taskseed::reply(30, 3, true, false));  // the manager keeps only the zero entry
    DialogTask* tasks = open();
    EXPECT_TRUE(tasks->getChests().empty());
    EXPECT_FLOAT_EQ(tasks->getBar()->getPercentage(), 0);
}

TEST_F(DialogTaskTest, RowsInTheManagersOrderWithTheirButtons)
{
    seed(taskseed::reply(45));
    DialogTask* tasks = open();
    ASSERT_EQ(tasks->getTable()->getCellCount(), 4);
    PlayerTaskManager* manager = PlayerTaskManager::getInstance();
    // Seeded as 1, 2, 3, 4, the tasks are reordered by status: claimable (1), in progress (0),
    // taken (2).
    EXPECT_EQ(manager->getTaskItemByIndex(0)->taskid, 1) << "claimable first";
    EXPECT_EQ(manager->getTaskItemByIndex(3)->taskid, 3) << "taken last";

    // Three awards stand at 455, 615 and 775.
    engine::Node* row = tasks->createTaskRow(engine::Size(1200, 140), *manager->getTaskItemByTaskId(1));
    // The row's first child holds the award nodes, each tagged with its position in the award
    // list; task 1 is used because it has three.
    engine::Node* bg = row->getChildren()[0];
    for (int j = 0; j < 3; ++j) {
        ASSERT_NE(bg->getChildByTag(j), nullptr);
        EXPECT_FLOAT_EQ(bg->getChildByTag(j)->getPositionX(), 455 + 160.0f * j);
    }
}

TEST_F(DialogTaskTest, GoButtonsOpenTheirScreenOrStay)
{
    struct Case {
        const char* name;
        int type;
        bool closes;
    };
    const Case cases[] = {{"share", 3, true},
                          {"star upgrades", 12, true},
                          {"not in this version", 4, false},
                          {"no destination", 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the previous round's data, so task 2 carries only the type seeded for this round.
        GameComm::clearAllData();
        seed(taskseed::reply(0, c.type));
        DialogTask* tasks = open();
        // The dialog may close itself during the press, and its parent is read afterwards, so a
        // reference is held until the end of the round.
        tasks->retain();
        tasks->onClickTodoTask(*PlayerTaskManager::getInstance()->getTaskItemByTaskId(2));
        settle();
        EXPECT_EQ(tasks->getParent() == nullptr, c.closes);
        engine::Node* top = dialogLayer()->getChildren().empty() ? nullptr : dialogLayer()->getChildren().back();
        if (c.type == 3) {
            EXPECT_NE(dynamic_cast<DialogShare*>(top), nullptr);
        }
        if (c.type == 12) {
            EXPECT_NE(dynamic_cast<SceneDialogUpStar*>(top), nullptr);
        }
        // Dialogs that stayed open, and any screen that was opened, are cleared here so the next
        // round starts with an empty layer.
        dialogLayer()->removeAllChildren();
        tasks->release();
        settle();
    }
}

}  // namespace
