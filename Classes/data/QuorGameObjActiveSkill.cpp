// The active skill's aim record.
#include "data/QuorGameObjActiveSkill.h"

#include "msg_skill.pb.h"

// Builds a new aim record and frees the previous one, so pointers to that end here. Distances the
// message omits are 0, not their earlier values.
void QuorGameObjActiveSkill::setAppearType(const qv::obj_effect_appear_type& message)
{
    appear = std::make_unique<QuorGameObjAppearType>();
    appear->type = message.type();
    if (message.has_perdis()) appear->perdis = message.perdis();
    if (message.has_mindis()) appear->mindis = message.mindis();
    if (message.has_maxdis()) appear->maxdis = message.maxdis();
}
