// The grade ladder, kept in "grading.db" and refreshed from the server.
#pragma once

#include "data/GameDataManager.h"
#include "data/GameRecordList.h"
#include "data/QuorGameObjGrading.h"

namespace qv {
class rsp_grade;
}  // namespace qv

class GameGradingManager : public GameDataManager<GameGradingManager> {
public:
    // The start-up load: clears the list and the reply flag, reads the table, asks for the changes.
    void initDafult();
    // True once the grade reply came since initDafult().
    bool isComplete() const { return m_replied; }

    // Appends one record per row of tGrading.
    void loadFromDB();
    // Registers the one-shot "qv.rsp_grade" handler and sends req_grade with the stored update time.
    int onReqGrading();

    int getGradeCount() const { return m_grades.size(); }
    QuorGameObjGrading* getGradingByIndex(int index) const { return m_grades.at(index); }
    QuorGameObjGrading* getGradingById(int grade) const;

    bool onRspGrading(const qv::rsp_grade& message);

private:
    friend class GameDataManager<GameGradingManager>;
    GameGradingManager() = default;
    ~GameGradingManager() override = default;

    bool m_replied = false;
    GameRecordList<QuorGameObjGrading> m_grades;
};
