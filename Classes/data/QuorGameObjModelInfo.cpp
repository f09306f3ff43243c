// A group of game modes of the hall.
#include "data/QuorGameObjModelInfo.h"

#include "obj_modelinfo.pb.h"

// Builds the group by looking each mode up by modelid before appending, so a repeated mode keeps
// the position of its first listing.
QuorGameObjModelInfo::QuorGameObjModelInfo(const qv::obj_modelinfo& info) : modeltype(info.modeltype())
{
    for (const qv::obj_model& entry : info.obj()) {
        const int id = entry.modelid();
        QuorGameObjModel* model = models.find([id](const QuorGameObjModel& m) { return m.modelid == id; });
        if (!model) model = models.emplace();
        model->freshData(entry);
    }
}
