// A logged-in player (user id 7, own profile on game server 9301) without a connection, and the
// matching, battle and hall managers torn down after each test, for tests that hand the managers'
// handlers messages built in the test.
#pragma once

#include "core/GameComm.h"
#include "core/GameDelegate.h"
#include "core/GameManager.h"
#include "data/GameFightManager.h"
#include "data/GameHallManager.h"
#include "data/GamePresenceManager.h"
#include "data/GameUser.h"
#include "data/QuorGameObjUser.h"

#include "msg_presentgame.pb.h"
#include "msg_quorhall.pb.h"
#include "obj_user.pb.h"

#include <gtest/gtest.h>

#include "Classes/core/CallRecorder.h"

using coretest::CallRecorder;

class BattleRelayFixture : public ::testing::Test {
protected:
    static constexpr int kUserId = 7;

    void SetUp() override
    {
        user()->setUserId(kUserId);
        qv::obj_user profile;
        profile.set_userid(kUserId);
        profile.set_nickname("Seven");
        profile.set_sexy(1);
        profile.set_grading(4);
        profile.set_star(2);
        profile.set_gameserverid(9301);
        user()->setGameUserdata(profile);
    }
    void TearDown() override
    {
        GamePresenceManager::removeSelf();
        GameFightManager::removeSelf();
        GameHallManager::removeSelf();
        GameManager::destroyInstance();
    }

    static GameUser* user() { return GameManager::getInstance()->getGameUser(); }
    static GamePresenceManager* presence() { return GamePresenceManager::getInstance(); }
    static GameFightManager* fight() { return GameFightManager::getInstance(); }

    // The hall's mode groups: 41 single, 51 two per team, 61 five per team (in a second group).
    static void loadModes()
    {
        qv::rsp_hall hall;
        qv::obj_modelinfo* group = hall.add_model();
        group->set_modeltype(1);
        addMode(group, 41, 1);
        addMode(group, 51, 2);
        group = hall.add_model();
        group->set_modeltype(2);
        addMode(group, 61, 5);
        GameHallManager::getInstance()->onRspHall(hall);
    }
    static void addMode(qv::obj_modelinfo* group, int id, int teamMember)
    {
        qv::obj_model* mode = group->add_obj();
        mode->set_modelid(id);
        mode->set_teammember(teamMember);
    }

    static qv::obj_fightuser* addMember(qv::rsp_goto_battle& msg, int userId, int opt)
    {
        qv::obj_fightuser* member = msg.add_members();
        member->set_userid(userId);
        member->set_opt(opt);
        member->mutable_objspirite()->set_spiriteid(1001);
        return member;
    }
};
