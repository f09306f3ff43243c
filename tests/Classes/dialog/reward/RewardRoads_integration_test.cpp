// The daily reward roads over the loopback peer, from the lobby: checking in (then once more, already
// taken), taking today's seven-day award from the board the lobby opens at start, redeeming gift codes
// (granted, used, unknown, granted without items) and the season-end sequence a push opens.
#include "tests/Classes/Widget/MainLayerScene.h"
#include "tests/Classes/app/LobbyRoadFixture.h"

#include "core/GameComm.h"
#include "core/GameManager.h"
#include "data/GameUser.h"
#include "data/PlayerCheckInManager.h"
#include "data/PlayerSeasonManager.h"
#include "data/PlayerSevenDayManager.h"
#include "data/QuorGameObjSevenItem.h"
#include "data/QuorGameObjUser.h"
#include "dialog/LobbyIds.h"
#include "dialog/LobbyScreenTable.h"
#include "dialog/reward/DialogCDKey.h"
#include "dialog/reward/DialogCheckIn.h"
#include "dialog/reward/DialogSeasonAwards.h"
#include "dialog/reward/DialogSevenDay.h"
#include "dialog/reward/DialogShowAwards.h"
#include "engine/render/Label.h"
#include "engine/ui/EditBox.h"

#include <string>

namespace {

using qvpeer::Role;

// The catalogue the rewards list draws from.
const char* kArticles = R"(userid: 10001 updatetime: 1700000001
articles { articlesid: 800001 name: "Gold" icon: "icon_gold" }
articles { articlesid: 800002 name: "Diamonds" icon: "icon_diamond" }
articles { articlesid: 840001 name: "Star stone" icon: "icon_shengxingshi" }
)";
// Day 2 of three is open; its rewards are 100 gold and 5 diamonds.
const char* kCalendar = R"(userid: 10001 dayindex: 2 status: 0
item { dayindex: 1 viplv: 0 item { itemid: 800001 itemcount: 50 } }
item { dayindex: 2 viplv: 0 item { itemid: 800001 itemcount: 100 } item { itemid: 800002 itemcount: 5 } }
item { dayindex: 3 viplv: 0 item { itemid: 840001 itemcount: 1 } }
)";
// Seven-day rewards on day 3: days 1 and 2 taken, day 3 open.
const char* kWeek = R"(userid: 10001 isfinish: 0 dayindex: 3
item { dayindex: 1 status: 1 item { itemid: 800001 itemcount: 100 } }
item { dayindex: 2 status: 1 item { itemid: 800002 itemcount: 10 } }
item { dayindex: 3 status: 0 item { itemid: 840001 itemcount: 2 } }
item { dayindex: 4 status: 0 item { itemid: 800001 itemcount: 200 } }
item { dayindex: 5 status: 0 item { itemid: 800001 itemcount: 300 } }
item { dayindex: 6 status: 0 item { itemid: 800002 itemcount: 20 } }
item { dayindex: 7 status: 0 item { itemid: 800002 itemcount: 50 } }
)";
// The two grades of the season push (data/rsp_season_award.txt: grade 2 becomes grade 1).
const char* kGrades = R"(userid: 10001 updatetime: 1700000001
grades { gradeindex: 1 name: "Bronze" gradetype: 1 star: 3 icon: "grade_1" }
grades { gradeindex: 2 name: "Silver" gradetype: 1 star: 3 icon: "grade_2" }
)";

// Each test enters the lobby against the scripted peer, acts through a dialog's handler and waits
// until the reply has been worked in. It then compares three sides: the dialogs on the layer, the
// managers' data and the requests the peer has counted.
class RewardRoadTest : public LobbyRoadTest {
protected:
    void SetUp() override
    {
        LobbyRoadTest::SetUp();
        // A fatal failure in the base SetUp() returns from that function alone, so without this
        // check the set-up would carry on with a peer that may not be ready.
        if (HasFatalFailure()) return;
        // The replies are set before any test calls enterLobby(), so they are in place for
        // whatever the client asks on its way in. A test with a reply of its own sets it before
        // entering too.
        peer.setReply("qv.rsp_articles", kArticles);
        peer.setReply("qv.rsp_mycheckin", kCalendar);
        peer.setReply("qv.rsp_grade", kGrades);
        // Toasts need their background, and the texts are the sample's.
        ASSERT_TRUE(useSampleResources());
    }

