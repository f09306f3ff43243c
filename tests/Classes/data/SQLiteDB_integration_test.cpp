// The database wrapper against real SQLite files in a temporary folder.
#include "data/SQLiteDB.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/TempDir.h"

namespace {

const char* kCreate = "CREATE TABLE IF NOT EXISTS tRow (id INTEGER PRIMARY KEY, num INTEGER, scale REAL, "
                      "name TEXT, info BLOB);";
const char* kReplace = "REPLACE INTO tRow (id, num, scale, name, info) VALUES (?, ?, ?, ?, ?);";
const char* kSelect = "SELECT * FROM tRow ORDER BY id;";

struct Row {
    int id;
    int num;
    double scale;
    bool nullName;
    std::string name;
    std::string info;
};

std::string blobText(const SQLiteBlob& blob)
{
    return std::string(static_cast<const char*>(blob.data), blob.length);
}

std::vector<Row> readAll(const std::string& path)
{
    std::vector<Row> rows;
    SQLiteDB db;
    if (!db.open(path.c_str(), true)) return rows;
    SQLiteQuery query = db.query(kSelect);
    SQLiteResult result = query.query();
    while (result.fetch_row()) {
        const char* name = result.getString(3);
        rows.push_back({result.getInt(0), result.getInt(1), result.getFloat(2), name == nullptr, name ? name : "",
                        blobText(result.getBlob(4))});
    }
    return rows;
}

}  // namespace

// The writing pattern of the reply handlers: one transaction, one prepared REPLACE, reset and
// bind per row. Texts and blobs come from buffers that are overwritten before the step, so the
// stored bytes prove the binds copied them.
TEST(SQLiteDB, ReplaceRowsInOneTransactionAndReadThemBack)
{
    testsupport::TempDir dir;
    const std::string path = dir.file("rows.db");
    {
        SQLiteDB db;
        ASSERT_TRUE(db.open(path.c_str(), true));
        ASSERT_TRUE(db.exec(kCreate));
        ASSERT_TRUE(db.begin());
        SQLiteQuery replace = db.query(kReplace);
        struct In {
            int id;
            int num;
            double scale;
            const char* name;
            std::string info;
        };
        const std::vector<In> in = {
            {1, -7, 1.25, "first", std::string("a\0b", 3)},
            {2, 2147483647, 0.0, nullptr, ""},  // null text binds NULL; empty blob
            {3, 0, -3.5, "", std::string(300, 'x')},
            {1, 11, 2.5, "again", "z"},  // same key again: replaced
        };
        for (const In& row : in) {
            replace.reset();
            std::string name = row.name ? row.name : "";
            std::string info = row.info;
            replace << row.id << row.num << row.scale << (row.name ? name.c_str() : nullptr)
                    << SQLiteBlob(info.data(), static_cast<int>(info.size()));
            name.assign(name.size(), '#');
            info.assign(info.size(), '#');
            EXPECT_TRUE(replace.exec()) << "row " << row.id;
        }
        ASSERT_TRUE(db.commit());
    }

    const std::vector<Row> rows = readAll(path);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].id, 1);
    EXPECT_EQ(rows[0].num, 11);
    EXPECT_DOUBLE_EQ(rows[0].scale, 2.5);
    EXPECT_EQ(rows[0].name, "again");
    EXPECT_EQ(rows[0].info, "z");
    EXPECT_EQ(rows[1].num, 2147483647);
    EXPECT_TRUE(rows[1].nullName);
    EXPECT_EQ(rows[1].info, "");
    EXPECT_EQ(rows[2].num, 0);
    EXPECT_DOUBLE_EQ(rows[2].scale, -3.5);
    EXPECT_FALSE(rows[2].nullName);
    EXPECT_EQ(rows[2].name, "");
    EXPECT_EQ(rows[2].info, std::string(300, 'x'));
}

