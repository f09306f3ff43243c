// The check-in board: the marks each day gets, today's pictures, and which replies bring the rewards
// list.
#include "dialog/reward/DialogCheckIn.h"

#include "tests/Classes/dialog/DialogTestFixture.h"

#include "Widget/DialogWaiting.h"
#include "data/PlayerCheckInManager.h"
#include "dialog/ArticleIcon.h"
#include "dialog/reward/DialogShowAwards.h"
#include "engine/render/Sprite.h"
#include "engine/ui/MenuItem.h"
#include "msg_checkin.pb.h"

namespace {

// Tests the check-in board by sending calendar and check-in replies through PlayerCheckInManager,
// which an open board follows. A calendar has to be in the manager before the board opens, as it
// supplies today's index, the status and the records the cards are made from. Each reply then
// refreshes the board and takes the overlay away, and a success for today may also open the awards
// list. The rule for marking days is a plain function and is tested alone.
constexpr int kGold = 800001, kDiamonds = 800002;

class DialogCheckInTest : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        // Both award ids need an article with an icon before a board is built from them.
        seedArticles({{kGold, "icon_gold"}, {kDiamonds, "icon_diamond"}});
    }
    PlayerCheckInManager* days() { return PlayerCheckInManager::getInstance(); }

    // A calendar of `count` days, day d giving d x 100 gold (and 5 diamonds on `twoAwardsDay`).
    void calendar(int today, int status, int count, int twoAwardsDay = 0)
    {
        qv::rsp_mycheckin rsp;
        rsp.set_userid(10001);
        rsp.set_dayindex(today);
        rsp.set_status(status);
        for (int d = 1; d <= count; ++d) {
            qv::obj_checkin_item* day = rsp.add_item();
            day->set_dayindex(d);
            day->set_viplv(0);
            qv::obj_itemcnt* gold = day->add_item();
            gold->set_itemid(kGold);
            // The amount follows the day, so a count tells which day it came from: day 3 gives
            // 300, seen later as "x300".
            gold->set_itemcount(d * 100);
            // Days start at 1, so the default of 0 matches none and each day keeps its single
            // award.
            if (d == twoAwardsDay) {
                qv::obj_itemcnt* diamonds = day->add_item();
                diamonds->set_itemid(kDiamonds);
                diamonds->set_itemcount(5);
            }
        }
        days()->onRspMyCheckin(rsp);
    }
    // The result and the day are free of each other, so a success can be sent for a day other than
    // the calendar's today.
    void checkedIn(bool result, int day)
    {
        qv::rsp_checkin rsp;
        rsp.set_userid(10001);
        rsp.set_result(result);
        rsp.set_dayindex(day);
        days()->onRspCheckin(rsp);
    }
    DialogCheckIn* open()
    {
        DialogCheckIn* board = DialogCheckIn::create();
        EXPECT_NE(board, nullptr);
        GameComm::addDialogSceneToMainLayer(board);
        return board;
    }
    DialogShowAwards* awardsShown() const
    {
        for (engine::Node* child : dialogLayer()->getChildren())
            if (auto* awards = dynamic_cast<DialogShowAwards*>(child)) return awards;
        return nullptr;
    }
    static bool waitingShown() { return DialogWaiting::getInstance(nullptr, false)->getParent() != nullptr; }
    static bool hasMark(engine::Node* card, const char* mark) { return card->getChildByName(mark) != nullptr; }
};

TEST_F(DialogCheckInTest, DayMarks)
{
    struct Case {
        int day, today, status;
        bool taken, isToday;
    };
    // A day is taken when it lies before today, or when it is today and the status is 1. With
    // today 3 and status 0, days 1 and 2 are taken and day 3 is not; status 1 adds day 3, which
    // keeps its today mark. With today 0 no day matches, whatever the status.
    const Case cases[] = {
        {1, 3, 0, true, false},  {2, 3, 0, true, false}, {3, 3, 0, false, true},
        {4, 3, 0, false, false}, {3, 3, 1, true, true},  {1, 3, 1, true, false},
        {7, 3, 1, false, false}, {1, 1, 0, false, true}, {1, 0, 1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "day " << c.day << " today " << c.today << " status " << c.status);
        const DialogCheckIn::DayMarks marks = DialogCheckIn::marksOf(c.day, c.today, c.status);
        EXPECT_EQ(marks.taken, c.taken);
        EXPECT_EQ(marks.today, c.isToday);
    }
}

TEST_F(DialogCheckInTest, BoardShowsTodaysStatusAndMarksEachCard)
{
    for (int status : {0, 1}) {
        SCOPED_TRACE(status);
        calendar(3, status, 7);
        DialogCheckIn* board = open();
        EXPECT_EQ(board->getGetButton()->isVisible(), status == 0);
        EXPECT_EQ(board->getOpenBanner()->isVisible(), status == 0);
        EXPECT_EQ(board->getTakenPicture()->isVisible(), status == 1);
        EXPECT_EQ(board->getTakenBanner()->isVisible(), status == 1);
        ASSERT_NE(board->getCard(6), nullptr);
        // Cards count from zero, so seven days fill places 0 to 6 and the place after them gives
        // null instead of a card.
        EXPECT_EQ(board->getCard(7), nullptr);
        for (int i = 0; i < 7; ++i) {
            SCOPED_TRACE(i);
            // Card i stands for day i + 1: with today 3, cards 0 and 1 are past days, and card 2
            // is today, taken only at status 1.
            EXPECT_EQ(hasMark(board->getCard(i), DialogCheckIn::TAKEN_MARK), i < 2 || (i == 2 && status == 1));
            EXPECT_EQ(hasMark(board->getCard(i), DialogCheckIn::TODAY_MARK), i == 2);
        }
        // Seven columns across the board.
        const float b = board->getBoard()->getContentSize().width;
        // Each card sits in the middle of its seventh of the board. For a width of 700 the first
        // stands at 50 and the last at 50 + 600 = 650.
        EXPECT_FLOAT_EQ(board->getCard(0)->getPositionX(), b / 14);
        EXPECT_FLOAT_EQ(board->getCard(6)->getPositionX(), b / 14 + 6 * b / 7);
        board->onClickClose(nullptr);
        settle();
    }
}

