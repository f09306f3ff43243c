// The skill effect's effect kinds.
#include "data/QuorGameObjSkillEffect.h"

#include "msg_skilleffect.pb.h"

// Keeps one entry per effecttype: a known type is updated in place and an unknown one is appended,
// so a partial message changes just the fields it carries.
void QuorGameObjSkillEffect::appendEffectType(const qv::obj_effect_type& m)
{
    QuorGameObjEffectType* e =
        effecttypes.find([&](const QuorGameObjEffectType& t) { return t.effecttype == m.effecttype(); });
    if (!e) e = effecttypes.emplace();
    // Gives a new entry its key, without which the next message of this type would append another.
    e->effecttype = m.effecttype();
    if (m.has_showtime()) e->showtime = m.showtime();
    if (m.has_long_()) e->long_ = m.long_();
    if (m.has_wide()) e->wide = m.wide();
    if (m.has_towho()) e->towho = m.towho();
    if (m.has_range()) e->range = m.range();
    if (m.has_rate()) e->rate = m.rate();
    if (m.has_valuetype()) e->valuetype = m.valuetype();
    if (m.has_value()) e->value = m.value();
}
