// Daily tasks and activity chests: the lists in the task panel's order, the activity points, the
// two claims, and three listener lists for the three replies.
#pragma once

#include "core/GameDelegateList.h"
#include "data/GameDataManager.h"
#include "data/QuorGameObjTaskActiveItem.h"
#include "data/QuorGameObjTaskItem.h"

#include <memory>
#include <vector>

namespace qv {
class obj_task_active_item;
class obj_task_item;
class rsp_my_task;
class rsp_task_active_award;
class rsp_task_award;
}  // namespace qv

class PlayerTaskManager : public GameDataManager<PlayerTaskManager> {
public:
    // Clears taskArrived and sends req_my_task {own id}.
    int onReqMyTask();
    // Sends req_task_award {own id, taskid}.
    int onReqTaskAward(int taskid);
    // Sends req_task_active_award {own id, activeid}.
    int onReqTaskActiveAward(int activeid);

    // Records keep their address for the manager's life, also once the task order drops them.
    int getTaskItemCount() const { return static_cast<int>(m_tasks.size()); }
    QuorGameObjTaskItem* getTaskItemByIndex(int i) const;
    QuorGameObjTaskItem* getTaskItemByTaskId(int id) const;
    // Chests ascending by actvalue, the zero entry included once a task list arrived.
    int getTaskActiveItemCount() const { return static_cast<int>(m_chests.size()); }
    QuorGameObjTaskActiveItem* getTaskActiveItemByIndex(int i) const;
    QuorGameObjTaskActiveItem* getTaskActiveItemByActId(int id) const;
    // The largest actvalue of all chests, at least 1.
    int getMaxActiveValue() const;

    // Listeners (owned once appended) of rsp_my_task, rsp_task_award and rsp_task_active_award.
    void appendMyTaskDelegate(GameDelegateBase* listener) { m_taskListeners.append(listener); }
    void appendTaskAwardDelegate(GameDelegateBase* listener) { m_taskAwardListeners.append(listener); }
    void appendTaskActiveAwardDelegate(GameDelegateBase* listener) { m_chestAwardListeners.append(listener); }
    void removeMyTaskDelegate(GameDelegateBase* listener) { m_taskListeners.remove(listener); }
    void removeTaskAwardDelegate(GameDelegateBase* listener) { m_taskAwardListeners.remove(listener); }
    void removeTaskActiveAwardDelegate(GameDelegateBase* listener) { m_chestAwardListeners.remove(listener); }

    // The display order: status 1, then 0, then 2, each group in its present order. Tasks of any
    // other status leave the list (their records stay alive until the manager goes).
    void sortTasks();
    // Strict less-than on actvalue: the chest order.
    static bool sortForTaskActive(const QuorGameObjTaskActiveItem& a, const QuorGameObjTaskActiveItem& b)
    {
        return a.actvalue < b.actvalue;
    }

    bool onRspMyTask(const qv::rsp_my_task& message);
    bool onRspTaskAward(const qv::rsp_task_award& message);
    bool onRspTaskActiveAward(const qv::rsp_task_active_award& message);

    bool taskArrived = false;
    int curActive = 0;

private:
    friend class GameDataManager<PlayerTaskManager>;
    PlayerTaskManager();
    ~PlayerTaskManager() override = default;

    void mergeTask(const qv::obj_task_item& entry);
    void mergeChest(const qv::obj_task_active_item& entry);
    void sortChests();

    std::vector<std::unique_ptr<QuorGameObjTaskItem>> m_tasks;
    // Tasks the order dropped: screens may still hold them.
    std::vector<std::unique_ptr<QuorGameObjTaskItem>> m_droppedTasks;
    std::vector<std::unique_ptr<QuorGameObjTaskActiveItem>> m_chests;
    GameDelegateList m_taskListeners;
    GameDelegateList m_taskAwardListeners;
    GameDelegateList m_chestAwardListeners;
};
