// A fighter of the running battle: who it is, its side and score, its sprite state, score bonuses and
// kill counts, merged from the battle start and the scene pushes.
#pragma once

#include "data/QuorGameObjFightSprite.h"
#include "data/QuorGameObjKillInfo.h"
#include "data/QuorGameObjScoreSpan.h"

#include <memory>
#include <string>
#include <vector>

namespace qv {
class obj_fightuser;
class obj_fight_spirite;
}  // namespace qv

class QuorGameObjFightUser {
public:
    // Creates the sprite state when there is none, then merges `sprite` into it.
    void setFightSprite(const qv::obj_fight_spirite& sprite);
    // The battle start's fields: teammate, nickname, sexy, teamid, score and teamflag when present, and
    // the sprite state. opt, score spans and kill counts are left alone.
    void setStartData(const qv::obj_fightuser& user);
    // A scene push's fields: opt, the present values, the sprite state when present, the score spans
    // (merged by span) and the kill counts when present.
    void setSceneData(const qv::obj_fightuser& user);

    // The sprite state; never null once a merge ran.
    QuorGameObjFightSprite* getFightSprite() const { return sprite.get(); }
    // The bonus of `span`, or null.
    QuorGameObjScoreSpan* getScoreSpan(int span) const;

    int userid = 0;
    int opt = 0;
    int teammate = 0;
    std::string nickname;
    int sexy = 0;
    std::unique_ptr<QuorGameObjFightSprite> sprite;
    int teamid = 0;
    int score = 0;
    int teamflag = 0;
    std::vector<std::unique_ptr<QuorGameObjScoreSpan>> scoreSpans;
    std::unique_ptr<QuorGameObjKillInfo> killInfo;

private:
    void setCommonData(const qv::obj_fightuser& user);
};
