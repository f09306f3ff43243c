// The season-end sequence: its steps (5 seconds or a tap), the stars of a grade and the season's star
// total.
#include "dialog/reward/DialogSeasonAwards.h"

#include "tests/Classes/dialog/DialogTestFixture.h"

#include "data/GameGradingManager.h"
#include "data/PlayerSeasonManager.h"
#include "dialog/reward/DialogShowAwards.h"
#include "msg_grade.pb.h"
#include "msg_season.pb.h"

#include <chrono>
#include <climits>

namespace {

// Tests the season-end sequence, which starts on the old grade, moves on to a second screen, and
// then closes, leaving an awards list if there are awards. The grade table and the season notice
// live in shared managers; both have to be filled before the dialog is opened, since it draws from
// them. Time is driven by stepping frames, so the five-second waits take no real time. The star
// total is a static function and is also checked on its own with extreme grades.
constexpr int kGold = 800001;

class DialogSeasonAwardsTest : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        seedArticles({{kGold, "icon_gold"}});
        // Grades 1 to 3 with three stars each, grade 4 with one, grade 5 the single-star kind.
        qv::rsp_grade grades;
        grades.set_userid(10001);
        // The stars come out as 3, 3, 3, 1 and 0 for grades 1 to 5, ten in all, which is the sum
        // the total test builds on.
        for (int g = 1; g <= 5; ++g) {
            qv::obj_grade* row = grades.add_grades();
            row->set_gradeindex(g);
            row->set_name("grade " + std::to_string(g));
            row->set_gradetype(g == 5 ? 5 : 1);
            row->set_star(g <= 3 ? 3 : g == 4 ? 1 : 0);
            row->set_icon("grade_" + std::to_string(g));
        }
        GameGradingManager::getInstance()->onRspGrading(grades);
    }
    // Only hands the notice to the manager; a dialog opened afterwards shows it. Without awards
    // the list stays empty, and the sequence then ends without an awards list.
    void notice(int oldGrade, int oldStar, int newGrade, int newStar, bool withAwards)
    {
        qv::rsp_season_award rsp;
        rsp.set_old_grade(oldGrade);
        rsp.set_old_star(oldStar);
        rsp.set_new_grade(newGrade);
        rsp.set_new_star(newStar);
        if (withAwards) {
            qv::obj_itemcnt* award = rsp.add_awards();
            award->set_itemid(kGold);
            award->set_itemcount(1000);
        }
        PlayerSeasonManager::getInstance()->onRspSeasonAward(rsp);
    }
    DialogSeasonAwards* open()
    {
        DialogSeasonAwards* season = DialogSeasonAwards::create();
        EXPECT_NE(season, nullptr);
        GameComm::addDialogSceneToMainLayer(season);
        return season;
    }
    DialogShowAwards* awardsShown() const
    {
        for (engine::Node* child : dialogLayer()->getChildren())
            if (auto* awards = dynamic_cast<DialogShowAwards*>(child)) return awards;
        return nullptr;
    }
    // Steps in frames of a tenth of a second, adding a half so that float error can't lose one:
    // 4.8 gives 48.5, cut to 48 frames, and 0.4 gives 4.
    void wait(float seconds) { stepFrames(static_cast<int>(seconds * 10 + 0.5f), 0.1f); }
    // Looks two levels deep, at the children and their children, so a star placed inside its slot
    // is found as well as one placed directly on the area.
    static int named(engine::Node* area, const char* name)
    {
        int n = 0;
        for (engine::Node* child : area->getChildren()) {
            if (child->getName() == name) ++n;
            for (engine::Node* inner : child->getChildren())
                if (inner->getName() == name) ++n;
        }
        return n;
    }
};