    engine::Node* dialogs() const { return lobby->getDialogLayer(); }
    // Picks by type and keeps the last match in child order, which is the newest dialog when
    // several of a type are open. The result is null when there is none, so tests check it before
    // use.
    template <class T> T* top() const
    {
        T* found = nullptr;
        for (engine::Node* child : dialogs()->getChildren())
            if (auto* t = dynamic_cast<T*>(child)) found = t;
        return found;
    }
    template <class T> int count() const
    {
        int n = 0;
        for (engine::Node* child : dialogs()->getChildren())
            if (dynamic_cast<T*>(child)) ++n;
        return n;
    }
    // Filled slots of the newest rewards list.
    int shownRewards() const
    {
        DialogShowAwards* list = top<DialogShowAwards>();
        int n = 0;
        // Counting stops at the first empty slot, so a gap left by an unknown article would hide
        // the rewards behind it. The articles used here are in kArticles for that reason. Without
        // an open list the result is 0.
        for (int i = 0; list && list->getSlot(i); ++i) ++n;
        return n;
    }
    // The newest toast on the lobby, or "".
    std::string toastText() const
    {
        std::vector<std::string> texts = widgettest::toastTextsOn(lobby);
        return texts.empty() ? std::string() : texts.back();
    }
    // Runs until the peer has `n` requests of `type` and the waiting block is gone, then a little more.
    bool answered(const char* type, size_t n)
    {
        // Both conditions are needed: a request is counted once the peer has it, while its reply
        // may still be under way, and the waiting block covers that gap.
        bool done = runUntil([&] { return peer.requests(type).size() >= n && !GameComm::isExistWaitDialog(); }, 10);
        // The extra time lets messages that follow the reply, such as a pushed balance, be handled
        // before the caller looks.
        runFor(0.3);
        return done;
    }
};

TEST_F(RewardRoadTest, CheckInShowsTodaysRewardsMarksTheBoardAndASecondTryIsRefused)
{
    ASSERT_TRUE(enterLobby(kReturningLoginWithoutNotice));
    ASSERT_EQ(PlayerCheckInManager::getInstance()->todayStatus, 0);
    ASSERT_TRUE(LobbyScreenTable::open(BTN_CHECK_IN));
    DialogCheckIn* board = top<DialogCheckIn>();
    ASSERT_NE(board, nullptr);
    EXPECT_TRUE(board->getGetButton()->isVisible());
    // Cards of this board count from 0, so card 1 is day 2, today. The seven-day board counts its
    // cards by day number from 1.
    EXPECT_EQ(board->getCard(1)->getChildByName(DialogCheckIn::TAKEN_MARK), nullptr);

    board->onClickGet(nullptr);
    ASSERT_TRUE(answered("qv.req_checkin", 1));
    EXPECT_EQ(peer.requests("qv.req_checkin").size(), 1u);
    ASSERT_EQ(count<DialogShowAwards>(), 1) << "today's rewards";
    // Day 2 of kCalendar holds two items, gold and diamonds, so two slots are filled.
    EXPECT_EQ(shownRewards(), 2);
    EXPECT_EQ(PlayerCheckInManager::getInstance()->todayStatus, 1);
    EXPECT_FALSE(board->getGetButton()->isVisible());
    EXPECT_TRUE(board->getTakenPicture()->isVisible());
    EXPECT_NE(board->getCard(1)->getChildByName(DialogCheckIn::TAKEN_MARK), nullptr) << "today, now taken";
    EXPECT_NE(board->getCard(1)->getChildByName(DialogCheckIn::TODAY_MARK), nullptr);
    // Card 2 is day 3, which must stay unmarked when today is taken.
    EXPECT_EQ(board->getCard(2)->getChildByName(DialogCheckIn::TAKEN_MARK), nullptr);

    // Asked again (as a second device would): the peer refuses, the tip shows, no second list.
    board->onClickGet(nullptr);
    ASSERT_TRUE(answered("qv.req_checkin", 2));
    // The first list was not closed, so a count of 1 means that the refusal opened no other.
    EXPECT_EQ(count<DialogShowAwards>(), 1);
    EXPECT_EQ(toastText(), "Already checked in today");
    EXPECT_EQ(peer.problems(), std::vector<std::string>{});
}

