// The ranking panel of a team battle and each page of the result dialog offscreen over the sample
// resources: where their key elements sit, and their pictures for the gallery.
#include "tests/Classes/fight/FightTestFixture.h"

#include "data/GameGradingManager.h"
#include "fight/DialogFightResult.h"
#include "support/ScreenCheck.h"

#include "msg_fight.pb.h"
#include "msg_grade.pb.h"

namespace {

using testsupport::kAny;
using testsupport::ScreenCheck;

// Window size. Expected positions below are worked out from its edges, so they follow the size the
// check uses.
constexpr float W = ScreenCheck::kWidth;
constexpr float H = ScreenCheck::kHeight;

// Fixture that draws battles into an offscreen screen. attachView only stores whether that worked,
// so each test has to assert attached before it measures or pictures anything.
class FightPanelScreens : public FightTest {
protected:
    void attachView() override { attached = screen.attach(); }
    // The grading manager is a singleton, so the grades one test loads would still be there for
    // the next. It is removed before the base fixture takes the battle down.
    void TearDown() override
    {
        GameGradingManager::removeSelf();
        FightTest::TearDown();
    }

    ScreenCheck screen;
    bool attached = false;
};

TEST_F(FightPanelScreens, RankingOfATeamBattle)
{
    ASSERT_TRUE(attached) << "no offscreen GL context";
    startBattle(51, 100, 150);
    SceneFight* layer = enterAndLoad();
    ASSERT_NE(layer, nullptr);
    // The push below has a team record with user id 1, so this makes that team the player's own.
    // It is set before the push because the rows are built from the push.
    fight()->teamId = 1;
    qv::rsp_fight_rank msg;
    msg.set_userid(kMe);
    // Type 1 is a team record, whose user id field carries the team id; type 0 is a player. Row
    // tags follow from type and rank: 2000 + rank for teams, 1000 + rank for players, so add(2, 1,
    // ...) becomes row 2002.
    auto add = [&msg](int rank, int type, int user, int score, const char* name) {
        qv::obj_fight_rank* r = msg.add_ranks();
        r->set_rankindex(rank);
        r->set_type(type);
        r->set_userid(user);
        r->set_score(score);
        r->set_name(name);
    };
    add(1, 1, 1, 50, "");
    add(2, 1, 2, 31, "");
    add(1, 0, kMe, 30, "Guest");
    add(2, 0, kRival, 12, "Rival");
    add(3, 0, kThird, 9, "Third");
    fight()->onRspFightRank(msg);
    stepFrames(2);
    engine::Node* content = layer->getRankingContent();
    // The panel gives out only its innermost content node. The header is four parents up, so a
    // change in how the panel is nested breaks this line first.
    engine::Node* header = content->getParent()->getParent()->getParent()->getParent();
    // The 260 x 44 header stands 15 from the right and 10 from the top; the list hangs below it.
    screen.expect({{"ranking header", header, {W - 130 - 15, H - 22 - 10}, {260, 44}}});
    screen.expectApart("team row", content->getChildByTag(2001), "player row", content->getChildByTag(1001));
    // The last team row must not reach below the separating line; half a point is allowed for
    // rounding.
    EXPECT_GT(ScreenCheck::windowRect(content->getChildByTag(2002)).getMinY(),
              ScreenCheck::windowRect(content->getChildByTag(SceneFight::TAG_RANK_LINE)).getMinY() - 0.5f);
    EXPECT_LT(ScreenCheck::windowRect(content->getChildByTag(1001)).getMaxY(), header->getBoundingBox().getMinY());
    EXPECT_FALSE(screen.screenshot("battle_ranking_team").empty());
}

TEST_F(FightPanelScreens, ResultPages)
{
    ASSERT_TRUE(attached) << "no offscreen GL context";
    // The dialog's pictures come from this sheet, so its frames are loaded before the result
    // arrives.
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("res/comm_res.plist");
    qv::rsp_grade grades;
    grades.set_userid(kMe);
    for (int g = 1; g <= 3; ++g) {
        qv::obj_grade* row = grades.add_grades();
        row->set_gradeindex(g);
        row->set_name("Grade " + std::to_string(g));
        row->set_gradetype(1);
        row->set_star(3);
        row->set_icon("grade" + std::to_string(g));
    }
    // The grades have to be known before the result comes: a result whose grade has no record
    // opens on the award page, and the grade page would never be pictured.
    GameGradingManager::getInstance()->onRspGrading(grades);
    startBattle(41, 100, 150);
    SceneFight* layer = enterAndLoad();
    ASSERT_NE(layer, nullptr);
    qv::rsp_fight_result msg;
    msg.set_userid(kMe);
    msg.set_rank(1);
    // Star 1 to star 2 inside grade 2: the smallest change that still animates. Equal values would
    // show the unchanged note and light nothing.
    msg.set_perstar(1);
    msg.set_curstar(2);
    msg.set_pergrading(2);
    msg.set_curgrading(2);
    msg.set_firstgold(50);
    msg.set_overtip("Well played");
    // The index serves as both rank and kill count, so the columns of the ranking table show
    // different figures in each row.
    auto rank = [&msg](int index, int user, const char* name, int score) {
        qv::obj_fight_rlt_rankinfo* r = msg.add_rankinfos();
        r->set_rankindex(index);
        r->set_userid(user);
        r->set_name(name);
        r->set_score(score);
        r->set_killcount(index);
        r->set_grading(2);
        r->set_spiriteid(1002);
    };
    rank(1, kMe, "Guest", 30);
    rank(2, kRival, "Rival", 12);
    // Rank 4 in the third record: the rank shown comes from the record and need not match the
    // row's place in the list.
    rank(4, kThird, "Third", 3);
    fight()->onRspFightResult(msg);
    DialogFightResult* dialog = nullptr;
    // The battle layer adds the dialog itself and hands out no pointer, so it is looked up by type
    // among the children.
    for (engine::Node* child : layer->getChildren())
        if (auto* d = dynamic_cast<DialogFightResult*>(child)) dialog = d;
    ASSERT_NE(dialog, nullptr);

    // Grade page: one more star lights at 1 s; the continue button then stands at (W / 2, 105).
    for (int i = 0; i < 200 && !dialog->haveButtons(); ++i) director()->step(0.01f);
    ASSERT_TRUE(dialog->haveButtons());
    engine::Node* resume = ScreenCheck::byTag(DialogFightResult::TAG_CONTINUE, dialog);
    // kAny leaves a value unchecked. For the star row only the horizontal centre and the full
    // window width are fixed.
    screen.expect({{"continue button", resume, {W / 2, 105}, {kAny, kAny}},
                   {"star row", dialog->getStarRow(), {W / 2, kAny}, {W, kAny}}});
    EXPECT_FALSE(screen.screenshot("battle_result_grade").empty());

    // Continuing by hand skips the wait after which the grade page would turn by itself.
    dialog->onClickResume(nullptr);
    stepFrames(1);
    EXPECT_EQ(dialog->getPage(), DialogFightResult::AWARD_PAGE);
    EXPECT_FALSE(screen.screenshot("battle_result_award").empty());

    // The award page turns on a full touch, so both the press and the lift are sent.
    touch(engine::EventTouch::EventCode::Began, 1, 600, 400);
    touch(engine::EventTouch::EventCode::Ended, 1, 600, 400);
    stepFrames(2);
    ASSERT_EQ(dialog->getPage(), DialogFightResult::RANK_PAGE);
    engine::Node* back = ScreenCheck::byTag(DialogFightResult::TAG_BACK, dialog);
    screen.expect({{"back button", back, {W / 2, 50}, {kAny, kAny}}});
    ASSERT_NE(dialog->getTable(), nullptr);
    EXPECT_FALSE(screen.screenshot("battle_result_rank").empty());
}

}  // namespace
