// The live ranking panel and the result dialog over a headless battle.
#include "FightTestFixture.h"

#include "data/GameGradingManager.h"
#include "engine/render/Label.h"
#include "engine/ui/MenuItemToggle.h"
#include "fight/DialogFightResult.h"
#include "fight/FightRankLayout.h"
#include "fight/FightUtil.h"

#include "msg_fight.pb.h"
#include "msg_grade.pb.h"

#include <algorithm>

namespace {

// Text colours of the ranking rows: blue marks the player's own row, white the others.
const engine::Color4B kBlue(38, 169, 236, 255);
const engine::Color4B kWhite(255, 255, 255, 255);

// Fixture for the live ranking panel. Tests push rank records through the fight's own handler and
// then read the rows back from the layer's node tree by tag, so they check what is shown and not
// what is stored.
class FightRankingTest : public FightTest {
protected:
    // One rank record. With type 1 it is a team and userId holds the team id; with type 0 it is a
    // player.
    struct Entry {
        int rank, type, userId, score;
        const char* name;
    };
    // Builds the server's message and gives it straight to the handler, so no connection is needed
    // and the rows are up to date when it returns. Entries go in as listed, which lets a test
    // choose the order of arrival.
    void push(std::initializer_list<Entry> entries)
    {
        qv::rsp_fight_rank msg;
        msg.set_userid(kMe);
        for (const Entry& e : entries) {
            qv::obj_fight_rank* r = msg.add_ranks();
            r->set_rankindex(e.rank);
            r->set_type(e.type);
            r->set_userid(e.userId);
            r->set_score(e.score);
            r->set_name(e.name);
        }
        fight()->onRspFightRank(msg);
    }
    // Row tags from the top of the panel down.
    std::vector<int> rowsTopDown(SceneFight* layer)
    {
        std::vector<engine::Node*> rows;
        // The separating line is a child of the same node as the rows, so it is left out by its
        // tag.
        for (engine::Node* child : layer->getRankingContent()->getChildren())
            if (child->getTag() != SceneFight::TAG_RANK_LINE) rows.push_back(child);
        // The y axis points up, so the greatest y is the top row.
        std::sort(rows.begin(), rows.end(),
                  [](engine::Node* a, engine::Node* b) { return a->getPositionY() > b->getPositionY(); });
        std::vector<int> tags;
        for (engine::Node* row : rows) tags.push_back(row->getTag());
        return tags;
    }
    // Finds one text of a row. It gives null when the row is missing, when the part is missing and
    // also when the part is a picture, so a null alone does not tell these cases apart.
    engine::Label* label(SceneFight* layer, int rowTag, int part)
    {
        engine::Node* row = layer->getRankingContent()->getChildByTag(rowTag);
        return row ? dynamic_cast<engine::Label*>(row->getChildByTag(part)) : nullptr;
    }
};

TEST(FightRankLayoutTest, TeamRowsAboveTheLineThenPlayerRowsEachByTag)
{
    using FightRankLayout::Row;
    // Each row is its tag, whether it is a team (1) or a player (0), and its height. The tags are
    // mixed on purpose, since the placing has to sort them.
    const std::vector<Row> rows = {{1002, 0, 10}, {2002, 1, 10}, {1001, 0, 10}, {2001, 1, 10}};
    const FightRankLayout::Placed p = FightRankLayout::place(rows, 40);
    // The results stay in the order of the input, and each y is the bottom of its row. From the
    // top of 40 down: 2001 at 30, 2002 at 20, 1001 at 10, 1002 at 0.
    EXPECT_EQ(p.rowY, (std::vector<float>{0, 20, 10, 30}));
    // The line lies at the bottom of the last team row, 2002.
    EXPECT_EQ(p.separatorY, 20);
    const FightRankLayout::Placed solo = FightRankLayout::place({{1002, 0, 10}, {1001, 0, 10}}, 20);
    EXPECT_EQ(solo.rowY, (std::vector<float>{0, 10}));
    // With no team rows there is nothing to separate, which is reported as -1.
    EXPECT_EQ(solo.separatorY, -1);
}

TEST_F(FightRankingTest, ASingleGameListsPlayersByRankWithMedalsAndTheOwnRowInBlue)
{
    startBattle(41);
    SceneFight* layer = enterAndLoad();
    // Arrives as ranks 3, 1, 2, so the order on the panel can only come from the rank.
    push({{3, 0, kThird, 5, "Third"}, {1, 0, kMe, 30, "Guest"}, {2, 0, kRival, 12, "Rival"}});
    EXPECT_EQ(rowsTopDown(layer), (std::vector<int>{1001, 1002, 1003}));
    EXPECT_EQ(layer->getRankingContent()->getChildByTag(SceneFight::TAG_RANK_LINE), nullptr);
    // Medals are pictures, not numbers.
    EXPECT_EQ(label(layer, 1001, SceneFight::TAG_RANK_MARK), nullptr);
    // Tells a medal picture from a missing mark, as label() gives null for both.
    EXPECT_NE(layer->getRankingContent()->getChildByTag(1001)->getChildByTag(SceneFight::TAG_RANK_MARK), nullptr);
    EXPECT_EQ(label(layer, 1001, SceneFight::TAG_RANK_NAME)->getTextColor(), kBlue);
    EXPECT_EQ(label(layer, 1002, SceneFight::TAG_RANK_SCORE)->getTextColor(), kWhite);

    // The rival takes the first rank: the rows keep their places, the names and scores change.
    push({{1, 0, kRival, 40, "Rival"}, {2, 0, kMe, 30, "Guest"}});
    EXPECT_EQ(rowsTopDown(layer), (std::vector<int>{1001, 1002, 1003}));
    EXPECT_EQ(label(layer, 1001, SceneFight::TAG_RANK_NAME)->getString(), "Rival");
    EXPECT_EQ(label(layer, 1001, SceneFight::TAG_RANK_SCORE)->getString(), "40");
    EXPECT_EQ(label(layer, 1001, SceneFight::TAG_RANK_NAME)->getTextColor(), kWhite);
    // The blue moves with the player: the row is recoloured on each push that names it, not just
    // when it is made.
    EXPECT_EQ(label(layer, 1002, SceneFight::TAG_RANK_NAME)->getTextColor(), kBlue);
    // A rank slot without a record (none was merged) makes no row.
    EXPECT_EQ(layer->getRankingContent()->getChildrenCount(), 3u);
}

TEST_F(FightRankingTest, ATeamGameStacksTeamRowsAboveTheRedLineWhateverThePushOrder)
{
    startBattle(51);
    SceneFight* layer = enterAndLoad();
    // Matches the user id of the rank 1 team record below, which makes that team the own one. It
    // has to be set before the push that writes the names.
    fight()->teamId = 7;
    // Teams and players come mixed, and the last team has a score of 0 to show that it gets no
    // row.
    push({{1, 0, kMe, 30, "Guest"},
          {2, 1, 9, 20, ""},
          {2, 0, kRival, 12, "Rival"},
          {1, 1, 7, 42, ""},
          {3, 1, 11, 0, ""}});
    EXPECT_EQ(rowsTopDown(layer), (std::vector<int>{2001, 2002, 1001, 1002}));
    engine::Node* line = layer->getRankingContent()->getChildByTag(SceneFight::TAG_RANK_LINE);
    ASSERT_NE(line, nullptr);
    const float lineY = line->getPositionY();
    // The line must lie between the two groups: not above the bottom of the last team row, and not
    // below the top of the first player row, which is its y plus its height. The 0.01 allows for
    // rounding.
    EXPECT_LT(lineY, layer->getRankingContent()->getChildByTag(2002)->getPositionY() + 0.01f);
    EXPECT_GE(lineY, layer->getRankingContent()->getChildByTag(1001)->getPositionY() +
                         layer->getRankingContent()->getChildByTag(1001)->getContentSize().height - 0.01f);
    // The own team is named by the text table; player rows show numbers at x 22, team rows no mark.
    EXPECT_EQ(label(layer, 2001, SceneFight::TAG_RANK_NAME)->getString(), FightUtil::str(106));
    engine::Label* mark = label(layer, 1001, SceneFight::TAG_RANK_MARK);
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->getString(), "1");
    EXPECT_FLOAT_EQ(mark->getPositionX(), 22);
    EXPECT_EQ(layer->getRankingContent()->getChildByTag(2001)->getChildByTag(SceneFight::TAG_RANK_MARK), nullptr);
    // A team without score is left out.
    EXPECT_EQ(layer->getRankingContent()->getChildByTag(2003), nullptr);
}

