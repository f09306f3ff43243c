// Feeds arbitrary rows into the client's local reference databases (any table of "articles.db",
// "grading.db", "head.db", "npc.db", "sprite.db", "skill.db", "upstar.db", "localdata.db"): values of
// any SQLite type, texts and BLOBs of any bytes, then reads the file back as the managers do at start,
// protocol BLOBs included. No row crashes a loader.
//
// Input: one byte picks the table, one the row count; then per column a type byte (integer, real,
// text, BLOB, NULL) and its value (8 bytes, or a length byte and that many bytes).
#include "data/GameArticleManager.h"
#include "data/GameGradingManager.h"
#include "data/GameHeadManager.h"
#include "data/GameNpcManager.h"
#include "data/GameRoleManager.h"
#include "data/GameSkillManager.h"
#include "data/GameUpstarManager.h"
#include "data/PlayerLocalDataManager.h"
#include "engine/platform/FileUtils.h"
#include "fuzz/support/FuzzScratch.h"
#include "host/DesktopHost.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Reads every table the client has, so that the files and their tables exist.
void loadAll()
{
    GameArticleManager::getInstance()->loadDB();
    GameGradingManager::getInstance()->loadFromDB();
    GameHeadManager::getInstance()->loadDB();
    GameNpcManager::getInstance()->loadDB();
    GameRoleManager::getInstance()->loadSpriteDB();
    GameSkillManager* skills = GameSkillManager::getInstance();
    skills->loadDBActiveSkill();
    skills->loadDBPassiveSkill();
    skills->loadDBGiftSkill();
    skills->loadDBSkillEffect();
    skills->loadDBMoveSkillInfo();
    GameUpstarManager::getInstance()->loadDB();
    PlayerLocalDataManager* local = PlayerLocalDataManager::getInstance();
    local->loadBuffDB();
    local->loadPropInfoDB();
    local->loadZorderInfoDB();
}

// The managers' records go, so that a run's rows do not pile up in memory.
void dropRecords()
{
    GameArticleManager::removeSelf();
    GameGradingManager::removeSelf();
    GameHeadManager::removeSelf();
    GameNpcManager::removeSelf();
    GameRoleManager::removeSelf();
    GameSkillManager::removeSelf();
    GameUpstarManager::removeSelf();
    PlayerLocalDataManager::removeSelf();
}

struct Table {
    std::string file;
    std::string name;
    int columns = 0;
};

struct World {
    std::vector<Table> tables;
    World()
    {
        // Never destroyed: the bridge it fills is a static that may go first at exit.
        static host::DesktopHost* desktop = new host::DesktopHost();
        desktop->install();
        engine::FileUtils::getInstance()->setWritablePath(fuzzworld::scratchFolder());
        engine::FileUtils::getInstance()->setResourceRoot(fuzzworld::scratchFolder());
        loadAll();
        dropRecords();
        // Every table of every file the loaders made, with its column count.
        for (const auto& entry : std::filesystem::recursive_directory_iterator(fuzzworld::scratchFolder())) {
            if (entry.path().extension() != ".db") continue;
            sqlite3* db = nullptr;
            if (sqlite3_open(entry.path().c_str(), &db) != SQLITE_OK) continue;
            sqlite3_stmt* list = nullptr;
            sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'table'", -1, &list, nullptr);
            while (list && sqlite3_step(list) == SQLITE_ROW) {
                Table t;
                t.file = entry.path().string();
                t.name = reinterpret_cast<const char*>(sqlite3_column_text(list, 0));
                sqlite3_stmt* probe = nullptr;
                const std::string select = "SELECT * FROM \"" + t.name + "\"";
                if (sqlite3_prepare_v2(db, select.c_str(), -1, &probe, nullptr) == SQLITE_OK)
                    t.columns = sqlite3_column_count(probe);
                sqlite3_finalize(probe);
                if (t.columns > 0) tables.push_back(t);
            }
            sqlite3_finalize(list);
            sqlite3_close(db);
        }
        if (tables.empty()) __builtin_trap();
    }
};

struct Reader {
    const uint8_t* at;
    const uint8_t* end;
    bool more() const { return at < end; }
    uint8_t byte() { return at < end ? *at++ : 0; }
    std::string bytes(size_t n)
    {
        n = std::min(n, static_cast<size_t>(end - at));
        std::string out(reinterpret_cast<const char*>(at), n);
        at += n;
        return out;
    }
};

void bindValue(sqlite3_stmt* insert, int column, Reader& in)
{
    switch (in.byte() % 5) {
    case 0: {
        int64_t value = 0;
        std::string raw = in.bytes(8);
        std::memcpy(&value, raw.data(), raw.size());
        sqlite3_bind_int64(insert, column, value);
        break;
    }
    case 1: {
        double value = 0;
        std::string raw = in.bytes(8);
        std::memcpy(&value, raw.data(), raw.size());
        sqlite3_bind_double(insert, column, value);
        break;
    }
    case 2: {
        std::string text = in.bytes(in.byte());
        sqlite3_bind_text(insert, column, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        break;
    }
    case 3: {
        std::string blob = in.bytes(in.byte());
        sqlite3_bind_blob(insert, column, blob.data(), static_cast<int>(blob.size()), SQLITE_TRANSIENT);
        break;
    }
    default:
        sqlite3_bind_null(insert, column);
        break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static World world;
    if (size < 2) return 0;
    const Table& table = world.tables[data[0] % world.tables.size()];
    const int rows = 1 + data[1] % 8;
    Reader in{data + 2, data + size};
    sqlite3* db = nullptr;
    if (sqlite3_open(table.file.c_str(), &db) != SQLITE_OK) {
        sqlite3_close(db);
        return 0;
    }
    std::string insert = "INSERT INTO \"" + table.name + "\" VALUES(?";
    for (int c = 1; c < table.columns; ++c) insert += ", ?";
    insert += ")";
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, insert.c_str(), -1, &statement, nullptr) == SQLITE_OK) {
        for (int r = 0; r < rows && in.more(); ++r) {
            for (int c = 1; c <= table.columns; ++c) bindValue(statement, c, in);
            sqlite3_step(statement);  // a row the table's constraints refuse is simply not there
            sqlite3_reset(statement);
        }
    }
    sqlite3_finalize(statement);
    loadAll();
    dropRecords();
    const std::string clear = "DELETE FROM \"" + table.name + "\"";
    sqlite3_exec(db, clear.c_str(), nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return 0;
}
