// A row of the live ranking with its own copy of the record.
#include "fight/FightRankRow.h"

FightRankRow* FightRankRow::create(const QuorGameObjFightRank& record, const engine::Size& size)
{
    return engine::createAutoreleased<FightRankRow>(record, size);
}

bool FightRankRow::init(const QuorGameObjFightRank& value, const engine::Size& size)
{
    if (!engine::Node::init()) return false;
    record = value;
    setContentSize(size);
    return true;
}