TEST_F(RewardRoadTest, TheLobbyOpensTheSevenDayBoardAtStartAndTodaysAwardIsTakenOnce)
{
    // Set before entering the lobby, because the board opens by itself from the data that arrives
    // during entry; set later, there would be no open award to show.
    peer.setReply("qv.rsp_myseven", kWeek);
    ASSERT_TRUE(enterLobby(kReturningLoginWithoutNotice));
    DialogSevenDay* board = top<DialogSevenDay>();
    ASSERT_NE(board, nullptr) << "today's award is open: the board opens with the lobby";
    EXPECT_EQ(count<DialogSevenDay>(), 1);
    EXPECT_EQ(board->getCard(3)->getChildByName(DialogSevenDay::VEIL), nullptr);

    board->onClickTake(nullptr);
    // The wait is for the success toast. The checks below read the calendar with no further
    // waiting, so they also need the new day list to be in by the time the toast appears.
    ASSERT_TRUE(runUntil([&] { return toastText() == SceneUtil::str(TEXT_SEVEN_TAKEN); }, 10));
    ASSERT_EQ(peer.requests("qv.req_take_seven_award").size(), 1u);
    EXPECT_EQ(PlayerSevenDayManager::getInstance()->getItemByDayIndex(3)->status, 1) << "the pushed calendar";
    EXPECT_NE(board->getCard(3)->getChildByName(DialogSevenDay::VEIL), nullptr) << "redrawn";
    // Day 4 has status 0 before and after the take; the redraw must not veil it along with day 3.
    EXPECT_EQ(board->getCard(4)->getChildByName(DialogSevenDay::VEIL), nullptr);

    // Taken now: refused on the spot, nothing sent.
    board->onClickTake(nullptr);
    // Checked without running any frames in between: the refusal comes within the click itself.
    EXPECT_EQ(toastText(), SceneUtil::str(TEXT_SEVEN_NOT_OPEN));
    // Gives a wrongly sent request time to reach the peer. Without this pause the count below
    // could still be 1 simply because it was read too early.
    runFor(0.3);
    EXPECT_EQ(peer.requests("qv.req_take_seven_award").size(), 1u);
    EXPECT_EQ(peer.problems(), std::vector<std::string>{});
}

