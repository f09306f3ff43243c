// Task and chest replies, claims and the display order.
#include "data/PlayerTaskManager.h"

#include "core/GameDelegate.h"

#include "msg_task.pb.h"

#include <algorithm>

namespace {

// Keeps the task and chest lists in step with the server. Each of the three replies is merged by
// id into the owned records, the list it touched is sorted again, and then that reply's listeners
// run, so they can read the finished state from the manager. Requests change no record themselves;
// the claims show up once their replies are merged.
template <class Record> Record* at(const std::vector<std::unique_ptr<Record>>& list, int i)
{
    // The test for i >= 0 comes before the cast, since a negative index would turn into a huge
    // size_t.
    return i >= 0 && i < static_cast<int>(list.size()) ? list[static_cast<size_t>(i)].get() : nullptr;
}
}  // namespace

PlayerTaskManager::PlayerTaskManager()
{
    registerHandler(MakeDelegate(this, &PlayerTaskManager::onRspMyTask));
    registerHandler(MakeDelegate(this, &PlayerTaskManager::onRspTaskAward));
    registerHandler(MakeDelegate(this, &PlayerTaskManager::onRspTaskActiveAward));
}

int PlayerTaskManager::onReqMyTask()
{
    // Stays false until the reply is handled, although the old tasks and chests remain readable
    // meanwhile.
    taskArrived = false;
    qv::req_my_task req;
    req.set_userid(userId());
    return send(req);
}

int PlayerTaskManager::onReqTaskAward(int taskid)
{
    qv::req_task_award req;
    req.set_userid(userId());
    req.set_taskid(taskid);
    return send(req);
}

int PlayerTaskManager::onReqTaskActiveAward(int activeid)
{
    qv::req_task_active_award req;
    req.set_userid(userId());
    req.set_activeid(activeid);
    return send(req);
}

QuorGameObjTaskItem* PlayerTaskManager::getTaskItemByIndex(int i) const
{
    return at(m_tasks, i);
}

QuorGameObjTaskItem* PlayerTaskManager::getTaskItemByTaskId(int id) const
{
    for (const auto& task : m_tasks)
        if (task->taskid == id) return task.get();
    return nullptr;
}

QuorGameObjTaskActiveItem* PlayerTaskManager::getTaskActiveItemByIndex(int i) const
{
    return at(m_chests, i);
}

QuorGameObjTaskActiveItem* PlayerTaskManager::getTaskActiveItemByActId(int id) const
{
    for (const auto& chest : m_chests)
        if (chest->activeid == id) return chest.get();
    return nullptr;
}

int PlayerTaskManager::getMaxActiveValue() const
{
    int max = 1;
    // Starting from 1 keeps the result above zero with no chests or just the zero entry, so it can
    // serve as a divisor.
    for (const auto& chest : m_chests) max = std::max(max, chest->actvalue);
    return max;
}

void PlayerTaskManager::sortTasks()
{
    std::vector<std::unique_ptr<QuorGameObjTaskItem>> ordered;
    ordered.reserve(m_tasks.size());
    // One pass per status keeps the order inside each group: statuses 2, 0, 1, 0 become 1, 0, 0,
    // 2. A moved task leaves a null pointer behind, which later passes must skip.
    for (int status : {1, 0, 2}) {
        for (auto& task : m_tasks)
            if (task && task->status == status) ordered.push_back(std::move(task));
    }
    // Whatever is still non-null has another status; moving the pointer keeps the record at its
    // address for those who hold it.
    for (auto& task : m_tasks)
        if (task) m_droppedTasks.push_back(std::move(task));
    m_tasks = std::move(ordered);
}

void PlayerTaskManager::sortChests()
{
    // Stable, so chests that need the same points keep their order.
    std::stable_sort(m_chests.begin(), m_chests.end(),
                     [](const auto& a, const auto& b) { return sortForTaskActive(*a, *b); });
}

void PlayerTaskManager::mergeTask(const qv::obj_task_item& entry)
{
    // Dropped tasks aren't searched, so one that returns gets a new record and the old one is no
    // longer updated.
    QuorGameObjTaskItem* task = getTaskItemByTaskId(entry.taskid());
    if (!task) {
        m_tasks.push_back(std::make_unique<QuorGameObjTaskItem>());
        task = m_tasks.back().get();
    }
    task->merge(entry);
}

void PlayerTaskManager::mergeChest(const qv::obj_task_active_item& entry)
{
    QuorGameObjTaskActiveItem* chest = getTaskActiveItemByActId(entry.activeid());
    if (!chest) {
        m_chests.push_back(std::make_unique<QuorGameObjTaskActiveItem>());
        chest = m_chests.back().get();
    }
    chest->merge(entry);
}

bool PlayerTaskManager::onRspMyTask(const qv::rsp_my_task& rsp)
{
    taskArrived = true;
    if (rsp.has_curactive()) curActive = rsp.curactive();
    for (const qv::obj_task_item& entry : rsp.objtask()) mergeTask(entry);
    sortTasks();

    // The zero entry is made once and set back to 0 points by each list. This comes before the
    // merge, so a listed chest with the same id updates this record instead of adding a second.
    QuorGameObjTaskActiveItem* zero = getTaskActiveItemByActId(QuorGameObjTaskActiveItem::kZeroEntryId);
    if (!zero) {
        m_chests.push_back(std::make_unique<QuorGameObjTaskActiveItem>());
        zero = m_chests.back().get();
    }
    zero->activeid = QuorGameObjTaskActiveItem::kZeroEntryId;
    zero->actvalue = 0;

    for (const qv::obj_task_active_item& entry : rsp.objact()) mergeChest(entry);
    sortChests();
    m_taskListeners.invokeAll(delegateArg(rsp));
    return true;
}

bool PlayerTaskManager::onRspTaskAward(const qv::rsp_task_award& rsp)
{
    if (rsp.has_objtask()) mergeTask(rsp.objtask());
    sortTasks();
    // Set before the listeners run; a reply without points leaves the old total.
    if (rsp.has_curactive()) curActive = rsp.curactive();
    m_taskAwardListeners.invokeAll(delegateArg(rsp));
    return true;
}

bool PlayerTaskManager::onRspTaskActiveAward(const qv::rsp_task_active_award& rsp)
{
    // A reply without a chest changes nothing here, but its listeners still run.
    if (rsp.has_objact()) mergeChest(rsp.objact());
    sortChests();
    m_chestAwardListeners.invokeAll(delegateArg(rsp));
    return true;
}
