/*
 * Runs a label that counts from one number to another and checks its text, its value and the calls
 * to its delegate. Time passes in two ways: director()->step() feeds frames to a timer on stage,
 * and m_clock is advanced to stand for the time it spends off stage. Timers made by add() report
 * to m_receiver unless a test gives them another delegate.
 */
#include "Widget/WidgetTimeDown.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "Classes/Widget/WidgetTestFixture.h"
#include "core/GameDelegate.h"
#include "engine/base/ManualClock.h"
#include "engine/render/Label.h"

namespace {

// Keeps the argument of each call, so a test can check both how often the timer reported and that
// it passed itself.
struct Receiver {
    std::vector<void*> calls;
    bool onDone(void* arg)
    {
        calls.push_back(arg);
        return true;
    }
};

// A callback that reports its own deletion.
class TrackedDelegate : public GameDelegate<Receiver> {
public:
    TrackedDelegate(Receiver* r, bool* deleted) : GameDelegate<Receiver>(r, &Receiver::onDone), m_deleted(deleted) {}
    ~TrackedDelegate() override { *m_deleted = true; }

private:
    // Not owned. It is written in the destructor, so the flag must outlive the delegate.
    bool* m_deleted;
};

class WidgetTimeDownTest : public WidgetTest {
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        engine::setClock(&m_clock);
        m_layer = runSceneWithMainLayer();
    }
    void TearDown() override
    {
        WidgetTest::TearDown();
        // m_clock dies with the fixture, so the engine must let go of it here, after the director
        // and its timers are gone.
        engine::setClock(nullptr);
    }

    // The delegate is set before the timer goes on stage, since adding a timer can already finish
    // it. The timer owns the delegate and deletes it when it is replaced.
    WidgetTimeDown* add(int from, int to, int tick, int format)
    {
        WidgetTimeDown* timer = WidgetTimeDown::create(from, to, tick, format, 20, engine::Color4B::WHITE);
        timer->setDelegate(MakeDelegate(&m_receiver, &Receiver::onDone));
        m_layer->addChild(timer);
        return timer;
    }

    // Steps `frames` frames of `dt` and returns the texts shown after each.
    std::vector<std::string> run(WidgetTimeDown* timer, int frames, float dt)
    {
        std::vector<std::string> shown;
        for (int i = 0; i < frames; ++i) {
            director()->step(dt);
            shown.push_back(timer->getLabel()->getString());
        }
        return shown;
    }

    engine::ManualClock m_clock{0.0, 1700000000000};
    engine::Layer* m_layer = nullptr;
    Receiver m_receiver;
};

}  // namespace

TEST(WidgetTimeDownFormat, TextsByFormat)
{
    // Each case is a number of seconds, a format and the text. 3725 is 1 hour, 2 minutes and 5
    // seconds: format 0 pads all three parts, 1 drops the padding and leading empty parts, and 2
    // folds hours into minutes, giving 62:05. Format 3 prints the bare number, as does 7 here,
    // even below zero.
    const std::pair<std::pair<int, int>, const char*> cases[] = {
        {{3725, 0}, "01:02:05"}, {{59, 0}, "00:00:59"}, {{3725, 1}, "1:2:5"}, {{125, 1}, "2:5"},   {{42, 1}, "42"},
        {{0, 1}, "0"},           {{3725, 2}, "62:05"},  {{5, 2}, "00:05"},    {{3725, 3}, "3725"}, {{-4, 7}, "-4"},
    };
    for (const auto& [input, want] : cases) {
        EXPECT_EQ(WidgetTimeDown::formatValue(input.first, input.second), want)
            << input.first << " in format " << input.second;
    }
}

TEST_F(WidgetTimeDownTest, StepsOncePerTickAndReportsOnTheFrameAfterTheTarget)
{
    WidgetTimeDown* timer = add(0, 5, 1, 2);
    EXPECT_EQ(timer->getLabel()->getString(), "00:00");
    // Two frames of 0.5 make one tick, so the text changes on every second frame and reaches 00:05
    // on the tenth.
    const std::vector<std::string> want = {"00:00", "00:01", "00:01", "00:02", "00:02",
                                           "00:03", "00:03", "00:04", "00:04", "00:05"};
    EXPECT_EQ(run(timer, 10, 0.5f), want);
    EXPECT_EQ(timer->getValue(), 5);
    EXPECT_TRUE(m_receiver.calls.empty());
    run(timer, 1, 0.5f);
    ASSERT_EQ(m_receiver.calls.size(), 1u) << "called once, on the frame after 00:05";
    EXPECT_EQ(m_receiver.calls[0], timer);
    run(timer, 4, 0.5f);
    EXPECT_EQ(m_receiver.calls.size(), 1u) << "the update stopped";
}

TEST_F(WidgetTimeDownTest, AContinuousCountMovesEvenlyOverOneTick)
{
    // With a tick of 1 the value moved once a second; with 10, the whole way from 10 to 0 is
    // spread over ten seconds. Fractions are cut off: 9.5 shows as 9 after half a second, and 0.5
    // as 0 after nine and a half.
    WidgetTimeDown* timer = add(10, 0, 10, 3);
    EXPECT_EQ(timer->getLabel()->getString(), "10");
    director()->step(0.0f);  // the update's first run
    std::vector<std::string> shown = run(timer, 21, 0.5f);
    EXPECT_EQ(shown[0], "9") << "9 from the first frame on";
    EXPECT_EQ(shown[1], "9") << "at exactly one second";
    EXPECT_EQ(shown[2], "8");
    EXPECT_EQ(shown[18], "0") << "0 after nine and a half seconds";
    EXPECT_EQ(shown[20], "0");
    EXPECT_EQ(m_receiver.calls.size(), 1u) << "once ten seconds have passed";
}

