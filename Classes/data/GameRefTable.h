// A reference table kept in a local database file: its file and fixed SQL texts, the start-up read,
// and the transaction that stores one reply's rows.
#pragma once

#include "data/SQLiteDB.h"
#include "data/SQLiteQuery.h"
#include "data/SQLiteResult.h"

#include <functional>
#include <string>

// The SQL texts are fixed; values only ever go in through binds.
struct GameRefTableDef {
    const char* file;     // in the versioned data folder
    const char* create;   // CREATE TABLE IF NOT EXISTS ...
    const char* select;   // SELECT * FROM ...
    const char* replace;  // REPLACE INTO ... VALUES(?, ...); null for read-only tables
};

class GameRefTable {
public:
    // Opens the table's file (creating it and the table when missing) and calls `row` for each row in
    // the order SQLite returns them. False, with a log line, when the file cannot be opened.
    static bool load(const GameRefTableDef& table, const std::function<void(const SQLiteResult&)>& row);

    // A NULL text column reads as the empty text.
    static std::string text(const SQLiteResult& row, int column);
    // A NULL or empty BLOB reads as zero bytes; the bytes are copied.
    static std::string blob(const SQLiteResult& row, int column);
};

// Stores the rows of one reply in one transaction: made on the stack, bound once per row, committed
// once. When the file cannot be opened (or the statement not prepared) every call does nothing and
// commit() reports the failure, so the caller keeps the update time where it was.
class GameRefTableWriter {
public:
    explicit GameRefTableWriter(const GameRefTableDef& table);
    // Rolls back a transaction that was not committed.
    ~GameRefTableWriter();
    GameRefTableWriter(const GameRefTableWriter&) = delete;
    GameRefTableWriter& operator=(const GameRefTableWriter&) = delete;

    bool isOpen() const { return m_ok; }
    // The statement, rewound for the next row's binds.
    SQLiteQuery& row();
    // Runs the row bound since row().
    void store();
    // Commits when every row was stored; else rolls back. True when the rows are in the file.
    bool commit();
    // commit(), and only when the rows are in the file, stores the reply's update time (when it
    // carries one that differs) under the reply's type name: rows lost to a failed write are asked
    // for again with the old time.
    bool commitReply(const char* replyTypeName, bool hasUpdateTime, int updateTime);

private:
    const GameRefTableDef& m_table;
    SQLiteDB m_db;
    SQLiteQuery m_query;
    bool m_ok = false;
    bool m_inTransaction = false;
};
