// The latency display's timing over a stepped clock, and the display without a connection.
#include "FightTestFixture.h"
#include "fight/FightPing.h"
#include "fight/FightPingClock.h"

#include "engine/render/Label.h"

#include "msg_fight.pb.h"

namespace {

constexpr float kFrame = 0.010f;  // 10 ms frames keep the arithmetic exact

void stepMs(FightPingClock& clock, int ms, std::vector<int>* shown = nullptr)
{
    for (int t = 0; t < ms; t += 10) {
        const int figure = clock.step(kFrame);
        if (figure >= 0 && shown) shown->push_back(figure);
    }
}

TEST(FightPingClockTest, AnAnswerShowsHalfTheRoundTrip)
{
    struct Case {
        int answerAfterMs;
        int figure;
        std::vector<int> provisional;
    };
    const Case cases[] = {
        {300, 150, {}},
        {40, 20, {}},
        // Counting starts at 50 ms waited, so the first provisional figure shows just after 2 s of it.
        {2500, 1250, {2050}},
        {7000, 3500, {2050, 4060, 6070}},
    };
    for (const Case& c : cases) {
        FightPingClock clock;
        stepMs(clock, 1000);
        ASSERT_TRUE(clock.mayProbe());
        clock.onProbe(true);
        EXPECT_FALSE(clock.mayProbe());
        std::vector<int> shown;
        stepMs(clock, c.answerAfterMs, &shown);
        EXPECT_EQ(clock.onAnswer(), c.figure) << c.answerAfterMs;
        EXPECT_EQ(shown, c.provisional) << c.answerAfterMs;
        EXPECT_TRUE(clock.mayProbe());
    }
}

TEST(FightPingClockTest, AFailedSendWaitsForNothingAndALostAnswerIsGivenUpAfterTenSeconds)
{
    FightPingClock clock;
    clock.onProbe(false);
    EXPECT_TRUE(clock.mayProbe());
    std::vector<int> shown;
    stepMs(clock, 3000, &shown);
    EXPECT_TRUE(shown.empty());

    clock.onProbe(true);
    stepMs(clock, 9990, &shown);
    EXPECT_FALSE(clock.mayProbe());
    // The provisional figure stops below 10000 ms.
    ASSERT_FALSE(shown.empty());
    EXPECT_LT(shown.back(), 10000);
    stepMs(clock, 20);
    EXPECT_TRUE(clock.mayProbe()) << "a lost answer must not stop the probing";
}

class FightPingTest : public FightTest {};

TEST_F(FightPingTest, WithoutAConnectionTheFirstProbeFailsAndTheNextOneIsTriedAfterFiveSeconds)
{
    FightPing* ping = FightPing::create();
    ASSERT_NE(ping, nullptr);
    director()->getRunningScene()->addChild(ping);
    EXPECT_EQ(ping->getPing(), FightPing::FIRST_FIGURE);
    EXPECT_EQ(ping->getLabel()->getString(), "30ms");
    EXPECT_TRUE(ping->getClock().mayProbe()) << "a failed send is not awaited";
    stepFrames(310, 0.02f);
    EXPECT_GE(ping->getClock().sentAt, 5000);

    // A reply is measured against the last send all the same.
    const int sentAt = ping->getClock().sentAt;
    const int now = ping->getClock().clock;
    EXPECT_TRUE(ping->onRspFightPing(qv::rsp_fight_ping()));
    EXPECT_EQ(ping->getPing(), (now - sentAt) / 2);

    ping->unActive();
    stepFrames(400, 0.02f);
    EXPECT_EQ(ping->getClock().sentAt, sentAt) << "no probe after unActive";
    ping->removeFromParent();
}

}  // namespace
