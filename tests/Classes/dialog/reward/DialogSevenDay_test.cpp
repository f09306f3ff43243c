// The seven-day board: today's frame, the rewards' places, the veils, taking and the replies.
#include "dialog/reward/DialogSevenDay.h"

#include "tests/Classes/Widget/MainLayerScene.h"
#include "tests/Classes/dialog/DialogTestFixture.h"

#include "data/PlayerSevenDayManager.h"
#include "engine/ui/MenuItem.h"
#include "msg_seven.pb.h"

#include <optional>

namespace {

constexpr int kGold = 800001, kDiamonds = 800002;

// The tests hand replies straight to the manager through week() and taken(), so no peer is
// involved. week() comes before open(), which gives the board a list to draw from when it is
// created; a later week() or taken() reaches a board that is already open.
class DialogSevenDayTest : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        // Texts for the toasts ("text <id>"): an empty text shows no toast.
        writeNumberedTexts();
    }
    PlayerSevenDayManager* days() { return PlayerSevenDayManager::getInstance(); }

    // A week: day d with `statuses[d - 1]` (-1: no record) and gold, plus diamonds on day 3.
    void week(std::optional<int> today, std::vector<int> statuses = {1, 0, 2, 0, 0, 0, 0})
    {
        qv::rsp_myseven rsp;
        rsp.set_userid(10001);
        rsp.set_isfinish(0);
        // With no value the field stays unset in the message, which is a different input from a
        // day of 0; TodayFrame tries both.
        if (today) rsp.set_dayindex(*today);
        for (int d = 1; d <= 7; ++d) {
            // A skipped day makes the list shorter, so a record's place no longer gives its day.
            // With -1 for day 4 the fourth record is day 5, and the board has to go by dayindex.
            if (statuses[d - 1] < 0) continue;
            qv::obj_seven_item* day = rsp.add_item();
            day->set_dayindex(d);
            day->set_status(statuses[d - 1]);
            qv::obj_itemcnt* gold = day->add_item();
            gold->set_itemid(kGold);
            gold->set_itemcount(100 * d);
            if (d == 3) {
                qv::obj_itemcnt* diamonds = day->add_item();
                diamonds->set_itemid(kDiamonds);
                diamonds->set_itemcount(5);
            }
        }
        days()->onRspMySeven(rsp);
    }
    void taken(bool result)
    {
        qv::rsp_take_seven_award rsp;
        rsp.set_userid(10001);
        rsp.set_result(result);
        days()->onRsqTakeSevenAward(rsp);
    }
    DialogSevenDay* open()
    {
        DialogSevenDay* board = DialogSevenDay::create();
        EXPECT_NE(board, nullptr);
        GameComm::addDialogSceneToMainLayer(board);
        return board;
    }
    std::vector<std::string> toasts() const { return widgettest::toastTextsOn(lobby); }
    // The name filter leaves out other children such as the veil. Positions come in child order,
    // so an expected vector has to name the rewards in the order they were added.
    static std::vector<float> rewardXs(engine::Node* card)
    {
        std::vector<float> xs;
        for (engine::Node* child : card->getChildren())
            if (child->getName() == DialogSevenDay::REWARD) xs.push_back(child->getPositionX());
        return xs;
    }
};

TEST_F(DialogSevenDayTest, TodayFrame)
{
    struct Case {
        std::optional<int> today;
        bool shown;
        float width;
    };
    // Days 1 to 7 get a frame. The neighbours 0 and 8, a negative day and an absent one hide it.
    // Day 7 expects a width of 455 where days 1 and 6 expect 245.
    const Case cases[] = {{0, false, 0}, {1, true, 245},           {6, true, 245}, {7, true, 455},
                          {8, false, 0}, {std::nullopt, false, 0}, {-1, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.today ? std::to_string(*c.today) : std::string("absent"));
        // Dropping the manager makes the next week() start from a fresh one, so the day of the
        // previous case cannot linger. This matters for the absent day, whose message carries
        // nothing to overwrite an old value with.
        PlayerSevenDayManager::removeSelf();
        week(c.today);
        DialogSevenDay* board = open();
        engine::Node* frame = board->getTodayFrame();
        EXPECT_EQ(frame->isVisible(), c.shown);
        if (c.shown) {
            EXPECT_EQ(frame->getContentSize(), engine::Size(c.width, 245));
            // Cards are asked for by day number from 1, so this is reached just for days that have
            // a card.
            EXPECT_EQ(frame->getPosition(), board->getCard(*c.today)->getPosition());
        }
        board->removeFromParent();
        settle();
    }
}

