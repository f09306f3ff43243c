// Local tables and new-sprite marks.
#include "data/PlayerLocalDataManager.h"

#include "data/GameRefTable.h"
#include "engine/Log.h"

#include <algorithm>

namespace {

// Reads three tables of localdata.db into memory lists and answers lookups from those lists, not
// from the database. Each table has a definition here and a loader that picks columns by position,
// so the column order and the numbers in the loader must be changed together. The new-sprite marks
// are a separate list that loading leaves alone.
const GameRefTableDef kBuffTable = {
    "localdata.db",
    "CREATE TABLE IF NOT EXISTS tBuff(   fId INTEGER PRIMARY KEY,   fBuff INTEGER,   fFile TEXT,   fPositionType "
    "INTEGER,\tfSound TEXT);",
    "SELECT * FROM tBuff",
    nullptr,
};

const GameRefTableDef kPropTable = {
    "localdata.db",
    "CREATE TABLE IF NOT EXISTS fPropInfo(   fId INTEGER PRIMARY KEY,   fProptype INTEGER,\tfName TEXT,   "
    "fEffectid INTEGER,   fIcon TEXT,\tfDesc TEXT,   fShowtype INTEGER,   fShowVaule INTEGER,   fDesc1 TEXT);",
    "SELECT * FROM fPropInfo",
    nullptr,
};

// IF NOT EXISTS leaves a table already in the file as it is, and SELECT * returns the columns in
// that table's order. Editing this statement alone does not change an existing file.
const GameRefTableDef kZorderTable = {
    "localdata.db",
    "CREATE TABLE IF NOT EXISTS tEffectZOrder(   fId INTEGER PRIMARY KEY,   fEffectFile TEXT,   fZorder INTEGER);",
    "SELECT * FROM tEffectZOrder",
    nullptr,
};

}  // namespace

void PlayerLocalDataManager::initDefault()
{
    loadBuffDB();
    loadPropInfoDB();
    loadZorderInfoDB();
}

void PlayerLocalDataManager::loadBuffDB()
{
    // Reloading replaces the records, so pointers from the buff getters do not survive it.
    m_buffs.clear();
    GameRefTable::load(kBuffTable, [this](const SQLiteResult& row) {
        QuorGameLocalObjBuff* record = m_buffs.emplace();
        // Column 0, the row's fId, is not kept; buffs are found by fBuff in column 1.
        record->buffid = row.getInt(1);
        record->file = GameRefTable::text(row, 2);
        record->positiontype = row.getInt(3);
        record->sound = GameRefTable::text(row, 4);
    });
}

void PlayerLocalDataManager::loadPropInfoDB()
{
    m_props.clear();
    GameRefTable::load(kPropTable, [this](const SQLiteResult& row) {
        // The type picks the help's prop tab; a row of another type has no place and is left out.
        const int type = row.getInt(1);
        // The range is checked before the cast below, so only values from PROP_TYPE_1 to
        // PROP_TYPE_3 become a PROP_TYPE.
        if (type < PROP_TYPE_1 || type > PROP_TYPE_3) {
            engine::log("PlayerLocalDataManager: prop %d has unknown type %d; left out", row.getInt(0), type);
            return;
        }
        // The constructor takes columns 0 to 8 in table order, so a column added in the middle
        // shifts the arguments after it.
        m_props.emplace(row.getInt(0), static_cast<PROP_TYPE>(type), GameRefTable::text(row, 2), row.getInt(3),
                        GameRefTable::text(row, 4), GameRefTable::text(row, 5), row.getInt(6), row.getInt(7),
                        GameRefTable::text(row, 8));
    });
}

void PlayerLocalDataManager::loadZorderInfoDB()
{
    m_zorders.clear();
    GameRefTable::load(kZorderTable, [this](const SQLiteResult& row) {
        QuorGameLocalObjEffectZorder* record = m_zorders.emplace();
        record->file = GameRefTable::text(row, 1);
        record->zorder = row.getInt(2);
    });
}

QuorGameLocalObjBuff* PlayerLocalDataManager::getBuffByBuffId(int buffid) const
{
    // fBuff is not the table's key, so several rows may share a value; the first one loaded is
    // returned.
    return m_buffs.find([buffid](const QuorGameLocalObjBuff& b) { return b.buffid == buffid; });
}

QuorGameLocalObjPropInfo* PlayerLocalDataManager::getPropById(int id) const
{
    return m_props.find([id](const QuorGameLocalObjPropInfo& p) { return p.id == id; });
}

QuorGameLocalObjPropInfo* PlayerLocalDataManager::getPropByEffectId(int effectid) const
{
    // Several props may share an effect id, and the first one loaded wins. A lookup by id has no
    // such ambiguity, since fId is the primary key.
    return m_props.find([effectid](const QuorGameLocalObjPropInfo& p) { return p.effectid == effectid; });
}

void PlayerLocalDataManager::getPropByPropType(PROP_TYPE type, std::vector<QuorGameLocalObjPropInfo*>& out) const
{
    // The caller's vector is reused, so results of an earlier call are gone. The pointers put in
    // it hold until the props are loaded again.
    out.clear();
    for (const auto& prop : m_props)
        if (prop->proptype == type) out.push_back(prop.get());
}

void PlayerLocalDataManager::clearPropShow()
{
    // Only showleft is written; showvalue keeps the loaded number, so the reset can be repeated.
    for (const auto& prop : m_props) prop->showleft = prop->showvalue;
}

int PlayerLocalDataManager::getEffectZorder(const char* file) const
{
    // A null name must be caught here, before it is compared with the stored names.
    if (!file) return 1;
    const QuorGameLocalObjEffectZorder* entry =
        m_zorders.find([file](const QuorGameLocalObjEffectZorder& z) { return z.file == file; });
    // An unlisted file and one listed with zorder 1 give the same answer.
    return entry ? entry->zorder : 1;
}

void PlayerLocalDataManager::appendNewHead(int spriteid)
{
    if (std::find(m_newHeads.begin(), m_newHeads.end(), spriteid) == m_newHeads.end()) m_newHeads.push_back(spriteid);
}

void PlayerLocalDataManager::removeNewHead(int spriteid)
{
    // An id without a mark leaves the list unchanged, so callers need not ask first.
    m_newHeads.erase(std::remove(m_newHeads.begin(), m_newHeads.end(), spriteid), m_newHeads.end());
}

bool PlayerLocalDataManager::hasNewHeadById(int spriteid) const
{
    // With marks 7 and 9, asking for -1 or 7 gives true and asking for 8 gives false. Since -1
    // means any mark, it cannot serve as a sprite id here.
    if (spriteid == -1) return !m_newHeads.empty();
    return std::find(m_newHeads.begin(), m_newHeads.end(), spriteid) != m_newHeads.end();
}