TEST_F(FightRankingTest, ARankPushAfterARejoinRenewsTheRowsItNamesAndKeepsTheOthersInPlace)
{
    startBattle(51);
    SceneFight* layer = enterAndLoad();
    fight()->teamId = 7;
    push({{1, 0, kMe, 30, "Guest"}, {2, 0, kRival, 12, "Rival"}, {1, 1, 7, 42, ""}, {2, 1, 9, 20, ""}});
    ASSERT_EQ(rowsTopDown(layer), (std::vector<int>{2001, 2002, 1001, 1002}));

    // The rejoin's battle start frees every rank record; the rows stay. A push naming only some of
    // them lays out all of them (a row must not read a freed record).
    startBattle(51);
    ASSERT_EQ(fight()->getRankCount(), 0);
    // The same scene takes on the restarted battle, so the panel keeps the rows built before it.
    ASSERT_TRUE(layer->reinit());
    // Set again for the restarted battle, before the push.
    fight()->teamId = 7;
    // Names one row of four. The other three have no record behind them now and have to be placed
    // from what the rows themselves keep.
    push({{1, 0, kRival, 35, "Rival"}});
    EXPECT_EQ(rowsTopDown(layer), (std::vector<int>{2001, 2002, 1001, 1002})) << "team rows stay above";
    EXPECT_EQ(label(layer, 1001, SceneFight::TAG_RANK_NAME)->getString(), "Rival");
    EXPECT_EQ(label(layer, 1001, SceneFight::TAG_RANK_SCORE)->getString(), "35");
    EXPECT_EQ(label(layer, 1001, SceneFight::TAG_RANK_NAME)->getTextColor(), kWhite);
    // Both player rows read "Rival" for now: 1001 from the new push, 1002 from the one before the
    // rejoin.
    EXPECT_EQ(label(layer, 1002, SceneFight::TAG_RANK_NAME)->getString(), "Rival") << "untouched until pushed";
    EXPECT_EQ(label(layer, 2001, SceneFight::TAG_RANK_NAME)->getString(), FightUtil::str(106));
    engine::Node* line = layer->getRankingContent()->getChildByTag(SceneFight::TAG_RANK_LINE);
    ASSERT_NE(line, nullptr);
    EXPECT_GT(line->getPositionY(), layer->getRankingContent()->getChildByTag(1001)->getPositionY());
}

