// A reference table's synchronisation: a 10,000-row reply stored in one transaction and merged
// into memory, then the table read back at start-up, against bare SQLite loops over the same rows.
#include "core/GameManager.h"
#include "core/GameUpdateTime.h"
#include "data/GameNpcManager.h"
#include "engine/platform/FileUtils.h"
#include "host/JavaBridge.h"
#include "host/JavaMethods.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include "support/TempDir.h"

#include "msg_npc.pb.h"

#include <string>
#include <vector>

namespace {

constexpr int kRows = 10000;

const char* kCreate = "CREATE TABLE IF NOT EXISTS tNpc(   fId INTEGER PRIMARY KEY,   fNpcName TEXT,   fDesc TEXT,   "
                      "fNpcType INTEGER,   fFigure INTEGER,   fCanCross INTEGER,   fVolumeType INTEGER,   fLong "
                      "INTEGER,   fWide INTEGER,   fSkillEffect INTEGER,   fDelayTime INTEGER);";
const char* kReplace = "REPLACE INTO tNpc(fId, fNpcName, fDesc, fNpcType, fFigure, fCanCross, fVolumeType, fLong, "
                       "fWide, fSkillEffect, fDelayTime) VALUES(?,?,?,?,?,?,?,?,?,?,?)";

// The versioned data folder in a temporary folder, for the whole run.
class Environment {
public:
    Environment()
    {
        host::JavaBridge::shared().setMethod(
            host::kClassNbxHelper, "getApkVersion", host::kSigString,
            [](const std::vector<host::JavaValue>&) { return host::JavaValue::string("1203"); });
        engine::FileUtils::getInstance()->setWritablePath(m_dir.path());
        m_data = m_dir.path() + "/1203/data/";
        engine::FileUtils::getInstance()->createDirectory(m_data, 0700);
    }
    std::string file() const { return m_data + "npc.db"; }
    void removeFile() const { engine::FileUtils::getInstance()->removeFile(file()); }

private:
    testsupport::TempDir m_dir;
    std::string m_data;
};

Environment& environment()
{
    static Environment env;
    return env;
}

const qv::rsp_npc& reply()
{
    static qv::rsp_npc message = [] {
        qv::rsp_npc m;
        m.set_userid(1);
        m.set_updatetime(100);
        for (int i = 1; i <= kRows; ++i) {
            qv::obj_npc* row = m.add_npcs();
            row->set_npcid(i);
            row->set_npcname("npc " + std::to_string(i));
            row->set_desc("a wall that stands in the way");
            row->set_npctype(i % 4);
            row->set_figure(i % 7);
            if (i % 3) row->set_cancross(i % 2 == 0);
            row->set_volumetype(1);
            row->set_long_(64);
            row->set_wide(32);
            row->set_skilleffect(500 + i % 10);
            row->set_delaytime(250);
        }
        return m;
    }();
    return message;
}

void BM_ManagerStoresReply(benchmark::State& state)
{
    Environment& env = environment();
    for (auto _ : state) {
        state.PauseTiming();
        env.removeFile();
        GameNpcManager::removeSelf();
        GameNpcManager* npcs = GameNpcManager::getInstance();
        state.ResumeTiming();
        npcs->onRspNpc(*const_cast<qv::rsp_npc*>(&reply()));
        benchmark::DoNotOptimize(npcs->getNpcCount());
    }
    GameNpcManager::removeSelf();
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_BareSqliteInsertLoop(benchmark::State& state)
{
    Environment& env = environment();
    for (auto _ : state) {
        state.PauseTiming();
        env.removeFile();
        state.ResumeTiming();
        sqlite3* db = nullptr;
        sqlite3_open(env.file().c_str(), &db);
        sqlite3_exec(db, kCreate, nullptr, nullptr, nullptr);
        sqlite3_exec(db, "BEGIN TRANSACTION;", nullptr, nullptr, nullptr);
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, kReplace, -1, &statement, nullptr);
        for (const qv::obj_npc& row : reply().npcs()) {
            sqlite3_reset(statement);
            sqlite3_bind_int(statement, 1, row.npcid());
            sqlite3_bind_text(statement, 2, row.npcname().c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(statement, 3, row.desc().c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(statement, 4, row.npctype());
            sqlite3_bind_int(statement, 5, row.figure());
            sqlite3_bind_int(statement, 6, row.has_cancross() && !row.cancross() ? 0 : 1);
            sqlite3_bind_int(statement, 7, row.volumetype());
            sqlite3_bind_int(statement, 8, row.long_());
            sqlite3_bind_int(statement, 9, row.wide());
            sqlite3_bind_int(statement, 10, row.skilleffect());
            sqlite3_bind_int(statement, 11, row.delaytime());
            sqlite3_step(statement);
        }
        sqlite3_finalize(statement);
        sqlite3_exec(db, "COMMIT TRANSACTION;", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

// Both read the same stored table.
void storeOnce()
{
    environment().removeFile();
    GameNpcManager::removeSelf();
    GameNpcManager::getInstance()->onRspNpc(*const_cast<qv::rsp_npc*>(&reply()));
    GameNpcManager::removeSelf();
}

void BM_ManagerLoadsTable(benchmark::State& state)
{
    storeOnce();
    for (auto _ : state) {
        state.PauseTiming();
        GameNpcManager::removeSelf();
        GameNpcManager* npcs = GameNpcManager::getInstance();
        state.ResumeTiming();
        npcs->loadDB();
        benchmark::DoNotOptimize(npcs->getNpcCount());
    }
    GameNpcManager::removeSelf();
    state.SetItemsProcessed(state.iterations() * kRows);
}

struct BareNpc {
    int id, npctype, figure, cancross, volumetype, length, wide, skilleffect, delaytime;
    std::string name, desc;
};

void BM_BareSqliteSelectLoop(benchmark::State& state)
{
    storeOnce();
    std::vector<BareNpc> rows;
    for (auto _ : state) {
        rows.clear();
        sqlite3* db = nullptr;
        sqlite3_open(environment().file().c_str(), &db);
        sqlite3_exec(db, kCreate, nullptr, nullptr, nullptr);
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, "SELECT * FROM tNpc", -1, &statement, nullptr);
        while (sqlite3_step(statement) == SQLITE_ROW) {
            BareNpc npc;
            npc.id = sqlite3_column_int(statement, 0);
            const unsigned char* name = sqlite3_column_text(statement, 1);
            const unsigned char* desc = sqlite3_column_text(statement, 2);
            npc.name = name ? reinterpret_cast<const char*>(name) : "";
            npc.desc = desc ? reinterpret_cast<const char*>(desc) : "";
            npc.npctype = sqlite3_column_int(statement, 3);
            npc.figure = sqlite3_column_int(statement, 4);
            npc.cancross = sqlite3_column_int(statement, 5);
            npc.volumetype = sqlite3_column_int(statement, 6);
            npc.length = sqlite3_column_int(statement, 7);
            npc.wide = sqlite3_column_int(statement, 8);
            npc.skilleffect = sqlite3_column_int(statement, 9);
            npc.delaytime = sqlite3_column_int(statement, 10);
            rows.push_back(std::move(npc));
        }
        sqlite3_finalize(statement);
        sqlite3_close(db);
        benchmark::DoNotOptimize(rows.data());
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

}  // namespace

BENCHMARK(BM_ManagerStoresReply)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareSqliteInsertLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ManagerLoadsTable)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareSqliteSelectLoop)->Unit(benchmark::kMillisecond);
