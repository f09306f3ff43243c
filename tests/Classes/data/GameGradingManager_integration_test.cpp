/*
 * Drives the grade table through its two sources: a server reply delivered through the fixture,
 * then a second initDafult on the same manager, which has to bring the rows back from what the
 * first pass stored. TearDown removes the manager before the base fixture goes, so no rows carry
 * over into another test.
 */
#include "data/GameGradingManager.h"

#include "Classes/data/RefDataFixture.h"

#include "msg_grade.pb.h"

namespace {

class GameGradingManagerTest : public RefDataFixture {
protected:
    void TearDown() override
    {
        GameGradingManager::removeSelf();
        RefDataFixture::TearDown();
    }
};

TEST_F(GameGradingManagerTest, GradesRoundTripAndASecondLoadRebuildsTheLadder)
{
    GameGradingManager* grades = GameGradingManager::getInstance();
    grades->initDafult();
    qv::req_grade request;
    ASSERT_TRUE(nextRequestAs(request));
    // Nothing has been stored yet, so the request carries 0; the reply below moves the stored time
    // to 300.
    EXPECT_EQ(request.updatetime(), 0);
    qv::rsp_grade reply;
    reply.set_userid(4242);
    reply.set_updatetime(300);
    for (int g : {1, 2, 3}) {
        qv::obj_grade* row = reply.add_grades();
        row->set_gradeindex(g);
        row->set_name("grade " + std::to_string(g));
        row->set_gradetype(g * 10);
        row->set_star(g);
        row->set_icon("icon" + std::to_string(g));
        // Row 2 leaves boximg unset, so the reload must give it an empty string and not a value
        // from a neighbouring row.
        if (g != 2) row->set_boximg("box" + std::to_string(g));
    }
    deliver(reply);
    EXPECT_TRUE(grades->isComplete());
    EXPECT_EQ(GameUpdateTime::getInstance()->getUpdateTime("qv.rsp_grade"), 300);

    // A later hall entry on the same manager: the file's rows once, and the reply awaited again.
    grades->initDafult();
    EXPECT_FALSE(grades->isComplete());
    ASSERT_EQ(grades->getGradeCount(), 3);
    EXPECT_EQ(grades->getGradingById(3)->type, 30);
    EXPECT_EQ(grades->getGradingById(3)->boximg, "box3");
    EXPECT_EQ(grades->getGradingById(2)->boximg, "");
    EXPECT_EQ(grades->getGradingByIndex(-1), nullptr);
    EXPECT_EQ(grades->getGradingById(4), nullptr);
}

}  // namespace