TEST_F(RewardRoadTest, GiftCodesAreGrantedOnceAndRefusedCodesKeepTheBoxOpenWithTheirTip)
{
    ASSERT_TRUE(enterLobby(kReturningLoginWithoutNotice));
    const int goldBefore = GameManager::getInstance()->getGameUser()->getGameUserdata()->gold;
    // The rows run in order within one lobby session and build on each other: the second is
    // refused because the first used the code up, and the gold column is the total since the
    // start, not the gain of the row.
    const struct {
        const char* code;
        bool granted;
        int rewards;      // filled slots of the rewards list when granted
        const char* tip;  // the toast of a refusal
        int gold;         // gold gained since the start
    } cases[] = {
        {"WELCOME-2024", true, 2, "", 500},
        {"WELCOME-2024", false, 0, "This gift code was used already", 500},
        {"NO-SUCH-CODE", false, 0, "Unknown gift code", 500},
        {"EXPIRED-2023", false, 0, "This gift code has expired", 500},  // refused by the server's list
        {"EMPTY-BAG", true, 0, "", 500},                                // granted, nothing in it
    };
    // Grows by one with each row, because answered() takes the total number of requests.
    size_t sent = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        // Walks over a copy, since removing a child changes the list being walked. Clearing the
        // layer also lets the counts below speak for this row alone, without the previous row's
        // rewards list.
        for (engine::Node* child : std::vector<engine::Node*>(dialogs()->getChildren())) child->removeFromParent();
        ASSERT_TRUE(LobbyScreenTable::open(BTN_CDKEY));
        DialogCDKey* box = top<DialogCDKey>();
        ASSERT_NE(box, nullptr);
        box->getEditBox()->setText(c.code);
        box->onClickSure(nullptr);
        ASSERT_TRUE(answered("qv.req_cdkey_award", ++sent));
        EXPECT_EQ(peer.requests("qv.req_cdkey_award").size(), sent);
        if (c.granted) {
            EXPECT_EQ(count<DialogCDKey>(), 0) << "closed";
            ASSERT_EQ(count<DialogShowAwards>(), 1);
            // A granted code without items still opens the list, with no slot filled, so EMPTY-BAG
            // expects 0 here and yet one list above.
            EXPECT_EQ(shownRewards(), c.rewards);
        } else {
            // Compares the pointer: it has to be the same box that took the code, not a new one
            // opened in its place.
            ASSERT_EQ(top<DialogCDKey>(), box) << "stays open";
            EXPECT_EQ(box->getEditBox()->getText(), c.code) << "kept for correction";
            EXPECT_EQ(count<DialogShowAwards>(), 0);
            EXPECT_EQ(toastText(), c.tip);
        }
        // The first row brings 500 and later rows leave it there. A repeated code that was paid
        // again would show 1000 in the second row.
        EXPECT_EQ(GameManager::getInstance()->getGameUser()->getGameUserdata()->gold - goldBefore, c.gold)
            << "the counter shows the pushed balance";
    }
    EXPECT_EQ(peer.problems(), std::vector<std::string>{});
}

TEST_F(RewardRoadTest, ASeasonPushOpensTheSequenceOnceNoDialogIsOpenThenItsRewards)
{
    ASSERT_TRUE(enterLobby(kReturningLoginWithoutNotice));
    // Opened before the push, so that the season message arrives while a dialog is on the layer.
    ASSERT_TRUE(LobbyScreenTable::open(BTN_CHECK_IN));
    ASSERT_TRUE(peer.push(Role::Game, "qv.rsp_season_award"));
    // The old grade turning 2 is the sign that the push has been handled; only then does the
    // absence of the sequence mean that it is being held back.
    ASSERT_TRUE(runUntil([] { return PlayerSeasonManager::getInstance()->oldGrade == 2; }, 10));
    runFor(0.3);
    EXPECT_EQ(count<DialogSeasonAwards>(), 0) << "waits while the check-in board is open";
    // The flag is what remembers the waiting award until the layer is free again.
    EXPECT_TRUE(PlayerSeasonManager::getInstance()->hasNewAward);

    top<DialogCheckIn>()->onClickClose(nullptr);
    ASSERT_TRUE(runUntil([&] { return count<DialogSeasonAwards>() == 1; }, 5));
    // Opening clears the flag, so the same push cannot start the sequence a second time when later
    // dialogs close.
    EXPECT_FALSE(PlayerSeasonManager::getInstance()->hasNewAward) << "opened once";
    DialogSeasonAwards* season = top<DialogSeasonAwards>();
    EXPECT_EQ(season->getStep(), 0);
    season->onNext();
    EXPECT_EQ(season->getStep(), 1);
    // The second step ends the sequence: it closes and hands over to the rewards list. `season` is
    // not used after this call, because the dialog is gone from the layer.
    season->onNext();
    runFor(0.2);
    EXPECT_EQ(count<DialogSeasonAwards>(), 0);
    ASSERT_EQ(count<DialogShowAwards>(), 1) << "the season's rewards";
    EXPECT_EQ(shownRewards(), 2);
    EXPECT_EQ(peer.problems(), std::vector<std::string>{});
}

}  // namespace
