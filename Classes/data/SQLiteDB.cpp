// The connection: open, close, plain statements and preparing queries.
#include "data/SQLiteDB.h"

#include <sqlite3.h>

SQLiteDB::~SQLiteDB()
{
    close();
}

bool SQLiteDB::open(const char* path, bool)
{
    close();
    if (!path) return false;
    sqlite3* handle = nullptr;
    int rc = sqlite3_open(path, &handle);
    if (rc != SQLITE_OK) {
        // SQLite hands back a handle even when opening fails; it must still be released.
        sqlite3_close(handle);
        return false;
    }
    m_handle = handle;
    return true;
}

void SQLiteDB::close()
{
    if (!m_handle) return;
    // The v2 close releases the connection even when a query outlives it: the connection goes
    // once that statement is finalized, instead of staying open and leaking.
    sqlite3_close_v2(m_handle);
    m_handle = nullptr;
}

bool SQLiteDB::exec(const char* sql)
{
    if (!m_handle || !sql) return false;
    return sqlite3_exec(m_handle, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool SQLiteDB::begin()
{
    return exec("BEGIN TRANSACTION;");
}

bool SQLiteDB::commit()
{
    return exec("COMMIT TRANSACTION;");
}

bool SQLiteDB::rollback()
{
    return exec("ROLLBACK TRANSACTION;");
}

SQLiteQuery SQLiteDB::query(const char* sql)
{
    sqlite3_stmt* statement = nullptr;
    if (m_handle && sql && sqlite3_prepare_v2(m_handle, sql, -1, &statement, nullptr) != SQLITE_OK) {
        sqlite3_finalize(statement);
        statement = nullptr;
    }
    return SQLiteQuery(statement);
}

const char* SQLiteDB::version()
{
    return sqlite3_libversion();
}
