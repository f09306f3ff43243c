// Skill records for the console's tests: the own sprite 1001 with its two skills and a few more kinds.
#pragma once

#include "tests/Classes/fight/FightTestFixture.h"

#include "msg_skill.pb.h"
#include "msg_skilleffect.pb.h"

// Sprite 1001 (body radius `volume`) carries skills 101 (plain cooldown, a line indicator) and 102 (a
// time-down phase, no range); 103 charges while held (explode phase), 104 is a move skill, 105 aims a
// circle that appears at the body's edge, 101911 needs an enemy within its effect's long.
inline void loadConsoleSkills(int volume = 0)
{
    qv::rsp_spirit sprites;
    qv::obj_spirite* sprite = sprites.add_spirites();
    sprite->set_spiriteid(1001);
    sprite->set_isopen(1);
    sprite->set_view(300);
    sprite->set_maxbulletcnt(3);
    sprite->set_activeskill1(101);
    sprite->set_activeskill2(102);
    sprite->set_volume(volume);
    GameRoleManager::getInstance()->onRspSprite(sprites);

    qv::rsp_active_skill skills;
    auto add = [&skills](int id, int cdtype, int cd, int continuetime, int effect) {
        qv::obj_active_skill* row = skills.add_skills();
        row->set_skillid(id);
        row->set_skillname("Skill " + std::to_string(id));
        row->set_skilldesc("What skill " + std::to_string(id) + " does, told at some length.");
        row->set_cdtype(cdtype);
        row->set_cd(cd);
        row->set_continuetime(continuetime);
        row->set_effectid(effect);
        row->set_consumebullet(1);
        return row;
    };
    qv::obj_active_skill* plain = add(101, 0, 3000, 0, 11);
    plain->set_rang(300);
    plain->set_indicate(3);
    add(102, 1, 1000, 2000, 12);
    qv::obj_active_skill* charge = add(103, 2, 1000, 1500, 12);
    charge->mutable_appear()->set_type(4);
    charge->mutable_appear()->set_perdis(100);
    charge->mutable_appear()->set_mindis(100);
    charge->mutable_appear()->set_maxdis(300);
    add(104, 0, 500, 0, 12)->set_skilltype(1);
    qv::obj_active_skill* circle = add(105, 0, 500, 0, 11);
    circle->set_rang(300);
    circle->set_indicate(1);
    circle->mutable_appear()->set_type(1);
    add(101911, 0, 500, 0, 13);
    GameSkillManager::getInstance()->onRspActiveSkill(skills);

    qv::rsp_skill_effect effects;
    for (int id : {11, 12, 13}) {
        qv::obj_skill_effect* row = effects.add_effects();
        row->set_effectid(id);
        row->set_count(1);
        row->set_long_(id == 13 ? 150 : 300);
        row->set_wide(60);
    }
    GameSkillManager::getInstance()->onRspSkillEffect(effects);
}
