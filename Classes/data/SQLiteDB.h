// A connection to one database file, owned for the life of the object; every user opens its
// own, works and closes it again.
#pragma once

#include "data/SQLiteQuery.h"

struct sqlite3;

class SQLiteDB {
public:
    SQLiteDB() = default;
    // Closes the connection.
    ~SQLiteDB();
    SQLiteDB(const SQLiteDB&) = delete;
    SQLiteDB& operator=(const SQLiteDB&) = delete;

    // Opens `path` read-write, creating the file when missing; a connection already open is
    // closed first. The bool is kept for callers and has no effect. False when SQLite refuses.
    bool open(const char* path, bool create);
    // Closes the connection when open; safe to call twice or when never opened. A transaction
    // never committed is rolled back by SQLite.
    void close();

    // Runs one or more statements of fixed text; true on success. No error text is kept.
    bool exec(const char* sql);
    bool begin();
    bool commit();
    bool rollback();

    // Prepares the first statement of `sql`. The returned query holds no statement when the
    // connection is closed or the text does not prepare; values go in only through its binds.
    SQLiteQuery query(const char* sql);

    // The SQLite library version text.
    static const char* version();

private:
    sqlite3* m_handle = nullptr;
};
