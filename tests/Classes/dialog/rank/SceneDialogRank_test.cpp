// The rankings: silent first tab, the row counts of each tab, the place markers and the own entry.
#include "tests/Classes/dialog/DialogTestFixture.h"
#include "tests/Classes/dialog/upstar/UpstarSeed.h"

#include "data/GameGradingManager.h"
#include "data/PlayerRankManager.h"
#include "data/QuorGameObjGradeInfo.h"
#include "dialog/TabStrip.h"
#include "dialog/rank/RankRow.h"
#include "dialog/rank/SceneDialogRank.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/ui/TableView.h"
#include "msg_grade.pb.h"
#include "msg_rank.pb.h"
#include "scene/SceneUtil.h"

#include <gtest/gtest.h>

namespace {

// Checks the rankings dialog without a network: replies are built as messages and handed straight
// to PlayerRankManager, and sprites are seeded directly. An open dialog redraws when such a reply
// arrives, so a test can change the data under it and read the tables and nodes at once. The
// managers are shared between dialogs, which is why a loop over cases clears them before seeding.
// Place markers and grade rows come from static functions and are tested without opening a dialog.
class SceneDialogRankTest : public DialogTest {
protected:
    SceneDialogRank* open()
    {
        SceneDialogRank* rank = SceneDialogRank::create();
        GameComm::addDialogSceneToMainLayer(rank);
        return rank;
    }
    // Gives entries the zero-based ranks 0 to entries - 1 and user ids from 20000 up. With own
    // set, the player's entry gets the rank just after the last one: for 3 entries, rank 3.
    // Without it the field stays unset, which differs from an entry holding zeros.
    static void gradeReply(int entries, bool own)
    {
        qv::rsp_rank reply;
        reply.set_userid(10001);
        qv::obj_grade_rank* ranking = reply.mutable_graderank();
        for (int i = 0; i < entries; ++i) {
            qv::obj_grade_info* e = ranking->add_graderank();
            e->set_rank(i);
            e->set_userid(20000 + i);
            e->set_name("P" + std::to_string(i));
        }
        if (own) ranking->mutable_selfrank()->set_rank(entries);
        PlayerRankManager::getInstance()->onRspRank(reply);
    }
    // The own-entry row: its node carries the entry as user data.
    static void* ownEntry(SceneDialogRank* rank) { return rank->getOwnNode()->getChildren().at(0)->getUserData(); }
};

TEST_F(SceneDialogRankTest, FirstTabChangeIsSilentUntilTheGradeReply)
{
    SceneDialogRank* rank = open();
    EXPECT_EQ(rank->getCurrentTab(), SceneDialogRank::TAB_GRADE);
    EXPECT_TRUE(rank->getListFrame()->isVisible());
    EXPECT_FALSE(rank->getSpritePanel()->isVisible());
    EXPECT_EQ(rank->getParent(), dialogLayer());
    EXPECT_EQ(rank->getTag(), TAG_DIALOG_RANK);
    // No reply has come yet, so the dialog is still waiting for its first one while this tab
    // change happens.
    rank->getLeftTabs()->select(1, true);
    EXPECT_EQ(rank->getCurrentTab(), SceneDialogRank::TAB_FOG);
    EXPECT_TRUE(takeSounds().empty()) << "a tab pressed before the first grade reply switches silently";

    gradeReply(3, true);
    EXPECT_FALSE(rank->isAwaitingFirstReply());
    EXPECT_EQ(rank->getCurrentTab(), SceneDialogRank::TAB_FOG) << "the reply redraws the current tab";
    // Empties the recorded sounds, so that the check below sees only the click of the next tab
    // change.
    takeSounds();
    rank->getLeftTabs()->select(0, true);
    EXPECT_EQ(takeSounds(), std::vector<int>{SOUND_CLICK});
    // Three entries give three rows although the reply also had an own entry; that one is drawn
    // outside the table.
    EXPECT_EQ(rank->getRankTable()->getCellCount(), 3);
}

TEST_F(SceneDialogRankTest, RowCountsByTab)
{
    struct Case {
        const char* name;
        int sprites;
        int rows;
    };
    // Five cards fill a row and a started row counts as a whole one: 7 sprites take 2 rows, 10
    // still take 2, and 11 take 3.
    const Case cases[] = {{"none", 0, 0}, {"five", 5, 1}, {"seven", 7, 2}, {"ten", 10, 2}, {"eleven", 11, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The managers outlive the dialog, so sprites and rankings of the case before would
        // otherwise be counted in this one.
        GameComm::clearAllData();
        std::vector<upstarseed::Sprite> rows;
        for (int i = 0; i < c.sprites; ++i) rows.push_back({1001 + i, 1, -1});
        upstarseed::sprites(rows);
        gradeReply(4, false);
        SceneDialogRank* rank = open();
        EXPECT_EQ(rank->getRankTable()->getCellCount(), 4) << "the ranking counts only its entries";
        rank->getLeftTabs()->select(2, true);
        EXPECT_FALSE(rank->getListFrame()->isVisible());
        EXPECT_TRUE(rank->getSpritePanel()->isVisible());
        // 63 is the six lowest bits together (1 + 2 + 4 + 8 + 16 + 32), so the unfiltered list
        // lets through a sprite with any of these type bits.
        EXPECT_EQ(rank->getSpriteMask(), 63);
        ASSERT_NE(rank->getSpriteTable(), nullptr);
        EXPECT_EQ(rank->getSpriteTable()->getCellCount(), c.rows);
        // Back on a ranking tab: the list frame, its header and own entry are there again.
        rank->getLeftTabs()->select(0, true);
        EXPECT_TRUE(rank->getListFrame()->isVisible());
        EXPECT_FALSE(rank->getSpritePanel()->isVisible());
        // Exact counts catch both a header that was lost on the way back and one that was added a
        // second time by a redraw.
        EXPECT_EQ(rank->getHeaderNode()->getChildrenCount(), 6u);
        EXPECT_EQ(rank->getOwnNode()->getChildrenCount(), 1u);
        // The dialog goes and the frames settle before the next case clears the managers, so no
        // open dialog is left showing their data.
        rank->removeFromParent();
        settle();
    }
}

TEST_F(SceneDialogRankTest, TypeFilterKeepsTheManagersOrder)
{
    // The second number is a set of type bits. Under mask 2, 1001 (1) and 1004 (32) drop out,
    // while 1002 (2) and 1003 (1 | 2 = 3) stay. The full list has all four because each shares a
    // bit with 63.
    upstarseed::sprites({{1001, 1, -1}, {1002, 2, -1}, {1003, 1 | 2, -1}, {1004, 32, -1}});
    SceneDialogRank* rank = open();
    rank->getLeftTabs()->select(3, true);
    EXPECT_EQ(rank->getSpriteList().size(), 4u);
    rank->getTypeTabs()->select(2, true);  // mask 2
    ASSERT_EQ(rank->getSpriteList().size(), 2u);
    EXPECT_EQ(rank->getSpriteList()[0]->id, 1002);
    EXPECT_EQ(rank->getSpriteList()[1]->id, 1003);
}

TEST_F(SceneDialogRankTest, MedalOrNumberByPlace)
{
    for (int rank = 0; rank < 5; ++rank) {
        SCOPED_TRACE(rank);
        engine::Node* place = SceneDialogRank::createPlace(rank);
        auto* label = dynamic_cast<engine::Label*>(place);
        // Ranks count from zero: 0, 1 and 2 get a picture, and rank 3 is the first to get a
        // number, shown as "4".
        if (rank < 3) {
            EXPECT_EQ(label, nullptr);
            EXPECT_NE(dynamic_cast<engine::Sprite*>(place), nullptr);
        } else {
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->getString(), std::to_string(rank + 1));
        }
    }
}

TEST_F(SceneDialogRankTest, OwnEntryOrTheNoEntryText)
{
    gradeReply(2, true);
    SceneDialogRank* rank = open();
    // Compares addresses: the row must point at the manager's own object. Two nulls would also be
    // equal, so the next check rules that out.
    EXPECT_EQ(ownEntry(rank), PlayerRankManager::getInstance()->getMyGrade());
    EXPECT_NE(ownEntry(rank), nullptr);
    // Sent while the dialog is open, so the own row has to be rebuilt without opening the dialog
    // again.
    gradeReply(2, false);
    EXPECT_EQ(ownEntry(rank), nullptr) << "the redraw after a reply without an own entry";
    engine::Node* row = rank->getOwnNode()->getChildren().at(0);
    // The text must be the row's only child; a leftover from the previous own entry would raise
    // the count.
    ASSERT_EQ(row->getChildrenCount(), 1u);
    auto* text = dynamic_cast<engine::Label*>(row->getChildren()[0]);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getString(), SceneUtil::str(TEXT_RANK_NO_ENTRY));
}

