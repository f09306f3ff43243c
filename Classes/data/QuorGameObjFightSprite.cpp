// Merging a fighter's sprite state from the battle's pushes.
#include "data/QuorGameObjFightSprite.h"

#include "data/GameDataManagerBase.h"

#include "obj_fightuser.pb.h"

// Folds one battle push into the fighter's sprite state. Optional values are passed along with
// their has_ flag, because an absent field reads as its default and would otherwise look like a
// sent 0. Cooldowns are merged by skillid and stay when a push leaves them out, whereas effect
// notices are added to dots one after another.
void QuorGameObjFightSprite::merge(const qv::obj_fight_spirite& sprite)
{
    using Base = GameDataManagerBase;
    spiriteid = sprite.spiriteid();
    Base::copyIf(sprite.has_blood(), blood, sprite.blood());
    Base::copyIf(sprite.has_attact(), attact, sprite.attact());
    Base::copyIf(sprite.has_defense(), defense, sprite.defense());
    Base::copyIf(sprite.has_speed(), speed, sprite.speed());
    Base::copyIf(sprite.has_view(), view, sprite.view());
    Base::copyIf(sprite.has_bullet(), bullet, sprite.bullet());
    Base::copyIf(sprite.has_buffs(), buffs, sprite.buffs());
    Base::copyIf(sprite.has_status(), status, sprite.status());
    Base::copyIf(sprite.has_ptx(), ptx, sprite.ptx());
    Base::copyIf(sprite.has_pty(), pty, sprite.pty());
    Base::copyIf(sprite.has_maxblood(), maxblood, sprite.maxblood());
    for (const qv::obj_skill_cd& entry : sprite.objskill()) {
        QuorGameObjSkillCD* cd = getSkillCD(entry.skillid());
        // A skill seen for the first time gets its record here, so a push may name skills in any
        // order.
        if (!cd) cd = addSkillCD(entry.skillid());
        Base::copyIf(entry.has_cdstate(), cd->cdstate, entry.cdstate());
        Base::copyIf(entry.has_cd(), cd->cd, entry.cd());
    }
    for (const qv::obj_dot_info& entry : sprite.dots()) {
        // No lookup by dotid: a start and an end of the same effect stay two notices, in the order
        // they came.
        auto dot = std::make_unique<QuorGameObjDotInfo>();
        dot->dotid = entry.dotid();
        dot->type = entry.type();
        dot->opt = entry.opt();
        dot->endtime = entry.endtime();
        dot->pertime = entry.pertime();
        dot->per = entry.per();
        dots.push_back(std::move(dot));
    }
}

QuorGameObjSkillCD* QuorGameObjFightSprite::getSkillCD(int skillId) const
{
    for (const auto& cd : skillCDs)
        if (cd->skillid == skillId) return cd.get();
    return nullptr;
}

QuorGameObjSkillCD* QuorGameObjFightSprite::addSkillCD(int skillId)
{
    skillCDs.push_back(std::make_unique<QuorGameObjSkillCD>());
    skillCDs.back()->skillid = skillId;
    // The record has its own allocation, so this pointer stays good when the vector grows.
    return skillCDs.back().get();
}
