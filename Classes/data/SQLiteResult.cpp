// The row cursor. Column reads are checked against the current row, since files written by
// older versions may hold fewer columns than the loaders read.
#include "data/SQLiteResult.h"

#include <sqlite3.h>

namespace {
const unsigned char kNoBytes[1] = {0};
}

bool SQLiteResult::fetch_row()
{
    return m_statement && sqlite3_step(m_statement) == SQLITE_ROW;
}

bool SQLiteResult::hasColumn(int column) const
{
    return m_statement && column >= 0 && column < sqlite3_data_count(m_statement);
}

int SQLiteResult::getInt(int column) const
{
    return hasColumn(column) ? sqlite3_column_int(m_statement, column) : 0;
}

double SQLiteResult::getFloat(int column) const
{
    return hasColumn(column) ? sqlite3_column_double(m_statement, column) : 0.0;
}

const char* SQLiteResult::getString(int column) const
{
    if (!hasColumn(column)) return nullptr;
    return reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column));
}

SQLiteBlob SQLiteResult::getBlob(int column) const
{
    if (!hasColumn(column)) return SQLiteBlob(kNoBytes, 0);
    // The pointer first, then the size, as SQLite asks: the size call may convert the value.
    const void* data = sqlite3_column_blob(m_statement, column);
    int length = sqlite3_column_bytes(m_statement, column);
    if (!data || length <= 0) return SQLiteBlob(kNoBytes, 0);
    return SQLiteBlob(data, length);
}

const char* SQLiteResult::fieldName(int column) const
{
    if (!m_statement || column < 0 || column >= sqlite3_column_count(m_statement)) return nullptr;
    return sqlite3_column_name(m_statement, column);
}

int SQLiteResult::fieldType(int column) const
{
    return hasColumn(column) ? sqlite3_column_type(m_statement, column) : SQLITE_NULL;
}
