// A fighter's health bar, kept by the battle map in its bar layer above the fighter. Its user data is
// the member record.
#pragma once

#include "engine/nodes/Node.h"

class QuorGameObjFightUser;

class FightBlood : public engine::Node {
public:
    // Null without a record.
    static FightBlood* create(QuorGameObjFightUser* record);
    using engine::Node::init;
    bool init(QuorGameObjFightUser* record);

    QuorGameObjFightUser* getRecord() const { return static_cast<QuorGameObjFightUser*>(getUserData()); }
    int getUserId() const { return userId; }

    int userId = 0;
};
