// Seeds for the matching and team-room tests: the hall's game modes, the own profile, the friend
// list and team-room pushes.
#pragma once

#include "core/GameManager.h"
#include "data/GameHallManager.h"
#include "data/GameUser.h"
#include "data/PlayerFriendManager.h"
#include "msg_friend.pb.h"
#include "msg_invite.pb.h"
#include "msg_quorhall.pb.h"
#include "obj_modelinfo.pb.h"
#include "obj_user.pb.h"

#include <string>
#include <vector>

namespace teamseed {

// The player's own id. The profile, the friend reply and the team-room pushes must share it,
// because the room tells the player from the other members by it.
constexpr int kMe = 10001;

// One hall mode. The room tests take their number of seats from teammember.
struct Mode {
    int id;
    int status;  // 1 open
    int teammember;
    int gradeid;
};

// The hall's modes, every one in one group.
inline void modes(const std::vector<Mode>& list)
{
    // Builds a whole hall reply and hands it to the manager's own handler, so the tests fill the
    // hall data by the same road as a real reply. The name follows from the id: mode 61 becomes
    // "Mode 61".
    qv::rsp_hall hall;
    qv::obj_modelinfo* group = hall.add_model();
    group->set_modeltype(2);
    for (const Mode& m : list) {
        qv::obj_model* model = group->add_obj();
        model->set_modelid(m.id);
        model->set_status(m.status);
        model->set_teammember(m.teammember);
        model->set_gradeid(m.gradeid);
        model->set_name("Mode " + std::to_string(m.id));
    }
    GameHallManager::getInstance()->onRspHall(hall);
}

// The modes of the team room tests: every team size from 1 to 5.
inline void allModes()
{
    // Modes 41, 51, 81, 71 and 61 cover the sizes 1 to 5 in that order, and the other four repeat
    // size 5 or 3. The room tests rely on 81 having three seats and 61 having five.
    modes({{41, 1, 1, 1},
           {51, 1, 2, 1},
           {81, 1, 3, 1},
           {71, 1, 4, 1},
           {61, 1, 5, 1},
           {91, 1, 5, 1},
           {101, 1, 3, 1},
           {111, 1, 3, 1},
           {121, 1, 3, 1}});
}

inline void profile(int level, const std::string& nick = "Swift Fox")
{
    qv::obj_user user;
    user.set_userid(kMe);
    user.set_nickname(nick);
    user.set_icon(1);
    user.set_level(level);
    // The id is set on the user object as well as inside the record, and both must be kMe.
    GameManager::getInstance()->getGameUser()->setUserId(kMe);
    GameManager::getInstance()->getGameUser()->setGameUserdata(user);
}

struct Friend {
    int id;
    int relation;
    bool online;
    std::string nick;
};
// Sends the list as one friend reply. Friends that are offline or of another relation are sent
// too, so filtering them is left to the code under test.
inline void friends(const std::vector<Friend>& list)
{
    qv::rsp_my_friend reply;
    reply.set_userid(kMe);
    for (const Friend& f : list) {
        qv::obj_friend* entry = reply.add_friends();
        entry->set_userid(f.id);
        entry->set_relation(f.relation);
        entry->set_online(f.online ? 1 : 0);
        entry->set_nick(f.nick);
        entry->set_iconid(1);
        entry->set_grade(1);
    }
    PlayerFriendManager::getInstance()->onRspMyFriend(reply);
}

// One entry of a push. An opt of 0 seats a newcomer or updates a member already seated; the tests
// use memtype 2 for an ordinary member.
struct Member {
    int id;
    int opt;      // 1 left
    int memtype;  // 0 captain
};
// The nickname is made from the id, "member 10001" for the player, and the room's title test
// depends on that form.
inline qv::rsp_teamroom room(int action, int modeId, const std::vector<Member>& members, int roomId = 88)
{
    qv::rsp_teamroom push;
    push.set_action(action);
    push.set_roomid(roomId);
    push.set_modelid(modeId);
    for (const Member& m : members) {
        qv::obj_member_info* entry = push.add_members();
        entry->set_opt(m.opt);
        entry->set_memtype(m.memtype);
        entry->mutable_user()->set_userid(m.id);
        entry->mutable_user()->set_nickname("member " + std::to_string(m.id));
        entry->mutable_user()->set_icon(1);
    }
    return push;
}

}  // namespace teamseed
