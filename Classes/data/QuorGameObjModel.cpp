// A game mode of the hall.
#include "data/QuorGameObjModel.h"

#include "obj_modelinfo.pb.h"

// Overlays a mode entry on the record, so several entries for one mode can add up. With maxplayer
// 10 and playtime 300 held, an entry carrying only playtime 600 leaves 10 and 600; on a new record
// an absent hasfog stays true.
void QuorGameObjModel::freshData(const qv::obj_model& model)
{
    modelid = model.modelid();
    if (model.has_seq()) seq = model.seq();
    if (model.has_name()) name = model.name();
    if (model.has_desc()) desc = model.desc();
    if (model.has_icon()) icon = model.icon();
    if (model.has_status()) status = model.status();
    if (model.has_mapid()) mapid = model.mapid();
    if (model.has_maxplayer()) maxplayer = model.maxplayer();
    if (model.has_teammember()) teammember = model.teammember();
    if (model.has_playtime()) playtime = model.playtime();
    if (model.has_hasfog()) hasfog = model.hasfog();
    if (model.has_gradeid()) gradeid = model.gradeid();
}