TEST_F(FightRankingTest, HidingSlidesTheListUpAtAThousandPointsASecondFromWhereItIs)
{
    startBattle(41);
    SceneFight* layer = enterAndLoad();
    engine::MenuItemToggle* toggle = layer->getHideToggle();
    ASSERT_NE(toggle, nullptr);
    const float height = layer->getRankingLayer()->getContentSize().height;
    // An action starts moving with the frame after the one that starts it.
    toggle->activate();  // to state 1
    // -1 stands for hidden and 0 for shown. The state changes with the click, before the list has
    // moved at all.
    EXPECT_EQ(layer->getRankingHidden(), -1);
    // The first of the 11 frames only starts the action. The other 10 move it 10 x 0.01 s x 1000 =
    // 100 points.
    stepFrames(11, 0.01f);
    EXPECT_NEAR(layer->getRankingLayer()->getPositionY(), 100, 1);
    // Clicked in mid-slide: the way back has to start at 100, not at the fully hidden position, or
    // the list would jump.
    toggle->activate();  // back down from 100
    EXPECT_EQ(layer->getRankingHidden(), 0);
    // Again one frame to start and 5 that move: 100 - 50 = 50.
    stepFrames(6, 0.01f);
    EXPECT_NEAR(layer->getRankingLayer()->getPositionY(), 50, 1);
    // Time for 100 points with only 50 left, so this shows that the slide stops at 0 and does not
    // run past it.
    stepFrames(10, 0.01f);
    EXPECT_NEAR(layer->getRankingLayer()->getPositionY(), 0, 0.01);
    toggle->activate();
    stepFrames(100, 0.01f);
    // Fully hidden means moved up by exactly the list's own height.
    EXPECT_NEAR(layer->getRankingLayer()->getPositionY(), height, 0.01);
}

