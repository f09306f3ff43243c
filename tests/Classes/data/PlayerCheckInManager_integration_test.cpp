/*
 * Checks how the check-in manager merges calendar replies and when it closes the current day.
 * calendar() and checkedIn() play the server: the first fills the day records and today's index
 * and status, the second may then change that status. The two kinds of reply have separate
 * listener lists. Day records outlive later calendars, so a pointer taken after one reply can be
 * compared after the next.
 */
#include "data/PlayerCheckInManager.h"

#include "Classes/data/PlayerHubFixture.h"

#include "msg_checkin.pb.h"

using namespace playertest;

namespace {

class PlayerCheckInManagerTest : public PlayerHubTest {
protected:
    void SetUp() override
    {
        PlayerHubTest::SetUp();
        checkin();
    }
    void TearDown() override
    {
        PlayerCheckInManager::removeSelf();
        PlayerHubTest::TearDown();
    }
    PlayerCheckInManager* checkin() { return PlayerCheckInManager::getInstance(); }

    // One calendar reply; each day lists {itemid, count} pairs.
    void calendar(int today, int status, std::initializer_list<std::pair<int, std::vector<std::pair<int, int>>>> days,
                  int vip = 0)
    {
        qv::rsp_mycheckin rsp;
        rsp.set_userid(kOwnUserId);
        rsp.set_dayindex(today);
        rsp.set_status(status);
        for (const auto& day : days) {
            qv::obj_checkin_item* item = rsp.add_item();
            item->set_dayindex(day.first);
            // One viplv serves the whole reply, so a second calendar can offer a different value
            // for a day already known.
            item->set_viplv(vip);
            for (const auto& award : day.second) {
                qv::obj_itemcnt* cnt = item->add_item();
                cnt->set_itemid(award.first);
                cnt->set_itemcount(award.second);
            }
        }
        deliver(rsp);
    }
    void checkedIn(bool result, int day, const char* tip)
    {
        qv::rsp_checkin rsp;
        rsp.set_userid(kOwnUserId);
        rsp.set_result(result);
        rsp.set_dayindex(day);
        // Without a tip the field stays unset, which is the case that shows no toast.
        if (tip) rsp.set_tip(tip);
        deliver(rsp);
    }
};

}  // namespace

TEST_F(PlayerCheckInManagerTest, CalendarMergesDaysInPlace)
{
    EXPECT_EQ(checkin()->todayStatus, 1) << "no notice dot before a calendar";
    Recorder listener;
    checkin()->appendDelegate(listener.make());
    // Day 2 names item 800002 twice, with 5 and then 8: the later count replaces the earlier one,
    // leaving one award of 8.
    calendar(2, 0, {{1, {{800001, 100}}}, {2, {{800002, 5}, {800002, 8}}}}, 1);
    EXPECT_TRUE(checkin()->checkinArrived);
    EXPECT_EQ(checkin()->todayIndex, 2);
    EXPECT_EQ(checkin()->todayStatus, 0);
    QuorGameObjCheckinItem* day2 = checkin()->getItemByDay(2);
    ASSERT_EQ(day2->items.size(), 1) << "a repeated item id keeps one award";
    EXPECT_EQ(day2->items.at(0)->getCount(), 8);

    // Day 2 is known, so item 840001 joins 800002 and makes two awards, while viplv 9 is ignored
    // for it. Day 3 is new and gets a record even without awards.
    calendar(3, 0, {{2, {{840001, 1}}}, {3, {}}}, 9);
    EXPECT_EQ(checkin()->getItemByDay(2), day2) << "same record";
    EXPECT_EQ(day2->viplv, 1) << "the first viplv stays";
    EXPECT_EQ(day2->items.size(), 2) << "awards no longer listed stay";
    EXPECT_EQ(checkin()->getItemCount(), 3);
    EXPECT_EQ(checkin()->getItemByIndex(2)->dayindex, 3);
    EXPECT_EQ(checkin()->getItemByIndex(3), nullptr);
    EXPECT_EQ(listener.calls(), 2);
}

TEST_F(PlayerCheckInManagerTest, OnlyASuccessForTodayClosesToday)
{
    calendar(4, 0, {{4, {}}});
    Recorder listener, calendars;
    checkin()->appendCheckinDelegate(listener.make());
    checkin()->appendDelegate(calendars.make());
    const struct {
        bool result;
        int day;
        const char* tip;
        int status;
    } cases[] = {{true, 3, nullptr, 0}, {false, 4, "already checked in", 0}, {true, 4, "done", 1}};
    // The cases share one manager, so the status carries over from one to the next. The case that
    // closes today must come last, or the others could not show that they leave it open.
    for (const auto& c : cases) {
        checkedIn(c.result, c.day, c.tip);
        EXPECT_EQ(checkin()->todayStatus, c.status) << c.result << "/" << c.day;
    }
    EXPECT_EQ(listener.calls(), 3);
    EXPECT_EQ(calendars.calls(), 0) << "check-in replies reach only the check-in listeners";
    // Two tips came in three replies; a tip is shown after a failure and a success alike.
    EXPECT_EQ(toasts(), (std::vector<std::string>{"already checked in", "done"}));

    checkin()->onReqCheckin(4);
    const auto req = expectRequest<qv::req_checkin>();
    EXPECT_EQ(req.userid(), kOwnUserId);
    EXPECT_EQ(req.dayindex(), 4);
    checkin()->onReqMyCheckin();
    EXPECT_EQ(expectRequest<qv::req_mycheckin>().userid(), kOwnUserId);
}
