// The tasks road over the loopback peer: the lobby's tasks button, a task claimed, an activity chest
// claimed, a claim the peer refuses, and where the go button of every task type leads.
#include "tests/Classes/Widget/MainLayerScene.h"
#include "tests/Classes/app/LobbyRoadFixture.h"
#include "tests/Classes/dialog/task/TaskSeed.h"

#include "Widget/DialogWaiting.h"
#include "data/PlayerTaskManager.h"
#include "dialog/LobbyIds.h"
#include "dialog/LobbyScreenTable.h"
#include "dialog/friends/DialogWorldMsg.h"
#include "dialog/friends/SceneDialogFriend.h"
#include "dialog/share/DialogShare.h"
#include "dialog/shop/SceneDialogShop.h"
#include "dialog/task/DialogTask.h"
#include "dialog/team/SceneDialogTeam.h"
#include "dialog/upstar/SceneDialogUpStar.h"
#include "engine/ui/Menu.h"
#include "engine/ui/TableView.h"
#include "msg_invite.pb.h"

#include "scene/SceneMain.h"
#include "tests/peer/Peer.h"
#include <functional>
#include <string>
#include <vector>

namespace {

// Drives the tasks dialog against the scripted peer. The lookups ask the manager afresh each time,
// so a test sees the state after the latest reply and needs no pointer kept across one.
class TaskRoadTest : public LobbyRoadTest {
protected:
    // Opens the dialog through the lobby's screen table, as opposed to creating it directly. The
    // result is null when the table refuses or when the dialog on top is of another type.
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
    // The script is in place before the lobby is entered, because the four tasks are awaited
    // before the dialog is opened. The default go type is 3, which is why task 2 leads to the
    // share picker at the end.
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
    // The list started as 1 (claimable), 2 and 4 (in progress), 3 (taken). With task 1 taken, the
    // two in progress move up to indexes 0 and 1, and task 1 lands at index 2, ahead of task 3.
    EXPECT_EQ(manager->getTaskItemByIndex(2)->taskid, 1) << "a taken task goes among the taken ones";
    EXPECT_EQ(manager->getTaskItemByIndex(0)->status, 0);

    // Chest 11 needs 30 activity and the player has 45, and its seeded status is 1, so it can be
    // claimed.
    tasks->onClickActiveItem(*chest(11));
    ASSERT_TRUE(runUntil([] { return chest(11)->status == 2; }, 5));
    runFor(0.1);
    EXPECT_FALSE(waiting());

    // A second claim of the taken task: refused, nothing changes, the overlay goes.
    tasks->onClickGetTask(*task(1));
    // The first claim already counts as one request, so the condition cannot hold until the second
    // has reached the peer; the overlay must be gone as well.
    ASSERT_TRUE(runUntil([&] { return peer.requests("qv.req_task_award").size() == 2 && !waiting(); }, 5));
    EXPECT_EQ(task(1)->status, 2);

    tasks->onClickTodoTask(*task(2));  // type 3: the share picker
    runFor(0.1);
    EXPECT_NE(dynamic_cast<DialogShare*>(lobby->getDialogLayer()->getChildren().back()), nullptr);
    // The whole layer is searched, since a tasks dialog left underneath the share picker would not
    // show up in a check of the last child.
    for (engine::Node* child : lobby->getDialogLayer()->getChildren())
        EXPECT_EQ(dynamic_cast<DialogTask*>(child), nullptr) << "the tasks closed";
    EXPECT_EQ(peer.problems(), std::vector<std::string>{});
}

// A hall whose team modes 51 and 61 the player's level opens.
const char* const kTeamHall = R"(model {
  modeltype: 2
  obj { modelid: 51 status: 1 seq: 1 name: "Trios" maxplayer: 6 teammember: 3 playtime: 300 hasfog: true gradeid: 1 }
  obj { modelid: 61 status: 1 seq: 2 name: "Teams" maxplayer: 10 teammember: 5 playtime: 300 hasfog: true gradeid: 1 }
})";

// Checks the direct children at any position, so a screen counts as open even with another dialog
// above it.
template <class Screen> bool isOpenIn(engine::Node* dialogs)
{
    for (engine::Node* child : dialogs->getChildren())
        if (dynamic_cast<Screen*>(child)) return true;
    return false;
}

// The go button of task `taskId` among the rows the table shows, or null.
engine::Node* goButtonOf(engine::Node* node, int taskId)
{
    // The tag is tested before the user data is read: the cast from a raw pointer checks nothing,
    // and other nodes may hold something else there. A button of another task falls through to the
    // search of its children.
    if (node->getTag() == DialogTask::TAG_TASK_BUTTON)
        if (auto* task = static_cast<QuorGameObjTaskItem*>(node->getUserData()))
            if (task->taskid == taskId) return node;
    for (engine::Node* child : node->getChildren())
        if (engine::Node* found = goButtonOf(child, taskId)) return found;
    return nullptr;
}