// Fixture for the result dialog. SetUp loads four grades, open() runs a battle up to its result
// and returns the dialog, and untilButtons() then steps time until the grade page has finished its
// animation.
class FightResultTest : public FightTest {
protected:
    void SetUp() override
    {
        FightTest::SetUp();
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("res/comm_res.plist");
        qv::rsp_grade grades;
        grades.set_userid(kMe);
        // Star slots by grade. Index 0 is a filler, as grades count from 1: grades 1 and 2 have
        // three slots, grade 3 has one and grade 4 has five.
        const int slots[] = {0, 3, 3, 1, 5};
        for (int g = 1; g <= 4; ++g) {
            qv::obj_grade* row = grades.add_grades();
            row->set_gradeindex(g);
            row->set_name("Grade " + std::to_string(g));
            row->set_gradetype(1);
            row->set_star(slots[g]);
            row->set_icon("grade" + std::to_string(g));
        }
        GameGradingManager::getInstance()->onRspGrading(grades);
    }
    void TearDown() override
    {
        // Removes the singleton so that these grades do not reach the tests that follow.
        GameGradingManager::removeSelf();
        FightTest::TearDown();
    }
    // Starts a battle, feeds it a result going from the per values to the cur values, and returns
    // the dialog found on the layer. Without a dialog it records a failure and returns null, so
    // callers assert the pointer before use.
    DialogFightResult* open(int perGrade, int perStar, int curGrade, int curStar, int mode = 41)
    {
        startBattle(mode);
        SceneFight* layer = enterAndLoad();
        qv::rsp_fight_result msg;
        msg.set_userid(kMe);
        msg.set_rank(1);
        msg.set_perstar(perStar);
        msg.set_curstar(curStar);
        msg.set_pergrading(perGrade);
        msg.set_curgrading(curGrade);
        fight()->onRspFightResult(msg);
        for (engine::Node* child : layer->getChildren())
            if (auto* d = dynamic_cast<DialogFightResult*>(child)) return d;
        ADD_FAILURE() << "no result dialog";
        return nullptr;
    }
    // Seconds until the continue button appears (stepping 10 ms frames), -1 when it never does.
    float untilButtons(DialogFightResult* dialog, float limit = 8)
    {
        // The check comes before the step, so buttons that are there from the start give exactly
        // 0.
        for (float t = 0; t < limit; t += 0.01f) {
            if (dialog->haveButtons()) return t;
            director()->step(0.01f);
        }
        // Looks once more, because the last step of the loop may have brought the buttons.
        return dialog->haveButtons() ? limit : -1;
    }
};

