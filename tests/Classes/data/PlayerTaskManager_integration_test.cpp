/*
 * Delivers task lists and award replies to the task singleton and checks how it merges, groups and
 * drops its records. Tasks are shown in groups by status, chests sorted by their points, and
 * records that stay listed are updated in place so that a screen can hold pointers to them.
 * Replies merge into what is already there, which is why one test starts each case with a fresh
 * manager. Listeners are registered separately for the list, the task awards and the chest awards.
 */
#include "data/PlayerTaskManager.h"

#include "Classes/data/PlayerHubFixture.h"

#include "msg_task.pb.h"

using namespace playertest;

namespace {

class PlayerTaskManagerTest : public PlayerHubTest {
protected:
    void SetUp() override
    {
        PlayerHubTest::SetUp();
        tasks();
    }
    void TearDown() override
    {
        PlayerTaskManager::removeSelf();
        PlayerHubTest::TearDown();
    }
    PlayerTaskManager* tasks() { return PlayerTaskManager::getInstance(); }

    // The returned entry belongs to rsp, so it can be filled further while the message exists.
    static qv::obj_task_item* task(qv::rsp_my_task& rsp, int id, int status)
    {
        qv::obj_task_item* t = rsp.add_objtask();
        t->set_taskid(id);
        t->set_status(status);
        return t;
    }
    static qv::obj_task_active_item* chest(qv::rsp_my_task& rsp, int id, int value)
    {
        qv::obj_task_active_item* c = rsp.add_objact();
        c->set_activeid(id);
        c->set_actvalue(value);
        return c;
    }
    static qv::rsp_my_task list()
    {
        qv::rsp_my_task rsp;
        rsp.set_userid(kOwnUserId);
        rsp.set_curactive(0);
        return rsp;
    }
    std::vector<int> taskOrder()
    {
        std::vector<int> ids;
        for (int i = 0; i < tasks()->getTaskItemCount(); ++i) ids.push_back(tasks()->getTaskItemByIndex(i)->taskid);
        return ids;
    }
    std::vector<int> chestOrder()
    {
        std::vector<int> ids;
        for (int i = 0; i < tasks()->getTaskActiveItemCount(); ++i)
            ids.push_back(tasks()->getTaskActiveItemByIndex(i)->activeid);
        return ids;
    }
};

}  // namespace

