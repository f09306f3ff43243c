// One group of game modes of the hall (an obj_modelinfo): its type and its modes in order.
#pragma once

#include "data/GameRecordList.h"
#include "data/QuorGameObjModel.h"

namespace qv {
class obj_modelinfo;
}

class QuorGameObjModelInfo {
public:
    // The group of `info`: a mode listed twice is one entry carrying the fields of both, the later
    // ones winning.
    explicit QuorGameObjModelInfo(const qv::obj_modelinfo& info);
    virtual ~QuorGameObjModelInfo() = default;

    int modeltype = 0;
    GameRecordList<QuorGameObjModel> models;
};
