// Filling a profile from obj_user.
#include "data/QuorGameObjUser.h"

#include "data/GameUser.h"

#include "obj_user.pb.h"

// Fills a profile in one of two ways: resetData replaces the whole of the message's fields, giving
// absent ones a default, while freshData overlays the fields present and keeps the rest. When
// m_owner is set, resetData and setGameServerId also copy the game server id to it. Pick resetData
// for a complete profile and freshData for a partial update, since a partial message given to
// resetData would wipe what it omits.
void QuorGameObjUser::resetData(const qv::obj_user& u)
{
    userid = u.userid();
    nickname = u.has_nickname() ? u.nickname() : std::string();
    sexy = u.has_sexy() ? u.sexy() : 0;
    icon = u.has_icon() ? u.icon() : 0;
    gold = u.has_gold() ? u.gold() : 0;
    money = u.has_money() ? u.money() : 0;
    phone = u.has_phone() ? u.phone() : std::string();
    // The four grading fields fall back to 1 where the other numbers, stars included, fall back to
    // 0: a message with just a userid gives grading 1, star 0.
    grading = u.has_grading() ? u.grading() : 1;
    star = u.has_star() ? u.star() : 0;
    // Without a server id the player counts as being in the hall.
    gameserverid = u.has_gameserverid() ? u.gameserverid() : GameUser::kHallServerId;
    maxgrading = u.has_maxgrading() ? u.maxgrading() : 1;
    maxstar = u.has_maxstar() ? u.maxstar() : 0;
    normalcnt = u.has_normalcnt() ? u.normalcnt() : 0;
    teamcnt = u.has_teamcnt() ? u.teamcnt() : 0;
    spritecnt = u.has_spritecnt() ? u.spritecnt() : 0;
    normalwin = u.has_normalwin() ? u.normalwin() : 0;
    teamwin = u.has_teamwin() ? u.teamwin() : 0;
    end_awardid = u.has_end_awardid() ? u.end_awardid() : 0;
    floggrading = u.has_floggrading() ? u.floggrading() : 1;
    flogstar = u.has_flogstar() ? u.flogstar() : 0;
    maxfloggrading = u.has_maxfloggrading() ? u.maxfloggrading() : 1;
    maxflogstar = u.has_maxflogstar() ? u.maxflogstar() : 0;
    flogend_awardid = u.has_flogend_awardid() ? u.flogend_awardid() : 0;
    level = u.has_level() ? u.level() : 0;
    exp = u.has_exp() ? u.exp() : 0;
    needexp = u.has_needexp() ? u.needexp() : 0;
    // Done after the fallback above is applied, so the owner receives the hall id too when the
    // message has none.
    if (m_owner) m_owner->gameServerId = gameserverid;
}

// Partial update: with gold 500 and level 3 held, a message carrying only gold 450 leaves gold 450
// and level 3. A field sent as zero is still present and does overwrite.
void QuorGameObjUser::freshData(const qv::obj_user& u)
{
    userid = u.userid();
    if (u.has_nickname()) nickname = u.nickname();
    if (u.has_sexy()) sexy = u.sexy();
    if (u.has_icon()) icon = u.icon();
    if (u.has_gold()) gold = u.gold();
    if (u.has_money()) money = u.money();
    if (u.has_phone()) phone = u.phone();
    if (u.has_grading()) grading = u.grading();
    if (u.has_star()) star = u.star();
    if (u.has_gameserverid()) gameserverid = u.gameserverid();
    if (u.has_maxgrading()) maxgrading = u.maxgrading();
    if (u.has_maxstar()) maxstar = u.maxstar();
    if (u.has_normalcnt()) normalcnt = u.normalcnt();
    if (u.has_teamcnt()) teamcnt = u.teamcnt();
    if (u.has_spritecnt()) spritecnt = u.spritecnt();
    if (u.has_normalwin()) normalwin = u.normalwin();
    if (u.has_teamwin()) teamwin = u.teamwin();
    if (u.has_end_awardid()) end_awardid = u.end_awardid();
    if (u.has_floggrading()) floggrading = u.floggrading();
    if (u.has_flogstar()) flogstar = u.flogstar();
    if (u.has_maxfloggrading()) maxfloggrading = u.maxfloggrading();
    if (u.has_maxflogstar()) maxflogstar = u.maxflogstar();
    if (u.has_flogend_awardid()) flogend_awardid = u.flogend_awardid();
    if (u.has_level()) level = u.level();
    if (u.has_exp()) exp = u.exp();
    if (u.has_needexp()) needexp = u.needexp();
}

void QuorGameObjUser::setGameServerId(int id)
{
    gameserverid = id;
    // A profile without an owner just stores the id.
    if (m_owner) m_owner->gameServerId = id;
}
