// Reading and writing reference tables.
#include "data/GameRefTable.h"

#include "core/GameComm.h"
#include "core/GameUpdateTime.h"
#include "engine/Log.h"
#include "engine/platform/FileUtils.h"

namespace {

// Opens the table's file, creating the data folder and the file when missing.
bool openTable(SQLiteDB& db, const GameRefTableDef& table, std::string& path)
{
    path = GameComm::getDBFilePath(table.file);
    const std::string folder = path.substr(0, path.find_last_of('/') + 1);
    engine::FileUtils::getInstance()->createDirectory(folder, 0700);
    return db.open(path.c_str(), true);
}

}  // namespace

bool GameRefTable::load(const GameRefTableDef& table, const std::function<void(const SQLiteResult&)>& row)
{
    std::string path;
    SQLiteDB db;
    if (!openTable(db, table, path)) {
        engine::log("GameRefTable: cannot open %s", path.c_str());
        return false;
    }
    db.exec(table.create);
    {
        SQLiteQuery query = db.query(table.select);
        SQLiteResult result = query.query();
        while (result.fetch_row()) row(result);
    }
    db.close();
    return true;
}

std::string GameRefTable::text(const SQLiteResult& row, int column)
{
    const char* value = row.getString(column);
    return value ? std::string(value) : std::string();
}

std::string GameRefTable::blob(const SQLiteResult& row, int column)
{
    SQLiteBlob bytes = row.getBlob(column);
    if (!bytes.data || bytes.length <= 0) return std::string();
    return std::string(static_cast<const char*>(bytes.data), static_cast<size_t>(bytes.length));
}

GameRefTableWriter::GameRefTableWriter(const GameRefTableDef& table) : m_table(table), m_query(m_db.query(nullptr))
{
    std::string path;
    if (!openTable(m_db, table, path)) {
        engine::log("GameRefTable: cannot open %s, rows kept in memory only", path.c_str());
        return;
    }
    // A file that lost its table (or a new one) gets it back before the rows go in.
    m_db.exec(table.create);
    if (!m_db.begin()) {
        engine::log("GameRefTable: cannot begin a transaction on %s", path.c_str());
        return;
    }
    m_inTransaction = true;
    // A statement that does not prepare refuses its first row, which rolls the whole reply back.
    m_query = m_db.query(table.replace);
    m_ok = true;
}

GameRefTableWriter::~GameRefTableWriter()
{
    m_query = m_db.query(nullptr);
    if (m_inTransaction) m_db.rollback();
}

SQLiteQuery& GameRefTableWriter::row()
{
    m_query.reset();
    return m_query;
}

void GameRefTableWriter::store()
{
    if (m_ok && !m_query.exec()) {
        engine::log("GameRefTable: a row of %s was refused", m_table.file);
        m_ok = false;
    }
}

bool GameRefTableWriter::commit()
{
    if (!m_inTransaction) return false;
    // The statement goes before the transaction ends, so COMMIT never waits on it.
    m_query = m_db.query(nullptr);
    m_inTransaction = false;
    if (m_ok && m_db.commit()) return true;
    engine::log("GameRefTable: the rows of %s were not stored", m_table.file);
    m_db.rollback();
    m_ok = false;
    return false;
}

bool GameRefTableWriter::commitReply(const char* replyTypeName, bool hasUpdateTime, int updateTime)
{
    if (!commit()) return false;
    GameUpdateTime* times = GameUpdateTime::getInstance();
    if (hasUpdateTime && updateTime != times->getUpdateTime(replyTypeName))
        times->addUpdateTime(replyTypeName, updateTime);
    return true;
}
