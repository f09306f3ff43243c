// The prepared statement: binds by counter, steps and hands out its cursor.
#include "data/SQLiteQuery.h"

#include <sqlite3.h>

#include <cstring>
#include <utility>

// Carries one prepared statement through its life: the << calls bind values, exec() or the cursor
// from query() steps it, and reset() readies it for the next round. m_bindCount holds the last
// position bound; with a null m_statement binds do nothing and exec() fails. A move takes both and
// leaves the source null, so the statement is finalized once.
SQLiteQuery::SQLiteQuery(SQLiteQuery&& other) noexcept
    : m_statement(std::exchange(other.m_statement, nullptr)), m_bindCount(std::exchange(other.m_bindCount, 0))
{
}

SQLiteQuery& SQLiteQuery::operator=(SQLiteQuery&& other) noexcept
{
    if (this != &other) {
        // The statement held so far would leak if its pointer were just overwritten.
        finalize();
        m_statement = std::exchange(other.m_statement, nullptr);
        m_bindCount = std::exchange(other.m_bindCount, 0);
    }
    return *this;
}

SQLiteQuery::~SQLiteQuery()
{
    finalize();
}

void SQLiteQuery::finalize()
{
    if (!m_statement) return;
    sqlite3_finalize(m_statement);
    m_statement = nullptr;
}

SQLiteQuery& SQLiteQuery::operator<<(int value)
{
    if (m_statement) sqlite3_bind_int(m_statement, ++m_bindCount, value);
    return *this;
}

SQLiteQuery& SQLiteQuery::operator<<(double value)
{
    if (m_statement) sqlite3_bind_double(m_statement, ++m_bindCount, value);
    return *this;
}

SQLiteQuery& SQLiteQuery::operator<<(const char* text)
{
    if (!m_statement) return *this;
    ++m_bindCount;
    // Copied: the callers' texts are often temporaries that die before the step.
    if (text)
        sqlite3_bind_text(m_statement, m_bindCount, text, static_cast<int>(std::strlen(text)), SQLITE_TRANSIENT);
    else
        sqlite3_bind_null(m_statement, m_bindCount);
    return *this;
}

SQLiteQuery& SQLiteQuery::operator<<(const SQLiteKeptText& text)
{
    // SQLITE_STATIC makes SQLite keep the caller's pointer, which saves a copy for each row
    // stored.
    if (m_statement) sqlite3_bind_text(m_statement, ++m_bindCount, text.text, text.length, SQLITE_STATIC);
    return *this;
}

SQLiteQuery& SQLiteQuery::operator<<(const SQLiteBlob& blob)
{
    if (!m_statement) return *this;
    ++m_bindCount;
    // Null data with length 0 binds an empty blob, which is not NULL; null data with a positive
    // length binds NULL.
    if (blob.data && blob.length >= 0)
        sqlite3_bind_blob(m_statement, m_bindCount, blob.data, blob.length, SQLITE_TRANSIENT);
    else if (blob.length == 0)
        sqlite3_bind_zeroblob(m_statement, m_bindCount, 0);
    else
        sqlite3_bind_null(m_statement, m_bindCount);
    return *this;
}

void SQLiteQuery::reset()
{
    if (!m_statement) return;
    // SQLite refuses new binds on a stepped statement until it is reset, so reset() comes before
    // the next row's << calls.
    sqlite3_reset(m_statement);
    m_bindCount = 0;
}

bool SQLiteQuery::exec()
{
    // A statement that yields a row gives false here; read rows through query().
    return m_statement && sqlite3_step(m_statement) == SQLITE_DONE;
}

SQLiteResult SQLiteQuery::query()
{
    return SQLiteResult(m_statement);
}