TEST_F(DialogCheckInTest, TwoAwardsOfADayShareTheirPlaces)
{
    // The second award goes to day 2, which is card 1.
    calendar(1, 0, 7, 2);
    DialogCheckIn* board = open();
    std::vector<engine::Vec2> pictures, labels;
    for (engine::Node* child : board->getCard(1)->getChildren()) {
        auto* label = dynamic_cast<engine::Label*>(child);
        // Marks are found by their names, so taking only unnamed sprites keeps to the award
        // pictures. Award labels are told from the card's other texts by their '+'.
        if (dynamic_cast<engine::Sprite*>(child) && child->getName().empty()) pictures.push_back(child->getPosition());
        if (label && label->getString().find('+') != std::string::npos) labels.push_back(child->getPosition());
    }
    ASSERT_EQ(pictures.size(), 2u);
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_EQ(pictures[0], pictures[1]);
    EXPECT_EQ(labels[0], labels[1]);
    // Heights within the card, since a child's position is relative to its parent.
    EXPECT_FLOAT_EQ(pictures[0].y, 109);
    EXPECT_FLOAT_EQ(labels[0].y, 32);
}

TEST_F(DialogCheckInTest, RewardsListOnlyAfterASuccessfulCheckInForToday)
{
    struct Case {
        const char* what;
        int today, records;
        bool calendarReply;  // else a check-in reply of `result` for `day`
        bool result;
        int day;
        bool awards;
        bool takenAfter;
    };
    // The list needs a success, for today, with a record at today's place. A success for day 2
    // when today is 3 changes nothing. With today 5 and four records, or with today 0, the day is
    // still marked as taken, but there is no record whose awards could be listed.
    const Case cases[] = {
        {"success for today", 3, 7, false, true, 3, true, true},
        {"refused", 3, 7, false, false, 3, false, false},
        {"success for another day", 3, 7, false, true, 2, false, false},
        {"calendar refresh", 3, 7, true, false, 3, false, false},
        {"no record at today's place", 5, 4, false, true, 5, false, true},
        {"today 0", 0, 7, false, true, 0, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts each case with a new manager, so that a day taken in the case before does not
        // carry over. It comes before the board opens, so the board follows the new one.
        PlayerCheckInManager::removeSelf();
        calendar(c.today, 0, c.records);
        DialogCheckIn* board = open();
        // Status 0 in every case keeps the button visible, which the press below relies on.
        ASSERT_TRUE(board->getGetButton()->isVisible());
        takeSounds();
        static_cast<engine::MenuItem*>(board->getGetButton())->activate();
        EXPECT_EQ(takeSounds(), std::vector<int>{SOUND_CLICK});
        EXPECT_TRUE(waitingShown());
        engine::Node* cardBefore = board->getCard(0);

        if (c.calendarReply)
            calendar(c.day, 0, c.records);
        else
            checkedIn(c.result, c.day);
        EXPECT_FALSE(waitingShown()) << "the overlay always goes";
        EXPECT_NE(board->getCard(0), cardBefore) << "the board always refreshes";
        DialogShowAwards* awards = awardsShown();
        EXPECT_EQ(awards != nullptr, c.awards);
        if (awards) {
            ASSERT_NE(awards->getSlot(0), nullptr);
            EXPECT_EQ(static_cast<ArticleIcon*>(awards->getSlot(0))->getCountLabel()->getString(), "x300");
            // Day 3 has one award only, so a second slot would mean that another day's awards had
            // been added.
            EXPECT_EQ(awards->getSlot(1), nullptr);
        }
        // The picture and the button swap places by the day's status, not by whether a list
        // opened: two cases end as taken without any list.
        EXPECT_EQ(board->getTakenPicture()->isVisible(), c.takenAfter);
        EXPECT_EQ(board->getGetButton()->isVisible(), !c.takenAfter);
        while (dialogLayer()->getChildrenCount() > 0) dialogLayer()->getChildren().back()->removeFromParent();
        settle();
    }
}

TEST_F(DialogCheckInTest, ClosesSilentlyAndLetsGoOfTheManager)
{
    calendar(1, 0, 7);
    DialogCheckIn* board = open();
    // The board holds its picture sheet while it is open; the count must be back at 0 once it is
    // closed and settled, or the sheet would stay in use.
    EXPECT_EQ(SheetRefs::users("res/newcheckin_res"), 1);
    takeSounds();
    static_cast<engine::MenuItem*>(board->getCloseButton())->activate();
    EXPECT_EQ(board->getParent(), nullptr);
    EXPECT_EQ(takeSounds(), std::vector<int>{});
    settle();
    EXPECT_EQ(SheetRefs::users("res/newcheckin_res"), 0);
    // A reply after the board went reaches no board.
    checkedIn(true, 1);
    // This reply is a success for today with a record present, the very case that opens a list, so
    // a board still following the manager would show one.
    EXPECT_EQ(awardsShown(), nullptr);
}

}  // namespace
