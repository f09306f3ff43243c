// A prepared statement with bind positions assigned in the order of the << calls.
#pragma once

#include "data/SQLiteBlob.h"
#include "data/SQLiteResult.h"

#include <string>

struct sqlite3_stmt;

// A text bound without a copy: the caller keeps it alive and unchanged until the statement is
// finalized or the same position is bound again (a record's own field, stored row by row).
struct SQLiteKeptText {
    explicit SQLiteKeptText(const std::string& kept) : text(kept.data()), length(static_cast<int>(kept.size())) {}
    const char* text;
    int length;
};

class SQLiteQuery {
public:
    // Only SQLiteDB::query makes one; it is handed over by move, never copied.
    SQLiteQuery(SQLiteQuery&& other) noexcept;
    SQLiteQuery& operator=(SQLiteQuery&& other) noexcept;
    SQLiteQuery(const SQLiteQuery&) = delete;
    SQLiteQuery& operator=(const SQLiteQuery&) = delete;
    // Finalizes the statement.
    ~SQLiteQuery();

    // Each bind takes the next position (from 1). Texts and blobs are copied, so the caller's
    // bytes need not outlive the call; a null text binds NULL. On a statement that failed to
    // prepare every call does nothing.
    SQLiteQuery& operator<<(int value);
    SQLiteQuery& operator<<(double value);
    SQLiteQuery& operator<<(const char* text);
    SQLiteQuery& operator<<(const SQLiteBlob& blob);
    SQLiteQuery& operator<<(const SQLiteKeptText& text);

    // Rewinds the statement and the bind counter; bound values stay until rebound.
    void reset();
    // Runs one step: true when the statement ran to completion.
    bool exec();
    // A cursor over this statement, valid while this query lives.
    SQLiteResult query();

private:
    friend class SQLiteDB;
    explicit SQLiteQuery(sqlite3_stmt* statement) : m_statement(statement) {}
    void finalize();

    sqlite3_stmt* m_statement = nullptr;
    int m_bindCount = 0;
};
