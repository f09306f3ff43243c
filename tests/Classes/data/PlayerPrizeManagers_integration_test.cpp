/*
 * Exercises three reward singletons on one hub, which differ in how they take a reply. The login
 * prizes accept a list only while a request is waiting and then replace what they hold. The
 * seven-day calendar updates the record of each day in place, so pointers to it stay good. The
 * season manager keeps the latest notice only. All three are created before any message is
 * delivered and removed before the hub is torn down.
 */
#include "data/PlayerLoginPrizeManager.h"
#include "data/PlayerSeasonManager.h"
#include "data/PlayerSevenDayManager.h"

#include "Classes/data/PlayerHubFixture.h"

#include "msg_loginprize.pb.h"
#include "msg_season.pb.h"
#include "msg_seven.pb.h"

using namespace playertest;

namespace {

class PlayerPrizeTest : public PlayerHubTest {
protected:
    void SetUp() override
    {
        PlayerHubTest::SetUp();
        PlayerLoginPrizeManager::getInstance();
        PlayerSevenDayManager::getInstance();
        PlayerSeasonManager::getInstance();
    }
    void TearDown() override
    {
        PlayerLoginPrizeManager::removeSelf();
        PlayerSevenDayManager::removeSelf();
        PlayerSeasonManager::removeSelf();
        PlayerHubTest::TearDown();
    }
    // Only index, name and description are filled in. Icon and isauto stay unset, so a test can
    // give them to one entry and see whether they survive a merge.
    static qv::rsp_login_prize prizes(std::initializer_list<std::pair<int, const char*>> entries)
    {
        qv::rsp_login_prize rsp;
        rsp.set_userid(kOwnUserId);
        for (const auto& e : entries) {
            qv::obj_login_prize* p = rsp.add_prizes();
            p->set_index(e.first);
            p->set_name(e.second);
            p->set_desc(std::string("about ") + e.second);
        }
        return rsp;
    }
};

}  // namespace

TEST_F(PlayerPrizeTest, LoginPrizesAreHandledOnlyWhileARequestWaits)
{
    PlayerLoginPrizeManager* login = PlayerLoginPrizeManager::getInstance();
    EXPECT_TRUE(login->isComplete()) << "the loader never waits on the prizes";
    // Nothing has been requested yet, so this list must be dropped.
    deliver(prizes({{1, "unasked"}}));
    EXPECT_EQ(login->getLoginPrizeCount(), 0);

    // Sends the request and so opens the wait that lets the next list in.
    login->initDefault();
    EXPECT_EQ(expectRequest<qv::req_login_prize>().userid(), kOwnUserId);
    // Index 1 comes twice. The second entry overwrites name and description, but has no icon or
    // isauto, so those keep what the first one set.
    qv::rsp_login_prize list = prizes({{1, "gold"}, {2, "gems"}, {1, "more gold"}});
    list.mutable_prizes(0)->set_icon("gold.png");
    list.mutable_prizes(0)->set_isauto(true);
    deliver(list);
    ASSERT_EQ(login->getLoginPrizeCount(), 2) << "a repeated index ends in one record";
    const QuorGameObjLoginPrize* gold = login->getLoginPrizeByIndex(1);
    EXPECT_EQ(gold->name, "more gold");
    EXPECT_EQ(gold->icon, "gold.png") << "fields the later entry lacks keep the earlier one's";
    EXPECT_TRUE(gold->isauto);
    // This getter goes by position, not by the prize's own index: position 1 holds prize 2,
    // because the repeated prize 1 stayed in its first place.
    EXPECT_EQ(login->getLoginPrizeBySeqIndex(1)->index, 2);
    EXPECT_EQ(login->getLoginPrizeBySeqIndex(2), nullptr);
    EXPECT_EQ(login->getLoginPrizeBySeqIndex(-1), nullptr);

    // The reply above used up the wait, so this list is ignored; otherwise prize 5 would be added
    // or would replace the other two.
    deliver(prizes({{5, "late"}}));
    EXPECT_EQ(login->getLoginPrizeCount(), 2) << "one reply per request";
    login->onReqLoginPrize();
    nextRequest();
    deliver(prizes({}));
    EXPECT_EQ(login->getLoginPrizeCount(), 0) << "a waited-for empty list replaces the whole list";

    // A request still waiting when the manager goes leaves no handler behind.
    login->onReqLoginPrize();
    nextRequest();
    Tally open;
    login->setOpenPrizeDelegate(new CountedDelegate(open));
    PlayerLoginPrizeManager::removeSelf();
    EXPECT_EQ(open.alive, 0);
    // False means there was nothing to remove: the manager had already taken its handler out,
    // though no reply ever came.
    EXPECT_FALSE(hub->removeAndDestroyMsgHandler("qv.rsp_login_prize"));
}

TEST_F(PlayerPrizeTest, OpeningAPrizeShowsTheTipAndCallsBack)
{
    PlayerLoginPrizeManager* login = PlayerLoginPrizeManager::getInstance();
    login->onReqOpenLoginPrize(3);
    EXPECT_EQ(expectRequest<qv::req_open_login_prize>().index(), 3);
    Tally callback;
    login->setOpenPrizeDelegate(new CountedDelegate(callback));
    qv::rsp_open_login_prize opened;
    opened.mutable_result()->set_result(0);
    opened.mutable_result()->set_tip("prize opened");
    // The tip is shown for result 0 too, so it is not reserved for failures.
    deliver(opened);
    EXPECT_EQ(callback.calls, 1);
    EXPECT_EQ(toasts(), (std::vector<std::string>{"prize opened"}));
}