TEST_F(DialogSeasonAwardsTest, StepsOnAfterFiveSecondsOrATap)
{
    struct Case {
        const char* what;
        bool tapFirst, tapSecond, awards;
    };
    const Case cases[] = {
        {"timer, timer", false, false, true},
        {"tap, tap", true, true, true},
        {"timer, tap", false, true, true},
        {"no awards", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        notice(4, 1, 3, 2, c.awards);
        DialogSeasonAwards* season = open();
        ASSERT_EQ(season->getStep(), 0);
        takeSounds();
        if (c.tapFirst) {
            tap(10, 10);
        } else {
            // Stops just short of the limit: after 4.8 seconds the first step must still stand,
            // and the further 0.4 brings it to 5.2, past the five.
            wait(4.8f);
            EXPECT_EQ(season->getStep(), 0);
            wait(0.4f);
        }
        EXPECT_EQ(season->getStep(), 1);
        EXPECT_EQ(takeSounds(), std::vector<int>{SOUND_STAR_UP});
        // The next step takes the dialog off the layer; this reference keeps it alive for the
        // checks on its parent and step that follow.
        season->retain();
        if (c.tapSecond) {
            tap(10, 10);
        } else {
            // The new screen waits its own 5 seconds, whenever the old one ended.
            wait(4.8f);
            EXPECT_EQ(season->getParent(), dialogLayer());
            wait(0.4f);
        }
        EXPECT_EQ(season->getParent(), nullptr);
        EXPECT_EQ(awardsShown() != nullptr, c.awards);
        // Later steps do nothing.
        season->onNext();
        // A third call, after the dialog has gone, must leave the step at 2 and not run the ending
        // again.
        EXPECT_EQ(season->getStep(), 2);
        season->release();
        while (dialogLayer()->getChildrenCount() > 0) dialogLayer()->getChildren().back()->removeFromParent();
        settle();
    }
}

TEST_F(DialogSeasonAwardsTest, StarsOfAGrade)
{
    struct Case {
        int grade, stars;
        int slots, filled;
        const char* count;  // the single star's count, or null
    };
    // Slots show how many stars a grade has, filled stars how many the player holds: grade 2 with
    // 2 stars gives three slots and two stars. The single-star grade 5 has no slots, just one star
    // with "12x".
    const Case cases[] = {{5, 12, 0, 1, "12x"}, {2, 2, 3, 2, nullptr}, {1, 0, 3, 0, nullptr}, {4, 1, 1, 1, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.grade);
        // The case goes in as the old grade, because that is what the band shows when the dialog
        // opens.
        notice(c.grade, c.stars, 1, 0, false);
        DialogSeasonAwards* season = open();
        engine::Node* band = season->getBandArea();
        EXPECT_EQ(named(band, DialogSeasonAwards::STAR_SLOT), c.slots);
        EXPECT_EQ(named(band, DialogSeasonAwards::STAR), c.filled);
        // Casting null gives null, so a band without a count label passes through to the check
        // below.
        auto* count = static_cast<engine::Label*>(band->getChildByName(DialogSeasonAwards::STAR_COUNT));
        EXPECT_EQ(count != nullptr, c.count != nullptr);
        if (count && c.count) {
            EXPECT_EQ(count->getString(), c.count);
        }
        if (c.slots == 3) {
            const float w = band->getContentSize().width;
            std::vector<float> xs;
            for (engine::Node* child : band->getChildren())
                if (child->getName() == DialogSeasonAwards::STAR_SLOT) xs.push_back(child->getPositionX());
            // Slots stand 100 apart around the middle: for a width of 600 they are at 200, 300 and
            // 400.
            EXPECT_EQ(xs, (std::vector<float>{w / 2 - 100, w / 2, w / 2 + 100}));
        }
        season->removeFromParent();
        settle();
    }
}

TEST_F(DialogSeasonAwardsTest, SeasonStarTotalCountsEveryGradeBelowTheNewOne)
{
    struct Case {
        int grade, stars, total;
    };
    // Adds the stars of each grade below the given one to the stars held. Grade 4 with 1 star
    // gives 3 + 3 + 3 + 1 = 10, and grade 9 takes the whole table, also 10. INT_MIN has nothing
    // below it, so its 4 stays 4. With both values at INT_MAX the sum would overflow and has to
    // stop at INT_MAX.
    const Case cases[] = {
        {4, 1, 10}, {1, 2, 2}, {2, 0, 3}, {9, 0, 10}, {INT_MAX, 2, 12}, {INT_MIN, 4, 4}, {INT_MAX, INT_MAX, INT_MAX}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.grade);
        EXPECT_EQ(DialogSeasonAwards::seasonStarTotal(c.grade, c.stars), c.total);
    }
}

TEST_F(DialogSeasonAwardsTest, ANoticeWithTheLargestGradeOpensAtOnce)
{
    notice(INT_MAX, 3, INT_MAX, 1, false);
    // A steady clock never jumps back, so a change of the system time can't spoil the measurement.
    const auto start = std::chrono::steady_clock::now();
    DialogSeasonAwards* season = open();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ASSERT_NE(season, nullptr);
    EXPECT_LT(seconds, 2.0) << "the total walks the grade table, not every id up to the notice's grade";
    EXPECT_EQ(named(season->getBandArea(), DialogSeasonAwards::STAR_SLOT), 0) << "a grade the table lacks";
}

TEST_F(DialogSeasonAwardsTest, AGradeWithMoreStarsThanTheBandHoldsDrawsWhatFits)
{
    qv::rsp_grade grades;
    grades.set_userid(10001);
    qv::obj_grade* row = grades.add_grades();
    row->set_gradeindex(7);
    row->set_name("grade 7");
    row->set_gradetype(1);
    // Far more stars than could be drawn, both in the table here and in the notice below, so
    // neither number may set how many nodes are made.
    row->set_star(200000);
    GameGradingManager::getInstance()->onRspGrading(grades);
    notice(7, 200000, 1, 0, false);
    DialogSeasonAwards* season = open();
    engine::Node* band = season->getBandArea();
    // One slot per 100 points of width, rounded down: a band 640 wide holds 6.
    const int room = static_cast<int>(band->getContentSize().width / 100);
    EXPECT_EQ(named(band, DialogSeasonAwards::STAR_SLOT), room);
    // The player holds more stars than there is room for, so each slot that was drawn is also
    // filled.
    EXPECT_EQ(named(band, DialogSeasonAwards::STAR), room);
    for (engine::Node* child : band->getChildren())
        if (child->getName() == DialogSeasonAwards::STAR_SLOT) {
            // Checks the slots' positions too, since the right number of slots could still be
            // spread beyond the band's edges.
            EXPECT_GE(child->getPositionX(), 0);
            EXPECT_LE(child->getPositionX(), band->getContentSize().width);
        }
}

}  // namespace