TEST_F(FightResultTest, TheContinueButtonComesWhenThePlanSaysAndTheAwardPageFiveSecondsLater)
{
    struct Case {
        const char* name;
        int perGrade, perStar, curGrade, curStar;
        float buttonsAt;
    };
    // Grades and stars before and after, with the second at which the buttons should appear. In
    // grade 4, going from star 1 to 3 takes 2.0 s. In the last case both 7 and 9 lie above the
    // three slots of grade 1, and the buttons still have to come.
    const Case cases[] = {
        {"unchanged", 2, 2, 2, 2, 0},
        {"promotion", 1, 2, 3, 1, 2.8f},
        {"demotion", 3, 1, 2, 1, 3.5f},
        {"up within a grade", 4, 1, 4, 3, 2.0f},
        {"stars beyond the slots", 1, 7, 1, 9, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DialogFightResult* dialog = open(c.perGrade, c.perStar, c.curGrade, c.curStar);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->getPage(), DialogFightResult::GRADE_PAGE);
        // The time is counted in steps of 0.01 s, so the tolerance covers a few frames.
        EXPECT_NEAR(untilButtons(dialog), c.buttonsAt, 0.05f);
        // The note needs both grade and star to be equal; a change in either one hides it.
        EXPECT_EQ(dialog->getChildByTag(DialogFightResult::TAG_UNCHANGED_NOTE) != nullptr,
                  c.perGrade == c.curGrade && c.perStar == c.curStar);
        // 490 steps are 4.9 s after the buttons, just short of the five seconds. The 20 steps
        // further down bring it to 5.1 s, just past them.
        for (int i = 0; i < 490; ++i) director()->step(0.01f);
        EXPECT_EQ(dialog->getPage(), DialogFightResult::GRADE_PAGE);
        for (int i = 0; i < 20; ++i) director()->step(0.01f);
        EXPECT_EQ(dialog->getPage(), DialogFightResult::AWARD_PAGE);
        // The battle is left and given two frames to go, because the next case starts another one
        // through open().
        dialog->leaveBattle();
        stepFrames(2);
    }
}

TEST_F(FightResultTest, WithoutGradeRecordsOrGradingTheDialogOpensOnTheAwardPage)
{
    // Grade 9 is not among the four that SetUp loads, so the grade page has nothing to show and is
    // skipped.
    DialogFightResult* noRecord = open(1, 0, 9, 0);
    ASSERT_NE(noRecord, nullptr);
    EXPECT_EQ(noRecord->getPage(), DialogFightResult::AWARD_PAGE);
    noRecord->leaveBattle();
    stepFrames(2);
}

TEST_F(FightResultTest, ATouchOpensTheRankPageAndItsBackButtonPopsTheBattleOnce)
{
    DialogFightResult* dialog = open(2, 2, 2, 2);
    ASSERT_NE(dialog, nullptr);
    dialog->onClickResume(nullptr);
    EXPECT_EQ(dialog->getPage(), DialogFightResult::AWARD_PAGE);
    // The timer of the grade page no longer runs.
    for (int i = 0; i < 60; ++i) director()->step(0.1f);
    EXPECT_EQ(dialog->getPage(), DialogFightResult::AWARD_PAGE);
    touch(engine::EventTouch::EventCode::Began, 1, 600, 400);
    touch(engine::EventTouch::EventCode::Ended, 1, 600, 400);
    EXPECT_EQ(dialog->getPage(), DialogFightResult::RANK_PAGE);
    ASSERT_NE(dialog->getTable(), nullptr);

    // Taken before the clicks, so that the check below counts how many scenes they removed.
    const size_t scenes = director()->getSceneStackSize();
    dialog->onClickBack(nullptr);
    // A second click before the scene has changed must not pop the scene underneath too; the stack
    // may shrink by one only.
    dialog->onClickBack(nullptr);
    stepFrames(2);
    EXPECT_EQ(director()->getSceneStackSize(), scenes - 1);
    EXPECT_EQ(director()->getRunningScene()->getTag(), 9100021);
}

}  // namespace