// Runs one round per task type over a single lobby: clear the dialogs, reseed task 2 with the
// type, tap the lobby's tasks button, tap the go button, then check what opened and whether the
// tasks dialog closed.
TEST_F(TaskRoadTest, EveryGoButtonOpensTheScreenItsTypeNames)
{
    ASSERT_TRUE(useSampleResources()) << "texts for the toast";
    peer.setReply("qv.rsp_hall", kTeamHall);
    // The test's own task list only: the default world's tasks would stand in the rows it presses.
    peer.setReply("qv.rsp_my_task", taskseed::taskList(45));
    ASSERT_TRUE(enterLobby(kReturningLoginWithoutNotice));
    engine::Node* dialogs = lobby->getDialogLayer();
    // `mode` is captured by value because the returned lambda outlives this call; the peer and the
    // dialog layer live as long as the test, so references are enough for them.
    auto teamRoomOf = [&](int mode) {
        return [&, mode] {
            // Requests pile up over the rounds, so only the latest is parsed: in the round for
            // mode 61 the one for mode 51 is still in the list.
            const auto asked = peer.requests("qv.req_opt_teamroom");
            qv::req_opt_teamroom last;
            return !asked.empty() && last.ParseFromString(asked.back().payload) && last.modelid() == mode &&
                   dialogs->getChildByTag(TAG_DIALOG_TEAM) != nullptr;
        };
    };
    const std::string notHere = SceneUtil::str(TEXT_TASK_NO_ROAD);
    auto toastedNotHere = [&] {
        const auto toasts = widgettest::toastTextsOn(lobby);
        return !toasts.empty() && toasts.back() == notHere;
    };
    // For types with neither a screen nor a toast the wait ends at once, and the check that the
    // tasks dialog stayed open is what remains.
    auto nothing = [] { return true; };
    // `opened` is polled until it holds or time runs out; `closes` tells whether the tasks dialog
    // should have left the layer by then.
    struct Case {
        int type;
        std::function<bool()> opened;
        bool closes;
    };
    const Case cases[] = {
        {2,
         [&] { return dialogs->getChildByTag(TAG_DIALOG_FRIEND) != nullptr && isOpenIn<SceneDialogFriend>(dialogs); },
         true},
        {3, [&] { return isOpenIn<DialogShare>(dialogs); }, true},
        {5, teamRoomOf(51), true},
        {6, teamRoomOf(61), true},
        {10, [&] { return isOpenIn<SceneDialogShop>(dialogs); }, true},
        {11,
         [&] { return dialogs->getChildByTag(TAG_DIALOG_WORLD_MSG) != nullptr && isOpenIn<DialogWorldMsg>(dialogs); },
         true},
        {12, [&] { return isOpenIn<SceneDialogUpStar>(dialogs); }, true},
        {4, toastedNotHere, false},
        {7, toastedNotHere, false},
        {8, toastedNotHere, false},
        {9, toastedNotHere, false},
        {0, nothing, false},
        {1, nothing, false},
        {13, nothing, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("task type " + std::to_string(c.type));
        // Iterates over a copy, because removing a child changes the layer's own list during the
        // loop.
        for (engine::Node* child : std::vector<engine::Node*>(dialogs->getChildren())) child->removeFromParent();
        runFor(0.05);
        // The manager is fed directly here, so each round has its own type without another request
        // to the peer.
        PlayerTaskManager::getInstance()->onRspMyTask(taskseed::reply(45, c.type));
        tapCentre(lobby->getLobbyMenu()->getChildByTag(BTN_TASK));
        runFor(0.05);
        auto* tasks =
            dynamic_cast<DialogTask*>(dialogs->getChildren().empty() ? nullptr : dialogs->getChildren().back());
        ASSERT_NE(tasks, nullptr) << "the tasks button";
        engine::Node* go = goButtonOf(tasks->getTable(), 2);
        ASSERT_NE(go, nullptr) << "task 2's go button is drawn";
        // Keeps the dialog alive after it leaves the layer, so that its parent can still be read
        // below. The release at the end of the round balances this.
        tasks->retain();
        tapCentre(go);
        EXPECT_TRUE(runUntil(c.opened, 5));
        runFor(0.1);
        EXPECT_EQ(tasks->getParent() == nullptr, c.closes) << "the tasks dialog afterwards";
        tasks->release();
    }
    EXPECT_EQ(peer.problems(), std::vector<std::string>{});
}

}  // namespace
