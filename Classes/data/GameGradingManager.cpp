// The grade ladder.
#include "data/GameGradingManager.h"

#include "core/GameDelegate.h"
#include "core/GameUpdateTime.h"
#include "data/GameRecordIndex.h"
#include "data/GameRefTable.h"

#include "msg_grade.pb.h"

namespace {

// Fills the grade ladder in two steps: the rows kept in grading.db come first, then the server's
// reply is merged over them by grade number and written back. Loading appends without looking for
// duplicates, so the list must be empty before it, which initDafult sees to. The request reads its
// update time under the same name that the reply commits it with.
constexpr const char* kRspGrade = "qv.rsp_grade";

// SELECT * is read by position, so this column order has to match the indexes in loadFromDB and
// the binding order in onRspGrading.
const GameRefTableDef kTable = {
    "grading.db",
    "CREATE TABLE IF NOT EXISTS tGrading(   fGrade INTEGER PRIMARY KEY,   fName TEXT,   fType INTEGER,   fStar "
    "INTEGER,\tfIcon TEXT,\tfBoxImg TEXT);",
    "SELECT * FROM tGrading",
    "REPLACE INTO tGrading(fGrade, fName, fType, fStar, fIcon, fBoxImg) VALUES(?,?,?,?,?,?)",
};

}  // namespace

void GameGradingManager::initDafult()
{
    // A second hall entry rebuilds the ladder rather than appending it again, and waits for its reply.
    m_replied = false;
    m_grades.clear();
    loadFromDB();
    onReqGrading();
}

void GameGradingManager::loadFromDB()
{
    GameRefTable::load(kTable, [this](const SQLiteResult& row) {
        QuorGameObjGrading* record = m_grades.emplace();
        record->grade = row.getInt(0);
        record->name = GameRefTable::text(row, 1);
        record->type = row.getInt(2);
        record->star = row.getInt(3);
        record->icon = GameRefTable::text(row, 4);
        record->boximg = GameRefTable::text(row, 5);
    });
}

int GameGradingManager::onReqGrading()
{
    registerHandler(MakeDelegate(this, &GameGradingManager::onRspGrading));
    qv::req_grade request;
    request.set_userid(userId());
    request.set_updatetime(GameUpdateTime::getInstance()->getUpdateTime(kRspGrade));
    return send(request);
}

QuorGameObjGrading* GameGradingManager::getGradingById(int grade) const
{
    return m_grades.find([grade](const QuorGameObjGrading& g) { return g.grade == grade; });
}

bool GameGradingManager::onRspGrading(const qv::rsp_grade& reply)
{
    unregisterHandler<qv::rsp_grade>();
    m_replied = true;
    // An empty reply completes the load too, but it leaves before commitReply, so no row is
    // written.
    if (reply.grades_size() == 0) return false;
    GameRefTableWriter writer(kTable);
    GameRecordIndex<QuorGameObjGrading> grades(m_grades, [](const QuorGameObjGrading& g) { return g.grade; });
    for (const qv::obj_grade& row : reply.grades()) {
        QuorGameObjGrading* record = grades.find(row.gradeindex());
        // The new record is indexed at once, so a repeated grade number in the reply finds it.
        if (!record) grades.add(row.gradeindex(), record = m_grades.emplace());
        record->grade = row.gradeindex();
        copyIf(row.has_name(), record->name, row.name());
        copyIf(row.has_gradetype(), record->type, row.gradetype());
        copyIf(row.has_star(), record->star, row.star());
        copyIf(row.has_icon(), record->icon, row.icon());
        copyIf(row.has_boximg(), record->boximg, row.boximg());
        // REPLACE drops the old row, so the whole merged record is bound: if only star 3 came for
        // grade 5, its known name and icon are written again.
        writer.row() << record->grade << record->name.c_str() << record->type << record->star << record->icon.c_str()
                     << record->boximg.c_str();
        writer.store();
    }
    writer.commitReply(kRspGrade, reply.has_updatetime(), reply.updatetime());
    return true;
}
