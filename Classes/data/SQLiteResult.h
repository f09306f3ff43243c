// A row cursor over a statement borrowed from the SQLiteQuery that made it.
#pragma once

#include "data/SQLiteBlob.h"

struct sqlite3_stmt;

class SQLiteResult {
public:
    // Borrows `statement` (may be null); valid only while the owning query lives.
    explicit SQLiteResult(sqlite3_stmt* statement) : m_statement(statement) {}
    // Only forgets the statement; the query finalizes it.
    ~SQLiteResult() = default;

    // Steps to the next row: true when there is one, false at the end, on any error and on a
    // statement that failed to prepare.
    bool fetch_row();

    // Columns of the current row, numbered from 0. A column that is past the row (an older file
    // with fewer columns) or read with no current row reads as NULL: 0, null text, empty blob.
    int getInt(int column) const;
    double getFloat(int column) const;
    // Null for a NULL column; the text is valid until the next step.
    const char* getString(int column) const;
    // Length 0 for a NULL or empty column; the data pointer is never null.
    SQLiteBlob getBlob(int column) const;
    // The column's name from the statement (null past the last column).
    const char* fieldName(int column) const;
    // SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_TEXT, SQLITE_BLOB or SQLITE_NULL.
    int fieldType(int column) const;

private:
    bool hasColumn(int column) const;

    sqlite3_stmt* m_statement;
};
