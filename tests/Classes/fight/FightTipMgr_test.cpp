// Battle tips: where each type waits and shows, the release per frame, the countdown tips.
#include "FightTestFixture.h"
#include "fight/FightTipMgr.h"
#include "fight/FightTipRules.h"

#include "Widget/WidgetRichText.h"
#include "Widget/WidgetTimeDown.h"
#include "engine/render/Label.h"
#include "support/ScreenCheck.h"

#include "msg_fight.pb.h"

namespace {

using namespace FightTipRules;

TEST(FightTipRulesTest, TypeToQueueAndDisplay)
{
    struct Case {
        int type, queue, display;
    };
    // Waiting and showing differ for types 1 and 2: 1 waits in B and shows in A, 2 waits in A and
    // shows in B. Types without a rule of their own, -1 included, fall to C for both.
    const Case cases[] = {
        {0, GROUP_A, GROUP_A}, {1, GROUP_B, GROUP_A}, {2, GROUP_A, GROUP_B}, {3, GROUP_C, GROUP_C},
        {4, GROUP_C, GROUP_C}, {5, GROUP_D, GROUP_D}, {9, GROUP_C, GROUP_C}, {-1, GROUP_C, GROUP_C},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(queueOf(c.type), c.queue) << c.type;
        EXPECT_EQ(displayOf(c.type), c.display) << c.type;
    }
}

TEST(FightTipRulesTest, CountdownLength)
{
    struct Case {
        bool hasShow;
        int show;
        bool hasEnd;
        int end;
        int seconds;
    };
    const int now = 1000;
    // With a nonzero show and a nonzero end the length is end - now, 1012 - 1000 = 12. A length of
    // 0 or less gives -1, which drops the tip. A missing or zero show or end gives the default of
    // 5 s, so an end of 0 means no end time, not one long past.
    const Case cases[] = {
        {true, 1, true, 1012, 12}, {true, 1, true, 1001, 1}, {true, 1, true, 1000, -1}, {true, 1, true, 990, -1},
        {true, 1, false, 0, 5},    {true, 0, true, 1012, 5}, {false, 0, true, 1012, 5}, {true, 1, true, 0, 5},
    };
    for (const Case& c : cases)
        EXPECT_EQ(countdownSeconds(c.hasShow, c.show, c.hasEnd, c.end, now), c.seconds)
            << c.hasShow << c.show << c.hasEnd << c.end;
}

class FightTipMgrTest : public FightTest {
protected:
    void SetUp() override
    {
        FightTest::SetUp();
        parent = engine::Node::create();
        parent->setContentSize(engine::Size(1334, 750));
        // Hung in the running scene, so that the director's step in frame() reaches the tip
        // layers.
        director()->getRunningScene()->addChild(parent);
        tips = new FightTipMgr(parent);
    }
    void TearDown() override
    {
        // The manager goes first, while the parent and its layers still stand; the base TearDown
        // destroys the director and the scene with it.
        delete tips;
        FightTest::TearDown();
    }
    void push(const std::string& text, int type)
    {
        // No showtime is set, so the tip takes the queue and not the countdown path.
        qv::rsp_fight_tip msg;
        msg.set_tips(text);
        msg.set_type(type);
        tips->addFightTip(msg);
    }
    // The text of the tip shown in `group`'s tip layer, "" when none.
    std::string shown(int group)
    {
        // The shown tip is a tagged box whose first child is the rich text. The cast below is
        // unchecked and relies on that order.
        engine::Node* box = tips->getTipLayer(group)->getChildByTag(FightTipMgr::TAG_SHOWN_TIP);
        if (!box || box->getChildren().empty()) return "";
        return static_cast<WidgetRichText*>(box->getChildren().front())->getText();
    }
    void frame(float dt = kDt)
    {
        // The manager is updated by hand before the director steps, so a tip released in this
        // frame is already on its layer when the scene runs. A test that calls director()->step
        // alone would release nothing from the queues.
        tips->update(dt);
        director()->step(dt);
    }