TEST(SQLiteDB, BindPositionsRestartAfterReset)
{
    testsupport::TempDir dir;
    SQLiteDB db;
    ASSERT_TRUE(db.open(dir.file("pairs.db").c_str(), true));
    ASSERT_TRUE(db.exec("CREATE TABLE t (a INTEGER, b INTEGER);"));
    SQLiteQuery insert = db.query("INSERT INTO t VALUES (?, ?);");
    insert << 1 << 2;
    ASSERT_TRUE(insert.exec());
    insert.reset();
    insert << 3 << 4;
    ASSERT_TRUE(insert.exec());
    // A value not rebound after a reset keeps its last binding.
    insert.reset();
    insert << 5;
    ASSERT_TRUE(insert.exec());

    SQLiteQuery select = db.query("SELECT * FROM t ORDER BY rowid;");
    SQLiteResult result = select.query();
    std::vector<std::pair<int, int>> got;
    while (result.fetch_row()) got.emplace_back(result.getInt(0), result.getInt(1));
    EXPECT_EQ(got, (std::vector<std::pair<int, int>>{{1, 2}, {3, 4}, {5, 4}}));
}

// A statement that does not prepare, or a connection that never opened, reads no rows and
// writes nothing, and every call on it is harmless.
TEST(SQLiteDB, FailedPrepareAndClosedConnectionDoNothing)
{
    testsupport::TempDir dir;
    SQLiteDB db;
    ASSERT_TRUE(db.open(dir.file("empty.db").c_str(), true));
    for (const char* sql : {"SELECT * FROM tMissing;", "REPLACE INTO tMissing VALUES (?);", "not sql at all", ""}) {
        SQLiteQuery query = db.query(sql);
        query << 1 << 2.0 << "text" << static_cast<const char*>(nullptr) << SQLiteBlob("ab", 2);
        query.reset();
        EXPECT_FALSE(query.exec()) << sql;
        SQLiteResult result = query.query();
        EXPECT_FALSE(result.fetch_row()) << sql;
        EXPECT_EQ(result.getInt(0), 0);
        EXPECT_EQ(result.getFloat(0), 0.0);
        EXPECT_EQ(result.getString(0), nullptr);
        EXPECT_EQ(result.getBlob(0).length, 0);
        EXPECT_EQ(result.fieldName(0), nullptr);
        EXPECT_EQ(result.fieldType(0), SQLITE_NULL);
    }

    SQLiteDB never;
    EXPECT_FALSE(never.exec(kCreate));
    EXPECT_FALSE(never.begin());
    EXPECT_FALSE(never.commit());
    EXPECT_FALSE(never.rollback());
    SQLiteQuery query = never.query(kSelect);
    EXPECT_FALSE(query.query().fetch_row());
    never.close();
    never.close();
    db.close();
    db.close();
    EXPECT_FALSE(db.exec(kCreate));
}

TEST(SQLiteDB, OpenFailsWhereNoFileCanBe)
{
    testsupport::TempDir dir;
    SQLiteDB db;
    EXPECT_FALSE(db.open(dir.file("missing/folder/x.db").c_str(), true));
    EXPECT_FALSE(db.open(nullptr, true));
    EXPECT_FALSE(db.exec(kCreate));
    // Opening again after a success replaces the connection.
    ASSERT_TRUE(db.open(dir.file("one.db").c_str(), true));
    ASSERT_TRUE(db.exec(kCreate));
    ASSERT_TRUE(db.open(dir.file("two.db").c_str(), true));
    SQLiteQuery query = db.query(kSelect);
    EXPECT_FALSE(query.query().fetch_row());  // tRow exists only in one.db
    EXPECT_NE(std::string(SQLiteDB::version()), "");
}

// A transaction left open ends with the connection and is rolled back; rollback() undoes too.
TEST(SQLiteDB, UncommittedRowsAreNotStored)
{
    testsupport::TempDir dir;
    const std::string path = dir.file("tx.db");
    {
        SQLiteDB db;
        ASSERT_TRUE(db.open(path.c_str(), true));
        ASSERT_TRUE(db.exec(kCreate));
        ASSERT_TRUE(db.begin());
        SQLiteQuery replace = db.query(kReplace);
        replace << 1 << 1 << 1.0 << "lost" << SQLiteBlob("", 0);
        ASSERT_TRUE(replace.exec());
    }
    EXPECT_TRUE(readAll(path).empty());
    {
        SQLiteDB db;
        ASSERT_TRUE(db.open(path.c_str(), true));
        ASSERT_TRUE(db.begin());
        ASSERT_TRUE(db.exec("INSERT INTO tRow (id) VALUES (5);"));
        ASSERT_TRUE(db.rollback());
        EXPECT_FALSE(db.commit());  // nothing left to commit
    }
    EXPECT_TRUE(readAll(path).empty());
}

