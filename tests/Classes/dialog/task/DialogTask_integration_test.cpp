// The tasks road over the loopback peer: the lobby's tasks button, a task claimed, an activity chest
// claimed, a claim the peer refuses, and a go button that leads to the share picker.
#include "tests/Classes/app/LobbyRoadFixture.h"
#include "tests/Classes/dialog/task/TaskSeed.h"

#include "Widget/DialogWaiting.h"
#include "data/PlayerTaskManager.h"
#include "dialog/LobbyIds.h"
#include "dialog/LobbyScreenTable.h"
#include "dialog/share/DialogShare.h"
#include "dialog/task/DialogTask.h"
#include "scene/SceneMain.h"
#include "tests/peer/Peer.h"

namespace {

class TaskRoadTest : public LobbyRoadTest {
protected:
    DialogTask* openTasks()
    {
        if (!LobbyScreenTable::open(BTN_TASK)) return nullptr;
        return dynamic_cast<DialogTask*>(lobby->getDialogLayer()->getChildren().back());
    }
    static bool waiting() { return DialogWaiting::getInstance(nullptr, false)->getParent() != nullptr; }
    static QuorGameObjTaskItem* task(int id) { return PlayerTaskManager::getInstance()->getTaskItemByTaskId(id); }
    static QuorGameObjTaskActiveItem* chest(int id)
    {
        return PlayerTaskManager::getInstance()->getTaskActiveItemByActId(id);
    }
};

TEST_F(TaskRoadTest, ClaimATaskAndAChestThenGoToShare)
{
    peer.setReply("qv.rsp_my_task", taskseed::taskList(45));
    ASSERT_TRUE(enterLobby(kReturningLoginWithoutNotice));
    ASSERT_TRUE(runUntil([] { return PlayerTaskManager::getInstance()->getTaskItemCount() == 4; }, 5));
    DialogTask* tasks = openTasks();
    ASSERT_NE(tasks, nullptr);
    EXPECT_EQ(tasks->getChests().size(), 4u);

    tasks->onClickGetTask(*task(1));
    EXPECT_TRUE(waiting());
    ASSERT_TRUE(runUntil([] { return task(1)->status == 2; }, 5)) << "the peer marks the task taken";
    runFor(0.1);
    EXPECT_FALSE(waiting());
    PlayerTaskManager* manager = PlayerTaskManager::getInstance();
    EXPECT_EQ(manager->getTaskItemByIndex(2)->taskid, 1) << "a taken task goes among the taken ones";
    EXPECT_EQ(manager->getTaskItemByIndex(0)->status, 0);

    tasks->onClickActiveItem(*chest(11));
    ASSERT_TRUE(runUntil([] { return chest(11)->status == 2; }, 5));
    runFor(0.1);
    EXPECT_FALSE(waiting());

    // A second claim of the taken task: refused, nothing changes, the overlay goes.
    tasks->onClickGetTask(*task(1));
    ASSERT_TRUE(runUntil([&] { return peer.requests("qv.req_task_award").size() == 2 && !waiting(); }, 5));
    EXPECT_EQ(task(1)->status, 2);

    tasks->onClickTodoTask(*task(2));  // type 3: the share picker
    runFor(0.1);
    EXPECT_NE(dynamic_cast<DialogShare*>(lobby->getDialogLayer()->getChildren().back()), nullptr);
    for (engine::Node* child : lobby->getDialogLayer()->getChildren())
        EXPECT_EQ(dynamic_cast<DialogTask*>(child), nullptr) << "the tasks closed";
    EXPECT_EQ(peer.problems(), std::vector<std::string>{});
}

}  // namespace