TEST_F(WidgetTimeDownTest, AHugeFrameNeverShowsAValueBeyondTheTarget)
{
    // The count falls by 5 a second, so a frame of 30 seconds would carry it to -140 if it were
    // not held at the target. The frame of zero length after it must not add a second report.
    WidgetTimeDown* timer = add(10, 0, 2, 3);
    director()->step(0.0f);
    EXPECT_EQ(run(timer, 1, 30.0f)[0], "0");
    EXPECT_EQ(run(timer, 1, 0.0f)[0], "0");
    EXPECT_EQ(m_receiver.calls.size(), 1u);
}

TEST_F(WidgetTimeDownTest, CatchesUpWithTheTimeSpentOffScreen)
{
    WidgetTimeDown* timer = add(30, 0, 1, 2);
    // Keeps the timer alive while it has no parent.
    timer->retain();
    run(timer, 3, 0.5f);
    EXPECT_EQ(timer->getValue(), 29);
    timer->removeFromParentAndCleanup(false);
    // Seven seconds off stage are taken off when the timer is added again: 29 - 7 = 22.
    m_clock.advance(7);
    m_layer->addChild(timer);
    EXPECT_EQ(timer->getValue(), 22);
    EXPECT_EQ(timer->getLabel()->getString(), "00:22");
    // The three frames before the removal left half a second over. It survives the absence, so a
    // single frame of 0.5 completes the next tick.
    run(timer, 1, 0.5f);
    EXPECT_EQ(timer->getValue(), 21) << "counting goes on after the catch-up";

    // Away longer than what is left: it finishes at once and hands itself to the delegate.
    timer->removeFromParentAndCleanup(false);
    m_clock.advance(60);
    m_layer->addChild(timer);
    // 60 seconds exceed the 21 left, and the report comes from addChild() itself, before any frame
    // is stepped.
    ASSERT_EQ(m_receiver.calls.size(), 1u);
    EXPECT_EQ(m_receiver.calls[0], timer);
    run(timer, 3, 0.5f);
    timer->release();
}

TEST_F(WidgetTimeDownTest, SetFromRestartsAndReplacingTheDelegateDeletesTheOldOne)
{
    WidgetTimeDown* timer = add(5, 0, 1, 1);
    bool firstDeleted = false, secondDeleted = false;
    // This replaces the delegate that add() set, and the next line replaces this one.
    timer->setDelegate(new TrackedDelegate(&m_receiver, &firstDeleted));
    timer->setDelegate(new TrackedDelegate(&m_receiver, &secondDeleted));
    EXPECT_TRUE(firstDeleted);
    EXPECT_FALSE(secondDeleted);

    run(timer, 3, 0.5f);
    EXPECT_EQ(timer->getValue(), 4);
    // setFrom() changes the value at once but leaves the label alone. One tick later 100 has
    // become 99, which format 1 shows as 1:39.
    timer->setFrom(100);
    EXPECT_EQ(timer->getValue(), 100);
    EXPECT_EQ(timer->getLabel()->getString(), "4") << "the text changes with the next step";
    run(timer, 2, 0.5f);
    EXPECT_EQ(timer->getLabel()->getString(), "1:39");
    timer->removeFromParentAndCleanup(true);
    // The step drains the pool, so the removed widget is gone before the flag is read.
    director()->step(0.0f);
    EXPECT_TRUE(secondDeleted) << "the delegate dies with the widget";
}

TEST_F(WidgetTimeDownTest, PausedOrWithoutLabelNothingMoves)
{
    WidgetTimeDown* timer = add(3, 0, 1, 2);
    timer->paused = true;
    // Five seconds pass, more than the count of three needs, and the value still does not move.
    run(timer, 10, 0.5f);
    EXPECT_EQ(timer->getValue(), 3);
    // Created without arguments, the timer has no label, and its update has to cope with that on
    // every frame.
    WidgetTimeDown* bare = WidgetTimeDown::create();
    m_layer->addChild(bare);
    run(timer, 2, 0.5f);
    EXPECT_EQ(bare->getLabel(), nullptr);
    EXPECT_TRUE(m_receiver.calls.empty());
}

TEST_F(WidgetTimeDownTest, ADelegateMayClearItselfAndRemoveTheWidgetWhileItRuns)
{
    struct Clearing {
        WidgetTimeDown* timer = nullptr;
        int calls = 0;
        bool onDone(void*)
        {
            ++calls;
            // The delegate is cleared and the widget removed while the delegate's own call is
            // still running, so the timer must not rely on either once the call returns.
            timer->setDelegate(nullptr);
            timer->removeFromParentAndCleanup(true);
            return true;
        }
    } clearing;
    WidgetTimeDown* timer = add(1, 0, 1, 2);
    // This reference keeps the timer valid for the getParent() check after the callback has
    // removed it.
    timer->retain();
    clearing.timer = timer;
    timer->setDelegate(MakeDelegate(&clearing, &Clearing::onDone));
    // The target is reached on the second frame and reported on the third; the fourth shows that
    // no further call follows.
    run(timer, 4, 0.5f);
    EXPECT_EQ(clearing.calls, 1);
    EXPECT_EQ(timer->getParent(), nullptr);
    timer->release();
}
