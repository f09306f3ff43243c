// The gift skill's per-colour effects.
#include "data/QuorGameObjGiftSkill.h"

#include "msg_skill.pb.h"

// Keeps one entry per tocolortype by searching before appending, so repeated messages for a type
// refine the same entry.
void QuorGameObjGiftSkill::appendToColor(const qv::obj_to_color& m)
{
    QuorGameObjToColor* entry =
        tocolor.find([&](const QuorGameObjToColor& e) { return e.tocolortype == m.tocolortype(); });
    if (!entry) entry = tocolor.emplace();
    // Needed for a new entry, whose zeroed key would not match the next message of this type.
    entry->tocolortype = m.tocolortype();
    if (m.has_color()) entry->color = m.color();
    if (m.has_effecttype()) entry->effecttype = m.effecttype();
    if (m.has_valuetype1()) entry->valuetype1 = m.valuetype1();
    if (m.has_value()) entry->value = m.value();
    if (m.has_rate()) entry->rate = m.rate();
}