    engine::Node* parent = nullptr;
    FightTipMgr* tips = nullptr;
};

TEST_F(FightTipMgrTest, EightLayersOnTheParentCountdownBeforeTipPerPosition)
{
    // Two layers for each of the four positions, added in pairs: position g has its countdown
    // layer at child 2g and its tip layer at 2g + 1.
    ASSERT_EQ(parent->getChildrenCount(), 8u);
    for (int g = 0; g < GROUP_COUNT; ++g) {
        EXPECT_EQ(parent->getChildren()[2 * g], tips->getCountdownLayer(g));
        EXPECT_EQ(parent->getChildren()[2 * g + 1], tips->getTipLayer(g));
        EXPECT_EQ(tips->getTipLayer(g)->getLocalZOrder(), 1);
    }
}

TEST_F(FightTipMgrTest, QueuedTipsOfOnePositionShowOneAfterAnotherForTwoSecondsEach)
{
    push("one", 0);
    push("two", 0);
    push("three", 0);
    frame();
    EXPECT_EQ(shown(GROUP_A), "one");
    // One frame releases one tip; the other two wait because the layer is taken.
    EXPECT_EQ(tips->queued(GROUP_A), 2u);
    // 100 steps of 0.02 s use up the two seconds. The single frame after them gives the manager an
    // update in which it finds the layer free and releases the next tip.
    for (int i = 0; i < 100; ++i) frame(0.02f);  // 2 s
    frame();
    EXPECT_EQ(shown(GROUP_A), "two");
    for (int i = 0; i < 100; ++i) frame(0.02f);
    frame();
    EXPECT_EQ(shown(GROUP_A), "three");
    for (int i = 0; i < 101; ++i) frame(0.02f);
    EXPECT_EQ(shown(GROUP_A), "");
}

TEST_F(FightTipMgrTest, AtMostOneTipPerQueueAFrameAndEachShownTipKeepsItsTwoSeconds)
{
    push("zero", 0);
    push("one", 1);
    push("one again", 1);
    push("two", 2);
    push("five", 5);
    push("five again", 5);
    push("seven", 7);
    frame();
    // A's queue first: the type-0 tip takes A's layer, so B's type-1 tips wait for it to be free; the
    // type-2 tip behind it in A's queue comes the next frame, in B's free layer.
    EXPECT_EQ(shown(GROUP_A), "zero");
    EXPECT_EQ(tips->queued(GROUP_B), 2u);
    EXPECT_EQ(shown(GROUP_D), "five");
    EXPECT_EQ(tips->queued(GROUP_D), 1u);
    EXPECT_EQ(shown(GROUP_C), "seven");
    EXPECT_EQ(shown(GROUP_B), "");
    frame();
    EXPECT_EQ(shown(GROUP_B), "two");
    for (int i = 0; i < 10; ++i) frame();
    EXPECT_EQ(shown(GROUP_A), "zero") << "not replaced every frame";

    // Each tip in A's layer stays its 2 seconds, in the order the positions release them.
    struct Shown {
        const char* a;
        const char* b;
    };
    // Each row is the state after another two seconds and a frame. In the first, "zero" has made
    // way for "one", and "two", which came up in B a frame after "zero", has gone as well. The
    // last row has both layers empty, so no tip was shown twice.
    const Shown after[] = {{"one", ""}, {"one again", ""}, {"", ""}};
    for (const Shown& next : after) {
        for (int i = 0; i < 100; ++i) frame(0.02f);
        frame();
        EXPECT_EQ(shown(GROUP_A), next.a);
        EXPECT_EQ(shown(GROUP_B), next.b);
    }
    EXPECT_EQ(tips->getTipLayer(GROUP_A)->getTag(), 1);
}

TEST_F(FightTipMgrTest, ACountdownsTimerSitsBesideItsTextForEveryType)
{
    // Left of the text for type 2, over its right end for types 3 and 4, right of it for the others;
    // never down at the window's corner where the kill counter is.
    struct Case {
        int type;
        enum { RIGHT, LEFT, OVER_END } side;
    };
    const Case cases[] = {{0, Case::RIGHT}, {1, Case::RIGHT}, {2, Case::LEFT}, {3, Case::OVER_END},
                          {5, Case::RIGHT}, {7, Case::RIGHT}, {9, Case::RIGHT}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        qv::rsp_fight_tip msg;
        msg.set_tips("the gate opens");
        msg.set_type(c.type);
        // A nonzero showtime makes it a countdown tip. It has no end time, so it would run 5 s. No
        // frame passes between the cases, so types that share a layer, such as 3, 7 and 9, rely on
        // the new countdown replacing the old one; otherwise the search below could pick an
        // earlier timer.
        msg.set_showtime(1);
        tips->addFightTip(msg);
        engine::Node* layer = tips->getCountdownLayer(displayOf(c.type));
        const engine::Node* timer = nullptr;
        const engine::Node* text = nullptr;
        // The layer also holds the two banner halves, so the timer is told by its class and the
        // text by its z-order of 1.
        for (engine::Node* child : layer->getChildren()) {
            if (dynamic_cast<WidgetTimeDown*>(child))
                timer = child;
            else if (child->getLocalZOrder() == 1)
                text = child;
        }
        ASSERT_TRUE(timer && text);
        // Both are compared as window rectangles, which leaves their own anchors and positions out
        // of it.
        const engine::Rect t = testsupport::ScreenCheck::windowRect(text);
        const engine::Rect r = testsupport::ScreenCheck::windowRect(timer);
        EXPECT_GT(r.getMinY(), 300) << "away from the bottom of the window";
        if (c.side == Case::RIGHT) {
            EXPECT_NEAR(r.getMinX(), t.getMaxX() + 5, 1);
            EXPECT_NEAR(r.getMidY(), t.getMidY(), 1);
        } else if (c.side == Case::LEFT) {
            EXPECT_NEAR(r.getMaxX(), t.getMinX() - 5, 1);
            EXPECT_NEAR(r.getMidY(), t.getMidY(), 1);
        } else {
            // The timer's left edge must lie before the text's end, but less than two timer widths
            // before it. With the text ending at 700 and a timer 40 wide, that is between 620 and
            // 700.
            EXPECT_LT(r.getMinX(), t.getMaxX());
            EXPECT_GT(r.getMaxX(), t.getMaxX() - r.size.width);
        }
    }
}

TEST_F(FightTipMgrTest, CountdownTipsShowAtOnceReplaceTheLastAndEndOnTime)
{
    // Read from the server clock, as countdown ends are given in server time.
    const int now = GameManager::getInstance()->getPreciseServerTime();
    qv::rsp_fight_tip msg;
    msg.set_tips("boss in");
    msg.set_type(0);
    msg.set_showtime(1);
    msg.set_disappeartime(now + 3);
    tips->addFightTip(msg);
    engine::Node* layer = tips->getCountdownLayer(GROUP_A);
    // Text, two banner halves and the timer.
    EXPECT_EQ(layer->getChildrenCount(), 4u);
    WidgetTimeDown* timer = nullptr;
    for (engine::Node* child : layer->getChildren())
        if (auto* t = dynamic_cast<WidgetTimeDown*>(child)) timer = t;
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->getValue(), 3);

    // Already past: dropped, the shown one stays.
    msg.set_tips("late");
    // An end equal to now leaves 0 seconds, which counts as past. Type and showtime are still set
    // from the first message.
    msg.set_disappeartime(now);
    tips->addFightTip(msg);
    EXPECT_EQ(layer->getChildrenCount(), 4u);

    // Without an end time: 5 seconds, replacing the shown one.
    msg.set_tips("five seconds");
    // Clearing the field, not zeroing it, makes the message one without an end time.
    msg.clear_disappeartime();
    tips->addFightTip(msg);
    // Still one set of four: the old text, banner halves and timer went as the new ones came.
    EXPECT_EQ(layer->getChildrenCount(), 4u);
    // 245 steps are 4.9 s, longer than the first countdown's 3 s, so what still shows is the new
    // one. Ten more steps make 5.1 s, past its end.
    for (int i = 0; i < 245; ++i) frame(0.02f);
    EXPECT_FALSE(layer->getChildren().empty());
    for (int i = 0; i < 10; ++i) frame(0.02f);
    EXPECT_TRUE(layer->getChildren().empty());
}

}  // namespace
