// Seeds what the sprite choices read, the way the servers' replies fill it: the sprite table with two
// active skills per sprite, the owned and free sprites, the active-skill table, the hall's modes and
// the room with its seats.
#pragma once

#include "data/GameHallManager.h"
#include "data/GamePresenceManager.h"
#include "data/GameRoleManager.h"
#include "data/GameSkillManager.h"
#include "msg_presentgame.pb.h"
#include "msg_quorhall.pb.h"
#include "msg_skill.pb.h"
#include "msg_spirite.pb.h"

#include <string>
#include <vector>

namespace selectseed {

constexpr int kOwnId = 10001;

// The preview scripts' skill ids: 100101 / 100102 for 1001, ..., 500101 / 500102 for 1005.
inline int firstSkillOf(int sprite)
{
    return (sprite - 1000) * 100000 + 101;
}

struct Owned {
    int id;
    int star;
    int mastery;
};

// The table's sprites in `order`, owned ones as given, the free list; skills for every sprite.
inline void sprites(const std::vector<int>& order, const std::vector<Owned>& owned, const std::vector<int>& free)
{
    qv::rsp_spirit table;
    qv::rsp_active_skill skills;
    skills.set_userid(kOwnId);
    for (int id : order) {
        qv::obj_spirite* s = table.add_spirites();
        s->set_spiriteid(id);
        s->set_name("Sprite" + std::to_string(id % 100));
        s->set_isopen(1);
        s->set_wuxing(id % 5 + 1);
        s->set_activeskill1(firstSkillOf(id));
        s->set_activeskill2(firstSkillOf(id) + 1);
        for (int k = 0; k < 2; ++k) {
            qv::obj_active_skill* skill = skills.add_skills();
            skill->set_skillid(firstSkillOf(id) + k);
            skill->set_skillname("Skill " + std::to_string(firstSkillOf(id) + k));
            skill->set_skilldesc("Deals damage in a line and slows the first fighter hit.");
        }
    }
    GameRoleManager* roles = GameRoleManager::getInstance();
    roles->onRspSprite(table);
    GameSkillManager::getInstance()->onRspActiveSkill(skills);
    qv::rsp_my_spirite mine;
    mine.set_userid(kOwnId);
    for (const Owned& o : owned) {
        qv::obj_myspirite* m = mine.add_spirites();
        m->set_spiriteid(o.id);
        m->set_star(o.star);
        m->set_mastery(o.mastery);
    }
    roles->onRspMySprite(mine);
    qv::rsp_free_spirite week;
    week.set_userid(kOwnId);
    for (int id : free) week.add_spirites(id);
    roles->onRspFreeSprite(week);
}

// The hall's modes: 41 single, 51 and 81 three a team, 61 five a team.
inline void modes()
{
    qv::rsp_hall hall;
    qv::obj_modelinfo* group = hall.add_model();
    group->set_modeltype(1);
    for (const auto& m : {std::pair<int, int>{41, 1}, {11, 1}, {21, 1}, {51, 3}, {81, 3}, {61, 5}}) {
        qv::obj_model* mode = group->add_obj();
        mode->set_modelid(m.first);
        mode->set_teammember(m.second);
    }
    GameHallManager::getInstance()->onRspHall(hall);
}

struct Seat {
    int seat;
    int user;
    const char* name;
    int sprite;
};

// The room notice of mode `modeId` with `seats` and `remain` seconds to choose.
inline void room(int modeId, const std::vector<Seat>& seats, int remain = 20)
{
    qv::rsp_chose_room msg;
    msg.set_userid(kOwnId);
    msg.set_modelid(modeId);
    msg.set_roomid(51);
    msg.set_remaintime(remain);
    for (const Seat& s : seats) {
        qv::obj_teamchose_info* info = msg.add_info();
        info->set_seatid(s.seat);
        info->set_userid(s.user);
        info->set_name(s.name);
        if (s.sprite) info->set_spiriteid(s.sprite);
    }
    GamePresenceManager::getInstance()->onRspChoseRoom(msg);
}

}  // namespace selectseed
