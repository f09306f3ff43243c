// A reference table's synchronisation: a 10,000-row reply stored in one transaction and merged
// into memory, then the table read back at start-up, against bare SQLite loops over the same rows.
// The store runs both sides interleaved and reports CPU and wall ratios ("cpu_ratio", judged against
// 1.2, and "wall_ratio"); the load reports its CPU ratio against a bare select loop ("ratio").
#include "core/GameManager.h"
#include "core/GameUpdateTime.h"
#include "data/GameNpcManager.h"
#include "engine/platform/FileUtils.h"
#include "host/JavaBridge.h"
#include "host/JavaMethods.h"

#include <benchmark/benchmark.h>

#include "BenchClock.h"
#include <sqlite3.h>

#include "support/TempDir.h"

#include "msg_npc.pb.h"

#include <string>
#include <vector>

namespace {

using benchclock::threadSeconds;
using benchclock::wallSeconds;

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

// The bare reference: the same rows stored with a plain sqlite3 loop in one transaction, the texts bound
// without a copy (they outlive the step), as the manager binds them.
void bareStore(const std::string& file)
{
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_exec(db, kCreate, nullptr, nullptr, nullptr);
    sqlite3_exec(db, "BEGIN TRANSACTION;", nullptr, nullptr, nullptr);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, kReplace, -1, &statement, nullptr);
    for (const qv::obj_npc& row : reply().npcs()) {
        sqlite3_reset(statement);
        sqlite3_bind_int(statement, 1, row.npcid());
        sqlite3_bind_text(statement, 2, row.npcname().data(), static_cast<int>(row.npcname().size()), SQLITE_STATIC);
        sqlite3_bind_text(statement, 3, row.desc().data(), static_cast<int>(row.desc().size()), SQLITE_STATIC);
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

// Both sides in every iteration, each from an empty file: the manager merging the reply into memory
// and storing it in one transaction, then the bare loop. Reports each side's CPU and wall time per
// reply and the two ratios the store is judged by.
void BM_StoreReplyAgainstBareInsertLoop(benchmark::State& state)
{
    Environment& env = environment();
    double managerCpu = 0, managerWall = 0, bareCpu = 0, bareWall = 0;
    for (auto _ : state) {
        state.PauseTiming();
        env.removeFile();
        GameNpcManager::removeSelf();
        GameNpcManager* npcs = GameNpcManager::getInstance();
        state.ResumeTiming();
        double cpu = threadSeconds(), wall = wallSeconds();
        npcs->onRspNpc(*const_cast<qv::rsp_npc*>(&reply()));
        benchmark::DoNotOptimize(npcs->getNpcCount());
        managerCpu += threadSeconds() - cpu;
        managerWall += wallSeconds() - wall;
        state.PauseTiming();
        GameNpcManager::removeSelf();
        env.removeFile();
        state.ResumeTiming();
        cpu = threadSeconds();
        wall = wallSeconds();
        bareStore(env.file());
        bareCpu += threadSeconds() - cpu;
        bareWall += wallSeconds() - wall;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["manager_cpu_ms"] = managerCpu / n * 1e3;
    state.counters["bare_cpu_ms"] = bareCpu / n * 1e3;
    state.counters["manager_wall_ms"] = managerWall / n * 1e3;
    state.counters["bare_wall_ms"] = bareWall / n * 1e3;
    state.counters["cpu_ratio"] = bareCpu > 0 ? managerCpu / bareCpu : 0;
    state.counters["wall_ratio"] = bareWall > 0 ? managerWall / bareWall : 0;
    state.SetItemsProcessed(state.iterations() * kRows * 2);
}

// Both read the same stored table.
void storeOnce()
{
    environment().removeFile();
    GameNpcManager::removeSelf();
    GameNpcManager::getInstance()->onRspNpc(*const_cast<qv::rsp_npc*>(&reply()));
    GameNpcManager::removeSelf();
}

struct BareNpc {
    int id, npctype, figure, cancross, volumetype, length, wide, skilleffect, delaytime;
    std::string name, desc;
};

// The bare reference of the load: a plain select loop into plain records.
void bareLoad(const std::string& file, std::vector<BareNpc>& rows)
{
    rows.clear();
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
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
}

// Both sides in every iteration over the same stored table: the manager's start-up load, then the
// bare select loop.
void BM_LoadTableAgainstBareSelectLoop(benchmark::State& state)
{
    storeOnce();
    std::vector<BareNpc> rows;
    double managerCpu = 0, bareCpu = 0;
    for (auto _ : state) {
        state.PauseTiming();
        GameNpcManager::removeSelf();
        GameNpcManager* npcs = GameNpcManager::getInstance();
        state.ResumeTiming();
        double cpu = threadSeconds();
        npcs->loadDB();
        benchmark::DoNotOptimize(npcs->getNpcCount());
        managerCpu += threadSeconds() - cpu;
        cpu = threadSeconds();
        bareLoad(environment().file(), rows);
        benchmark::DoNotOptimize(rows.data());
        bareCpu += threadSeconds() - cpu;
    }
    GameNpcManager::removeSelf();
    benchclock::reportPair(state, "manager", managerCpu, "bare", bareCpu, 1e3, "cpu_ms");
    state.SetItemsProcessed(state.iterations() * kRows * 2);
}

}  // namespace

BENCHMARK(BM_StoreReplyAgainstBareInsertLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadTableAgainstBareSelectLoop)->Unit(benchmark::kMillisecond);
