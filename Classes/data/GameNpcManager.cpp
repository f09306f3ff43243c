// The NPC table.
#include "data/GameNpcManager.h"

#include "core/GameDelegate.h"
#include "core/GameUpdateTime.h"
#include "data/GameRefTable.h"

#include "msg_npc.pb.h"

namespace {

// Keeps the NPC table in memory and in npc.db. Loading fills the list from the database, then the
// server's reply is merged into it row by row, and each merged record is written back whole. The
// request sends the update time stored under this name, and the reply commits its own under it, so
// the two must stay the same.
constexpr const char* kRspNpc = "qv.rsp_npc";

// The eleven columns are read by position in loadDB and bound in the same order in onRspNpc; a new
// column has to be added in all three places.
const GameRefTableDef kTable = {
    "npc.db",
    "CREATE TABLE IF NOT EXISTS tNpc(   fId INTEGER PRIMARY KEY,   fNpcName TEXT,   fDesc TEXT,   fNpcType "
    "INTEGER,   fFigure INTEGER,   fCanCross INTEGER,   fVolumeType INTEGER,   fLong INTEGER,   fWide INTEGER,   "
    "fSkillEffect INTEGER,   fDelayTime INTEGER);",
    "SELECT * FROM tNpc",
    "REPLACE INTO tNpc(fId, fNpcName, fDesc, fNpcType, fFigure, fCanCross, fVolumeType, fLong, fWide, "
    "fSkillEffect, fDelayTime) VALUES(?,?,?,?,?,?,?,?,?,?,?)",
};

}  // namespace

void GameNpcManager::initDafult()
{
    m_replied = false;
    m_npcs.clear();
    loadDB();
    onReqNpc();
}

void GameNpcManager::loadDB()
{
    GameRefTable::load(kTable, [this](const SQLiteResult& row) {
        QuorGameObjNpc* record = m_npcs.emplace();
        record->id = row.getInt(0);
        record->name = GameRefTable::text(row, 1);
        record->desc = GameRefTable::text(row, 2);
        record->npctype = row.getInt(3);
        record->figure = row.getInt(4);
        // The column holds a number: above 0 reads as crossable, and onRspNpc writes it back as 1
        // or 0.
        record->cancross = row.getInt(5) > 0;
        record->volumetype = row.getInt(6);
        record->long_ = row.getInt(7);
        record->wide = row.getInt(8);
        record->skilleffect = row.getInt(9);
        record->delaytime = row.getInt(10);
    });
}

int GameNpcManager::onReqNpc()
{
    // Registered anew for each request, because the reply handler removes it.
    registerHandler(MakeDelegate(this, &GameNpcManager::onRspNpc));
    qv::req_npc request;
    request.set_userid(userId());
    request.set_updatetime(GameUpdateTime::getInstance()->getUpdateTime(kRspNpc));
    return send(request);
}

QuorGameObjNpc* GameNpcManager::getNpcById(int id) const
{
    return m_npcs.find([id](const QuorGameObjNpc& n) { return n.id == id; });
}

// Changes the record in place and copies only the fields that came: if NPC 7 is known and its row
// has just figure 12, its name, size and the rest stay. The result is the full record, which the
// caller needs because REPLACE overwrites the whole database row.
QuorGameObjNpc* GameNpcManager::mergeRow(GameRecordIndex<QuorGameObjNpc>& ids, const qv::obj_npc& row)
{
    QuorGameObjNpc* record = ids.find(row.npcid());
    if (!record) {
        // A new NPC takes every field; one that does not say it blocks can be crossed.
        record = m_npcs.emplace();
        ids.add(row.npcid(), record);
        // Has to come before the copies below, so that a row that does say false still wins.
        record->cancross = true;
    }
    record->id = row.npcid();
    copyIf(row.has_npcname(), record->name, row.npcname());
    copyIf(row.has_desc(), record->desc, row.desc());
    copyIf(row.has_npctype(), record->npctype, row.npctype());
    copyIf(row.has_figure(), record->figure, row.figure());
    copyIf(row.has_cancross(), record->cancross, row.cancross());
    copyIf(row.has_volumetype(), record->volumetype, row.volumetype());
    copyIf(row.has_long_(), record->long_, row.long_());
    copyIf(row.has_wide(), record->wide, row.wide());
    copyIf(row.has_skilleffect(), record->skilleffect, row.skilleffect());
    copyIf(row.has_delaytime(), record->delaytime, row.delaytime());
    return record;
}

bool GameNpcManager::onRspNpc(const qv::rsp_npc& reply)
{
    unregisterHandler<qv::rsp_npc>();
    m_replied = true;
    if (reply.npcs_size() == 0) return false;
    GameRefTableWriter writer(kTable);
    // Makes room for the case where every row is new: with 300 NPCs loaded and 20 in the reply,
    // 320.
    m_npcs.reserve(m_npcs.size() + reply.npcs_size());
    GameRecordIndex<QuorGameObjNpc> ids(
        m_npcs, [](const QuorGameObjNpc& n) { return n.id; }, reply.npcs_size());
    for (const qv::obj_npc& row : reply.npcs()) {
        const QuorGameObjNpc* r = mergeRow(ids, row);
        // The record's own texts outlive the row's step: bound without a copy.
        writer.row() << r->id << SQLiteKeptText(r->name) << SQLiteKeptText(r->desc) << r->npctype << r->figure
                     << (r->cancross ? 1 : 0) << r->volumetype << r->long_ << r->wide << r->skilleffect << r->delaytime;
        // Must run before the record's name or desc changes again, since the bound texts point
        // into it.
        writer.store();
    }
    // Called once, after the last row is stored; an empty reply has already returned and keeps the
    // old time.
    writer.commitReply(kRspNpc, reply.has_updatetime(), reply.updatetime());
    return true;
}
