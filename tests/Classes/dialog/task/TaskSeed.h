// A task list as the task manager receives it: four tasks (claimable with three awards, in progress
// of type `goType`, taken, in progress of type 4) and chests at 0, 30, 60, 90 and 120 of which the
// first two are claimable; as the peer's script text or as the reply itself.
#pragma once

#include "msg_task.pb.h"
#include "obj_itemcnt.pb.h"

#include <string>
#include <vector>

namespace taskseed {

struct Task {
    int id;
    const char* desc;
    int need, done, status, type;
    std::vector<std::pair<int, int>> awards;  // article, count
};
struct Chest {
    int id, value, status;
    const char* icon;
};

inline std::vector<Task> tasks(int goType)
{
    return {{1, "Win a match", 1, 1, 1, 5, {{800001, 500}, {800002, 20}, {840001, 3}}},
            {2, "Go somewhere", 3, 1, 0, goType, {{800001, 100}}},
            {3, "Log in", 1, 1, 2, 1, {}},
            {4, "Play three rounds", 3, 0, 0, 4, {}}};
}
inline std::vector<Chest> chests()
{
    return {
        {11, 30, 1, "task_box_1"}, {12, 60, 1, "task_box_2"}, {13, 90, 0, "task_box_3"}, {14, 120, 0, "task_box_3"}};
}

inline std::string taskList(int curActive, int goType = 3)
{
    std::string text = "userid: 10001 curactive: " + std::to_string(curActive) + "\n";
    for (const Task& t : tasks(goType)) {
        text += "objtask { taskid: " + std::to_string(t.id) + " desc: \"" + t.desc +
                "\" needcount: " + std::to_string(t.need) + " docount: " + std::to_string(t.done) +
                " status: " + std::to_string(t.status) + " icon: \"task_icon_1\" type: " + std::to_string(t.type);
        for (const auto& a : t.awards)
            text += " award { itemid: " + std::to_string(a.first) + " itemcount: " + std::to_string(a.second) + " }";
        text += " }\n";
    }
    for (const Chest& c : chests())
        text += "objact { activeid: " + std::to_string(c.id) + " actvalue: " + std::to_string(c.value) +
                " status: " + std::to_string(c.status) + " icon: \"" + c.icon + "\" }\n";
    return text;
}

// The same list as a reply; without chests when `withChests` is false.
inline qv::rsp_my_task reply(int curActive, int goType = 3, bool withTasks = true, bool withChests = true)
{
    qv::rsp_my_task r;
    r.set_userid(10001);
    r.set_curactive(curActive);
    if (withTasks)
        for (const Task& t : tasks(goType)) {
            qv::obj_task_item* e = r.add_objtask();
            e->set_taskid(t.id);
            e->set_desc(t.desc);
            e->set_needcount(t.need);
            e->set_docount(t.done);
            e->set_status(t.status);
            e->set_icon("task_icon_1");
            e->set_type(t.type);
            for (const auto& a : t.awards) {
                qv::obj_itemcnt* item = e->add_award();
                item->set_itemid(a.first);
                item->set_itemcount(a.second);
            }
        }
    if (withChests)
        for (const Chest& c : chests()) {
            qv::obj_task_active_item* e = r.add_objact();
            e->set_activeid(c.id);
            e->set_actvalue(c.value);
            e->set_status(c.status);
            e->set_icon(c.icon);
        }
    return r;
}

}  // namespace taskseed
