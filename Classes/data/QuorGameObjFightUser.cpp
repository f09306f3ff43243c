// Merging a fighter's record from the battle start and the scene pushes.
#include "data/QuorGameObjFightUser.h"

#include "data/GameDataManagerBase.h"

#include "obj_fightuser.pb.h"

// Two entry points fill a fighter: setStartData for the battle start and setSceneData for each
// scene push. Both overwrite userid, share setCommonData for the fields they have in common, and
// hand the sprite state to setFightSprite. Values a message leaves out keep what earlier messages
// stored, so the record builds up over the battle.
void QuorGameObjFightUser::setFightSprite(const qv::obj_fight_spirite& state)
{
    // Created once and then merged in place, so a pointer from getFightSprite stays usable across
    // later merges.
    if (!sprite) sprite = std::make_unique<QuorGameObjFightSprite>();
    sprite->merge(state);
}

void QuorGameObjFightUser::setCommonData(const qv::obj_fightuser& user)
{
    using Base = GameDataManagerBase;
    Base::copyIf(user.has_teammate(), teammate, user.teammate());
    Base::copyIf(user.has_nickname(), nickname, user.nickname());
    Base::copyIf(user.has_sexy(), sexy, user.sexy());
}

void QuorGameObjFightUser::setStartData(const qv::obj_fightuser& user)
{
    using Base = GameDataManagerBase;
    userid = user.userid();
    setCommonData(user);
    Base::copyIf(user.has_teamid(), teamid, user.teamid());
    Base::copyIf(user.has_score(), score, user.score());
    Base::copyIf(user.has_teamflag(), teamflag, user.teamflag());
    // An absent state reads as the default, all-zero one.
    setFightSprite(user.objspirite());
}

void QuorGameObjFightUser::setSceneData(const qv::obj_fightuser& user)
{
    using Base = GameDataManagerBase;
    userid = user.userid();
    // Assigned without a presence check, so opt describes this push and is not carried over from
    // an earlier one.
    opt = user.opt();
    setCommonData(user);
    // Unlike the battle start, a push without a sprite state must not create a sprite or merge a
    // default message into the existing one.
    if (user.has_objspirite()) setFightSprite(user.objspirite());
    Base::copyIf(user.has_teamid(), teamid, user.teamid());
    Base::copyIf(user.has_score(), score, user.score());
    Base::copyIf(user.has_teamflag(), teamflag, user.teamflag());
    for (const qv::obj_scorespan& entry : user.scorespans()) {
        QuorGameObjScoreSpan* span = getScoreSpan(entry.span());
        if (!span) {
            scoreSpans.push_back(std::make_unique<QuorGameObjScoreSpan>());
            span = scoreSpans.back().get();
            // The key is set at once so that a later entry with the same span finds this one:
            // spans {1: 5} then {1: 8} leave a single entry of value 8.
            span->span = entry.span();
        }
        span->value = entry.value();
    }
    if (user.has_killinfo()) {
        const qv::obj_kill_info& kills = user.killinfo();
        // Later counts overlay the stored ones: with 3 kills and 1 death held, a push carrying
        // only killcount 4 gives 4 and 1.
        if (killInfo) {
            Base::copyIf(kills.has_killcount(), killInfo->killcount, kills.killcount());
            Base::copyIf(kills.has_bekillcount(), killInfo->bekillcount, kills.bekillcount());
        } else {
            killInfo = std::make_unique<QuorGameObjKillInfo>();
            killInfo->killcount = kills.killcount();
            killInfo->bekillcount = kills.bekillcount();
        }
    }
}

QuorGameObjScoreSpan* QuorGameObjFightUser::getScoreSpan(int span) const
{
    for (const auto& entry : scoreSpans)
        if (entry->span == span) return entry.get();
    return nullptr;
}