TEST_F(PlayerPrizeTest, SevenDayCalendarReplacesAwardsDayByDay)
{
    PlayerSevenDayManager* seven = PlayerSevenDayManager::getInstance();
    EXPECT_TRUE(seven->isFinish);
    Recorder listener;
    seven->appendMySevenDelegate(listener.make());
    // A calendar handed to the handler directly: day 2 of seven, day 1 taken, 800001 x 1 each.
    qv::rsp_myseven calendar;
    calendar.set_userid(kOwnUserId);
    calendar.set_isfinish(0);
    calendar.set_dayindex(2);
    for (int day = 1; day <= 7; ++day) {
        qv::obj_seven_item* item = calendar.add_item();
        item->set_dayindex(day);
        item->set_status(day == 1 ? 1 : 0);
        qv::obj_itemcnt* award = item->add_item();
        award->set_itemid(800001);
        award->set_itemcount(1);
    }
    seven->onRspMySeven(calendar);
    EXPECT_TRUE(seven->sevenArrived);
    EXPECT_FALSE(seven->isFinish);
    EXPECT_EQ(seven->curDayIndex, 2);
    ASSERT_EQ(seven->getItemsCount(), 7);
    // The pointer is kept to check below that a second calendar reuses the record.
    QuorGameObjSevenItem* day1 = seven->getItemByDayIndex(1);
    EXPECT_EQ(day1->status, 1);
    EXPECT_EQ(seven->getItemByDayIndex(2)->status, 0);
    EXPECT_EQ(day1->items.at(0)->getId(), 800001);
    EXPECT_EQ(listener.calls(), 1);
    EXPECT_TRUE(noMoreRequests()) << "the local calendar sends nothing";

    // Asking again clears the arrival flag, so it tells whether the latest request has been
    // answered, not whether a calendar was ever seen.
    seven->onReqMySeven();
    EXPECT_FALSE(seven->sevenArrived);
    EXPECT_EQ(expectRequest<qv::req_myseven>().userid(), kOwnUserId);
    qv::rsp_myseven rsp;
    rsp.set_userid(kOwnUserId);
    // A value other than 1 still counts as finished: 3 reads as true here, as 0 read as false
    // above.
    rsp.set_isfinish(3);
    qv::obj_seven_item* again = rsp.add_item();
    again->set_dayindex(1);
    again->set_status(0);
    deliver(rsp);
    EXPECT_EQ(seven->getItemByDayIndex(1), day1) << "same record";
    // The day had one award. The new entry lists none and so empties it, instead of leaving the
    // old award in place.
    EXPECT_EQ(day1->items.size(), 0) << "a day sent again without awards has none";
    EXPECT_EQ(day1->status, 0);
    EXPECT_TRUE(seven->isFinish);
    EXPECT_EQ(seven->curDayIndex, 0) << "no dayindex reads as day 0";
    // The request takes its day from curDayIndex, which the last reply left at 0.
    seven->onReqTakeSevenAward();
    EXPECT_EQ(expectRequest<qv::req_take_seven_award>().dayindex(), 0);

    Tally take;
    seven->setTakeSevenDelegate(new CountedDelegate<GameDelegateFor<const qv::rsp_take_seven_award&>>(take));
    qv::rsp_take_seven_award taken;
    taken.set_userid(kOwnUserId);
    taken.set_result(true);
    deliver(taken);
    EXPECT_EQ(take.calls, 1);
    // The status remains what the last calendar said, even after a successful take.
    EXPECT_EQ(seven->getItemByDayIndex(1)->status, 0) << "a take changes nothing by itself";
}

TEST_F(PlayerPrizeTest, TheLastSeasonNoticeWins)
{
    PlayerSeasonManager* season = PlayerSeasonManager::getInstance();
    // Before the first notice the grade is -1, which keeps it apart from a real grade 0.
    EXPECT_EQ(season->oldGrade, -1);
    // Round 1 sends grades 10 to 5 with one award, round 2 sends 20 to 10 with two awards of count
    // 2. Different values in each round show which notice a field came from.
    for (int round = 1; round <= 2; ++round) {
        qv::rsp_season_award notice;
        notice.set_old_grade(10 * round);
        notice.set_old_star(round);
        notice.set_new_grade(5 * round);
        notice.set_new_star(0);
        for (int i = 0; i < round; ++i) {
            qv::obj_itemcnt* award = notice.add_awards();
            award->set_itemid(800001 + i);
            award->set_itemcount(round);
        }
        deliver(notice);
    }
    EXPECT_TRUE(season->hasNewAward);
    EXPECT_EQ(season->oldGrade, 20);
    EXPECT_EQ(season->newGrade, 10);
    // Two awards are round 2's alone; adding them to those of round 1 would give 1 + 2 = 3.
    ASSERT_EQ(season->awards.size(), 2);
    EXPECT_EQ(season->awards.at(0)->getCount(), 2);
}