TEST_F(SceneDialogRankTest, RankingRowStarsStopAtWhatTheRowHolds)
{
    qv::rsp_grade grades;
    grades.set_userid(10001);
    for (int g : {1, 2}) {
        qv::obj_grade* row = grades.add_grades();
        row->set_gradeindex(g);
        row->set_name("grade " + std::to_string(g));
        // Type 5 is the single-star kind, drawn as one star with a count such as "200000x"; type 1
        // draws its stars one by one.
        row->set_gradetype(g == 2 ? 5 : 1);
        row->set_star(3);
    }
    GameGradingManager::getInstance()->onRspGrading(grades);
    constexpr float kWidth = 1063;  // the rankings' header width
    struct Case {
        int grade, stars;
        int drawn;
        const char* count;  // the single star's count, or null
    };
    // Up to the row's limit each star is drawn: 7 give 7. Beyond it the number stops at
    // GRADE_ROW_STARS, whether the entry says 12 or 200000. The two cases together place that
    // limit between 7 and 12.
    const Case cases[] = {{1, 0, 0, nullptr},
                          {1, 7, 7, nullptr},
                          {1, 12, RankRow::GRADE_ROW_STARS, nullptr},
                          {1, 200000, RankRow::GRADE_ROW_STARS, nullptr},
                          {2, 200000, 1, "200000x"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stars);
        QuorGameObjGradeInfo entry;
        entry.grade = c.grade;
        entry.star = c.stars;
        engine::Node* row = SceneDialogRank::createGradeItem(kWidth, &entry);
        int drawn = 0;
        std::string count;
        for (engine::Node* child : row->getChildren()) {
            if (child->getName() == RankRow::STAR_NAME) {
                ++drawn;
                // Allows 14 points on either side of the star's position: at a width of 1063 the
                // last star may stand at 1049 at most.
                EXPECT_LE(child->getPositionX() + 14, kWidth) << "inside the row";
                EXPECT_GE(child->getPositionX() - 14, RankRow::COLUMN_X[4] + 60) << "clear of the grade's name";
            }
            // The count label is known by its final 'x'. The empty test has to come first, since
            // back() on an empty string is undefined.
            if (auto* label = dynamic_cast<engine::Label*>(child))
                if (!label->getString().empty() && label->getString().back() == 'x') count = label->getString();
        }
        EXPECT_EQ(drawn, c.drawn);
        EXPECT_EQ(count, c.count ? c.count : "");
        // Bounds the whole row, not just the named stars, so a huge star value cannot pile up
        // nodes of another kind unnoticed; the 10 leaves room for the other columns.
        EXPECT_LE(row->getChildrenCount(), static_cast<size_t>(RankRow::GRADE_ROW_STARS) + 10);
    }
}

}  // namespace