TEST_F(PlayerTaskManagerTest, TasksShowClaimableThenInProgressThenClaimed)
{
    // Status 1 comes first, then 0, then 2, with list order kept inside each group. In "mixed", 3
    // is claimable, 2 and 4 are in progress and 1 is claimed, which gives 3, 2, 4, 1. A status of
    // 3 takes the task off the list.
    const struct {
        const char* name;
        std::vector<std::pair<int, int>> tasks;  // {taskid, status} in list order
        std::vector<int> order;
    } cases[] = {
        {"mixed", {{1, 2}, {2, 0}, {3, 1}, {4, 0}}, {3, 2, 4, 1}},
        {"all claimed", {{1, 2}, {2, 2}}, {1, 2}},
        {"unknown status leaves", {{1, 0}, {2, 3}, {3, 1}}, {3, 1}},
        {"none", {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without a new manager the tasks of the previous case would still be listed and would
        // merge with this one's.
        PlayerTaskManager::removeSelf();
        tasks();
        qv::rsp_my_task rsp = list();
        for (const auto& t : c.tasks) task(rsp, t.first, t.second);
        deliver(rsp);
        EXPECT_EQ(taskOrder(), c.order);
    }
}

TEST_F(PlayerTaskManagerTest, ADroppedTaskStaysValidAndComesBackAsANewRecord)
{
    qv::rsp_my_task first = list();
    task(first, 1, 0)->set_name("win three");
    task(first, 2, 0);
    deliver(first);
    QuorGameObjTaskItem* held = tasks()->getTaskItemByTaskId(1);
    ASSERT_NE(held, nullptr);

    qv::rsp_task_award gone;
    gone.set_userid(kOwnUserId);
    gone.set_result(true);
    gone.mutable_objtask()->set_taskid(1);
    // Status 3 takes the task off the list, but the record is still updated and kept, so the held
    // pointer shows the new status and the old name.
    gone.mutable_objtask()->set_status(3);
    deliver(gone);
    EXPECT_EQ(tasks()->getTaskItemByTaskId(1), nullptr);
    EXPECT_EQ(held->status, 3) << "the screen's pointer still reads the record";
    EXPECT_EQ(held->name, "win three");

    qv::rsp_my_task back = list();
    task(back, 1, 0);
    deliver(back);
    QuorGameObjTaskItem* fresh = tasks()->getTaskItemByTaskId(1);
    ASSERT_NE(fresh, nullptr);
    // The old record is still alive, so its address cannot have been reused and differing pointers
    // do mean a new record.
    EXPECT_NE(fresh, held);
    // The reply gives no name; "win three" showing up here would mean that the dropped record had
    // been used again.
    EXPECT_EQ(fresh->name, "");
    // Task 2 was not in this reply but stays listed, and the returning task 1 is placed behind it.
    EXPECT_EQ(taskOrder(), (std::vector<int>{2, 1})) << "at the end of the status-0 group";
}

TEST_F(PlayerTaskManagerTest, AwardsAreReplacedOnlyByAnEntryThatListsSome)
{
    qv::rsp_my_task rsp = list();
    qv::obj_task_item* t = task(rsp, 1, 1);
    // 800001 is listed twice, so three entries make two items.
    for (int id : {800001, 800002, 800001}) {
        qv::obj_itemcnt* a = t->add_award();
        a->set_itemid(id);
        a->set_itemcount(id == 800001 ? 10 : 3);
    }
    t->set_type(41);
    rsp.set_curactive(30);
    deliver(rsp);
    QuorGameObjTaskItem* record = tasks()->getTaskItemByTaskId(1);
    ASSERT_EQ(record->award.size(), 2) << "one item per id";
    EXPECT_EQ(tasks()->curActive, 30);

    Recorder awardListener;
    tasks()->appendTaskAwardDelegate(awardListener.make());
    qv::rsp_task_award claimed;
    claimed.set_userid(kOwnUserId);
    claimed.set_result(false);  // a refusal still merges
    // The entry has a status but no awards and no type, so both awards and type 41 must survive.
    // The status and curactive are taken over even though the result is false.
    claimed.mutable_objtask()->set_taskid(1);
    claimed.mutable_objtask()->set_status(2);
    claimed.set_curactive(45);
    deliver(claimed);
    EXPECT_EQ(record->status, 2);
    EXPECT_EQ(record->award.size(), 2);
    EXPECT_EQ(record->type, 41);
    EXPECT_EQ(tasks()->curActive, 45);
    EXPECT_EQ(awardListener.calls(), 1);

    tasks()->onReqTaskAward(1);
    const auto req = expectRequest<qv::req_task_award>();
    EXPECT_EQ(req.userid(), kOwnUserId);
    EXPECT_EQ(req.taskid(), 1);
}

TEST_F(PlayerTaskManagerTest, ChestsKeepTheZeroEntryAndSortStablyByPoints)
{
    // With no chests the maximum reads as 1, and it is still 1 when the zero entry is the only
    // one, so callers do not get 0.
    EXPECT_EQ(tasks()->getTaskActiveItemCount(), 0);
    EXPECT_EQ(tasks()->getMaxActiveValue(), 1);

    // A list without chests still creates the zero entry, which has the id -1.
    deliver(list());
    EXPECT_EQ(chestOrder(), (std::vector<int>{-1}));
    EXPECT_EQ(tasks()->getMaxActiveValue(), 1);

    // Points 60, 20, 20 and 0 sort to chests 5, 10, 20, 30. Chest 5 ties with the zero entry at 0
    // and comes after it; 10 and 20 tie at 20 and keep the order of the reply.
    qv::rsp_my_task rsp = list();
    chest(rsp, 30, 60);
    chest(rsp, 10, 20);
    chest(rsp, 20, 20);
    chest(rsp, 5, 0);
    deliver(rsp);
    EXPECT_EQ(chestOrder(), (std::vector<int>{-1, 5, 10, 20, 30})) << "equal points keep their order";
    EXPECT_EQ(tasks()->getMaxActiveValue(), 60);

    // The same list again must update the five records, not add to them.
    deliver(rsp);
    EXPECT_EQ(tasks()->getTaskActiveItemCount(), 5) << "exactly one zero entry";

    QuorGameObjTaskActiveItem* ten = tasks()->getTaskActiveItemByActId(10);
    Recorder chestListener;
    tasks()->appendTaskActiveAwardDelegate(chestListener.make());
    qv::rsp_task_active_award opened;
    opened.set_userid(kOwnUserId);
    opened.set_result(true);
    opened.mutable_objact()->set_activeid(10);
    // Raising chest 10 from 20 to 70 points moves it past 30, which has 60, to the end. The sort
    // moves the record without replacing it, so the pointer taken above still finds it.
    opened.mutable_objact()->set_actvalue(70);
    opened.mutable_objact()->set_status(2);
    deliver(opened);
    EXPECT_EQ(tasks()->getTaskActiveItemByActId(10), ten);
    EXPECT_EQ(ten->status, 2);
    EXPECT_EQ(chestOrder(), (std::vector<int>{-1, 5, 20, 30, 10}));
    EXPECT_EQ(chestListener.calls(), 1);
    EXPECT_EQ(tasks()->getTaskActiveItemByIndex(5), nullptr);
    EXPECT_EQ(tasks()->getTaskActiveItemByIndex(-1), nullptr);
}

TEST_F(PlayerTaskManagerTest, ARemovedSecondListenerLeavesTheFirst)
{
    Recorder first, second;
    // Removal goes by pointer, so the delegate has to be kept in a variable before it is handed
    // over.
    GameDelegateBase* secondDelegate = second.make();
    tasks()->appendMyTaskDelegate(first.make());
    tasks()->appendMyTaskDelegate(secondDelegate);
    tasks()->removeMyTaskDelegate(secondDelegate);
    // The request clears taskArrived, and the next list sets it again.
    tasks()->onReqMyTask();
    EXPECT_FALSE(tasks()->taskArrived);
    EXPECT_EQ(expectRequest<qv::req_my_task>().userid(), kOwnUserId);
    deliver(list());
    EXPECT_TRUE(tasks()->taskArrived);
    EXPECT_EQ(first.calls(), 1);
    // The removed listener must stay silent while the one added before it is still called.
    EXPECT_EQ(second.calls(), 0);
}
