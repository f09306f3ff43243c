// A row of the live ranking. It keeps its own copy of the rank record it shows: a rejoin starts the
// battle data again and frees every record, while the rows stay for the next push to renew.
#pragma once

#include "engine/nodes/Node.h"

#include "data/QuorGameObjFightRank.h"

// Main thread only.
class FightRankRow : public engine::Node {
public:
    // A row of `size` showing `record` (copied); autoreleased.
    static FightRankRow* create(const QuorGameObjFightRank& record, const engine::Size& size);
    using engine::Node::init;
    bool init(const QuorGameObjFightRank& record, const engine::Size& size);

    // The record as of the last push that reached this row.
    const QuorGameObjFightRank& getRecord() const { return record; }
    void setRecord(const QuorGameObjFightRank& value) { record = value; }

private:
    QuorGameObjFightRank record;
};