// A statement that is still stepping keeps its table busy: DROP TABLE fails while the query
// lives and succeeds once it is gone, whatever becomes of the result.
TEST(SQLiteDB, ResultBorrowsTheStatementAndQueryFinalizesIt)
{
    testsupport::TempDir dir;
    SQLiteDB db;
    ASSERT_TRUE(db.open(dir.file("own.db").c_str(), true));
    ASSERT_TRUE(db.exec(kCreate));
    ASSERT_TRUE(db.exec("INSERT INTO tRow (id) VALUES (1); INSERT INTO tRow (id) VALUES (2);"));
    {
        SQLiteQuery select = db.query(kSelect);
        {
            SQLiteResult result = select.query();
            ASSERT_TRUE(result.fetch_row());
        }
        EXPECT_FALSE(db.exec("DROP TABLE tRow;"));
        SQLiteResult again = select.query();
        ASSERT_TRUE(again.fetch_row());
        EXPECT_EQ(again.getInt(0), 2);

        // Moving hands over the statement; the moved-from query is inert.
        SQLiteQuery moved = std::move(select);
        EXPECT_FALSE(select.query().fetch_row());
        EXPECT_FALSE(db.exec("DROP TABLE tRow;"));
        moved = db.query("SELECT 1;");  // assigning finalizes the statement it held
        EXPECT_TRUE(db.exec("DROP TABLE tRow;"));
        ASSERT_TRUE(db.exec(kCreate));
        moved = db.query(kSelect);
        EXPECT_FALSE(moved.query().fetch_row());  // empty table: the statement ran to its end
        ASSERT_TRUE(db.exec("INSERT INTO tRow (id) VALUES (3);"));
        moved.reset();
        ASSERT_TRUE(moved.query().fetch_row());
        EXPECT_FALSE(db.exec("DROP TABLE tRow;"));
    }
    EXPECT_TRUE(db.exec("DROP TABLE tRow;"));
}

// Closing while a query still lives must not leave the connection behind (the leak checker
// of the sanitizer build sees it); the query is finalized afterwards.
TEST(SQLiteDB, CloseWithALiveQueryReleasesEverything)
{
    testsupport::TempDir dir;
    SQLiteDB db;
    ASSERT_TRUE(db.open(dir.file("late.db").c_str(), true));
    ASSERT_TRUE(db.exec(kCreate));
    SQLiteQuery select = db.query(kSelect);
    db.close();
    EXPECT_FALSE(db.exec(kCreate));
}

// Files from older versions may hold fewer columns than a loader reads; such reads give NULL
// values instead of reading past the row. Names and types come from the statement.
TEST(SQLiteDB, ColumnsPastTheRowReadAsNull)
{
    testsupport::TempDir dir;
    SQLiteDB db;
    ASSERT_TRUE(db.open(dir.file("old.db").c_str(), true));
    ASSERT_TRUE(db.exec("CREATE TABLE tOld (id INTEGER, name TEXT, data BLOB);"
                        "INSERT INTO tOld VALUES (7, NULL, NULL);"));
    SQLiteQuery select = db.query("SELECT * FROM tOld;");
    SQLiteResult result = select.query();
    EXPECT_EQ(result.getInt(0), 0);  // no row yet
    ASSERT_TRUE(result.fetch_row());
    EXPECT_STREQ(result.fieldName(0), "id");
    EXPECT_STREQ(result.fieldName(2), "data");
    EXPECT_EQ(result.fieldName(3), nullptr);
    EXPECT_EQ(result.fieldType(0), SQLITE_INTEGER);
    EXPECT_EQ(result.fieldType(1), SQLITE_NULL);
    EXPECT_EQ(result.getInt(0), 7);
    EXPECT_EQ(result.getString(1), nullptr);
    SQLiteBlob nullBlob = result.getBlob(2);
    EXPECT_EQ(nullBlob.length, 0);
    EXPECT_NE(nullBlob.data, nullptr);
    for (int column : {-1, 3, 40}) {
        EXPECT_EQ(result.getInt(column), 0);
        EXPECT_EQ(result.getFloat(column), 0.0);
        EXPECT_EQ(result.getString(column), nullptr);
        EXPECT_EQ(result.getBlob(column).length, 0);
        EXPECT_EQ(result.fieldType(column), SQLITE_NULL);
    }
    EXPECT_FALSE(result.fetch_row());
}