TEST_F(DialogSevenDayTest, RewardPlacesAndVeils)
{
    // The four values fit rewards 100 apart, centred on the width: the third of three on 300 sits
    // at 150 + 100 = 250, the first of two on 200 at 100 - 50 = 50.
    EXPECT_FLOAT_EQ(DialogSevenDay::rewardX(0, 1, 200), 100);
    EXPECT_FLOAT_EQ(DialogSevenDay::rewardX(0, 2, 200), 50);
    EXPECT_FLOAT_EQ(DialogSevenDay::rewardX(1, 2, 200), 150);
    EXPECT_FLOAT_EQ(DialogSevenDay::rewardX(2, 3, 300), 250);

    week(2, {1, 0, 2, -1, 0, 0, 0});
    DialogSevenDay* board = open();
    const float cw = board->getCard(1)->getContentSize().width;
    EXPECT_EQ(rewardXs(board->getCard(1)), std::vector<float>{cw / 2});
    const float cw3 = board->getCard(3)->getContentSize().width;
    // week() gives day 3 a second reward, so this card has a pair. They stand 50 to each side of
    // the middle whatever the card's width.
    EXPECT_EQ(rewardXs(board->getCard(3)), (std::vector<float>{cw3 / 2 - 50, cw3 / 2 + 50}));
    struct Case {
        int day;
        bool veil;
    };
    // The veil follows the status and not the distance from today: statuses 1 (day 1) and 2 (day
    // 3) are veiled, while status 0 has none, even on day 5, which is still to come.
    for (const Case& c : {Case{1, true}, Case{2, false}, Case{3, true}, Case{5, false}}) {
        SCOPED_TRACE(c.day);
        EXPECT_EQ(board->getCard(c.day)->getChildByName(DialogSevenDay::VEIL) != nullptr, c.veil);
    }
    EXPECT_EQ(board->getCard(4)->getChildrenCount(), 0) << "a day without a record stays empty";
}

TEST_F(DialogSevenDayTest, TakeIsRefusedLocallyOnlyForADayNoLongerOpen)
{
    struct Case {
        const char* what;
        int today;
        size_t toasts;
    };
    // Today picks the status under test from the week below: day 2 has 0, day 1 has 1, day 3 has 2
    // and day 4 has no record. A missing record gives no toast, so silence here does not by itself
    // mean that the day was open.
    const Case cases[] = {{"open day", 2, 0}, {"taken day", 1, 1}, {"closed day", 3, 1}, {"no record", 4, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerSevenDayManager::removeSelf();
        week(c.today, {1, 0, 2, -1, 0, 0, 0});
        DialogSevenDay* board = open();
        // Empties the record of sounds made so far, so that the check after the press sees just
        // what the press caused.
        takeSounds();
        // Toasts hang on the lobby and not on the board, so those of earlier cases may still be
        // there. The difference counts what this press added.
        const size_t before = toasts().size();
        static_cast<engine::MenuItem*>(board->getTakeButton())->activate();
        EXPECT_EQ(toasts().size() - before, c.toasts);
        if (c.toasts) {
            EXPECT_EQ(toasts().back(), "text 258");
        }
        EXPECT_EQ(takeSounds(), std::vector<int>{});
        board->removeFromParent();
        settle();
    }
}

TEST_F(DialogSevenDayTest, RepliesRedrawTheCards)
{
    week(2);
    DialogSevenDay* board = open();
    EXPECT_EQ(board->getCard(2)->getChildByName(DialogSevenDay::VEIL), nullptr);

    // A refused take changes nothing.
    taken(false);
    EXPECT_EQ(toasts().size(), 0u);
    // The new day list comes as its own reply: day 2 taken now.
    week(2, {1, 1, 2, 0, 0, 0, 0});
    // The board was opened before this list arrived, so the veil shows that it redraws its cards
    // on a new list without being reopened.
    EXPECT_NE(board->getCard(2)->getChildByName(DialogSevenDay::VEIL), nullptr);
    taken(true);
    // The whole list is compared: the one toast comes from the successful take, and neither the
    // refused take nor the new day list added another.
    EXPECT_EQ(toasts(), std::vector<std::string>{"text 397"});

    board->onClickClose(nullptr);
    settle();
    // A reply after the board closed reaches no board.
    taken(true);
    week(3);
    // The count stays at 1, so the late success, which would have shown text 397 on an open board,
    // added no toast.
    EXPECT_EQ(toasts().size(), 1u);
}

}  // namespace
