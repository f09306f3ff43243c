/*
 * Follows chat lines through the ticker frame by frame. A line given to appendMsg starts at once
 * as a label just right of the strip, or waits in a queue until the last label has moved far
 * enough left. The tests step the director by hand, and within a frame the labels move before the
 * ticker's update; that order decides on which frame a waiting line starts or the strip hides.
 * Labels that pass the left end leave the running list, and the strip hides when none is left.
 */
#include "Widget/PublicMsgNode.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Widget/NodeClip.h"
#include "WidgetTestFixture.h"
#include "data/QuorGameObjWorldMsg.h"
#include "engine/render/Label.h"
#include "engine/scheduler/Scheduler.h"

namespace {

constexpr float kWidth = 1334;
constexpr float kHeight = 750;
// Frames of 1/8 s: exact in binary, so elapsed times add up without drift.
constexpr float kDt = 0.125f;

class PublicMsgNodeTest : public WidgetTest {
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        director()->setFrameSize(engine::Size(kWidth, kHeight));
        // Frame and design have the same size, so a point is a pixel; the expected strip position
        // and start points are computed from it.
        director()->setDesignResolutionSize(kWidth, kHeight, engine::ResolutionPolicy::ShowAll);
        layer = runSceneWithMainLayer();
        ticker = PublicMsgNode::create();
        ASSERT_NE(ticker, nullptr);
        layer->addChild(ticker);
    }

    static std::unique_ptr<QuorGameObjWorldMsg> line(const char* nick, const char* text)
    {
        // The message takes the text before the nick, the reverse of this helper's order.
        return std::make_unique<QuorGameObjWorldMsg>(7, text, nick, 1, 2, 2, 0);
    }
    // The width a ticker label of this line takes: the same font, size and text.
    static float widthOf(const std::string& shown)
    {
        return engine::Label::createWithTTF(shown, "fonts/FZY3JW.TTF", PublicMsgNode::FONT_SIZE)
            ->getContentSize()
            .width;
    }
    // The pointer is borrowed from the running list, so do not use it once the ticker has dropped
    // that label.
    engine::Label* label(size_t i) const { return ticker->getRunningLabels().at(i).get(); }

    engine::Layer* layer = nullptr;
    PublicMsgNode* ticker = nullptr;
};

TEST_F(PublicMsgNodeTest, StripSitsBelowTheTopAndStaysHiddenWhileIdle)
{
    EXPECT_FALSE(ticker->isVisible());
    EXPECT_EQ(ticker->getContentSize(), engine::Size(kWidth, 36));
    NodeClip* clip = ticker->getClipNode();
    EXPECT_EQ(clip->getPosition(), engine::Vec2(0, kHeight - 36 - 140));
    EXPECT_EQ(clip->getContentSize(), engine::Size(kWidth, 36));
    stepFrames(3, kDt);
    EXPECT_FALSE(ticker->isVisible());
}

TEST_F(PublicMsgNodeTest, FirstLineStartsAtOnceAndCrossesAtTwoHundredPointsPerSecond)
{
    auto msg = line("Ann", "hello there");
    ticker->appendMsg(msg.get());
    ASSERT_EQ(ticker->getRunningLabels().size(), 1u);
    engine::Label* l = label(0);
    const float w = widthOf("Ann: hello there");
    ASSERT_GT(w, 0);
    EXPECT_EQ(l->getString(), "Ann: hello there");
    EXPECT_FLOAT_EQ(l->getContentSize().width, w);
    EXPECT_EQ(l->getParent(), ticker->getClipNode());
    EXPECT_EQ(l->getTextColor(), engine::Color4B(255, 0, 0, 255));
    EXPECT_FLOAT_EQ(l->getFontSize(), 30);
    // The position is the label's centre, so its left edge starts exactly at the right end of the
    // strip.
    EXPECT_FLOAT_EQ(l->getPositionX(), kWidth + w / 2);
    EXPECT_FLOAT_EQ(l->getPositionY(), 18);

    // This tick starts the move without advancing it: one second later the label has gone exactly
    // 200 points, not 225.
    director()->step(kDt);  // the move's first tick
    EXPECT_TRUE(ticker->isVisible());
    director()->step(1.0f);
    EXPECT_NEAR(l->getPositionX(), kWidth + w / 2 - 200, 0.01);

    // Still moving at 200 points per second when 2 points of it are left on the strip ...
    director()->step((kWidth + w) / 200 - 1.0f - 0.01f);
    ASSERT_EQ(ticker->getRunningLabels().size(), 1u);
    // The whole way is kWidth + w. Stopping 0.01 s early leaves 0.01 * 200 = 2 points, and the
    // next step of 0.02 s runs past the end.
    EXPECT_NEAR(l->getPositionX(), -w / 2 + 2, 0.05);
    // ... and gone once it has passed the left end.
    director()->step(0.02f);
    EXPECT_TRUE(ticker->getRunningLabels().empty());
}

TEST_F(PublicMsgNodeTest, LineArrivingTooSoonWaitsUntilTheLastHasRoomBehindIt)
{
    auto first = line("Ann", "a first line of some length");
    auto second = line("Bob", "next");
    ticker->appendMsg(first.get());
    director()->step(kDt);
    // The first label has had its starting tick but has not moved yet, so there is no room.
    ticker->appendMsg(second.get());
    ASSERT_EQ(ticker->getPendingCount(), 1u);
    ASSERT_EQ(ticker->getRunningLabels().size(), 1u);
    second.reset();  // the ticker waits with a copy of its own

    engine::Label* l = label(0);
    const float w = l->getContentSize().width;
    // Worked out anew after each step from the label's centre: with a width of 400 there is room
    // once x is below 1334 - 50 - 100 - 400 = 784.
    bool hadRoom = false;
    for (int frame = 0; frame < 400 && ticker->getPendingCount() == 1; ++frame) {
        director()->step(kDt);
        // The label has moved for this frame before the ticker looks.
        hadRoom = l->getPositionX() + w + 100 < kWidth - 50;
        // A line still waiting after the frame means there was no room in it, so a late start
        // fails here and an early one fails the hadRoom check after the loop.
        if (ticker->getPendingCount() == 1) {
            ASSERT_FALSE(hadRoom) << "room at frame " << frame << " went unused";
        }
    }
    ASSERT_EQ(ticker->getPendingCount(), 0u);
    EXPECT_TRUE(hadRoom);
    ASSERT_EQ(ticker->getRunningLabels().size(), 2u);
    EXPECT_EQ(label(1)->getString(), "Bob: next");
    // The new label is still at its start point, since this frame's moves ran before the update
    // that created it.
    EXPECT_FLOAT_EQ(label(1)->getPositionX(), kWidth + label(1)->getContentSize().width / 2);
}

TEST_F(PublicMsgNodeTest, QueuedLinesStartOneAtATimeInArrivalOrder)
{
    auto a = line("A", "one");
    auto b = line("B", "two");
    auto c = line("C", "three");
    ticker->appendMsg(a.get());
    ticker->appendMsg(b.get());
    ticker->appendMsg(c.get());
    ASSERT_EQ(ticker->getPendingCount(), 2u);

    for (int frame = 0; frame < 400 && ticker->getPendingCount() > 0; ++frame) {
        size_t pendingBefore = ticker->getPendingCount();
        director()->step(kDt);
        // Adding 1 on the left avoids subtracting from an unsigned count that may be zero. Going
        // from 2 to 0 in one frame fails, as 1 is less than 2.
        ASSERT_GE(ticker->getPendingCount() + 1, pendingBefore) << "at most one start per frame";
    }
    std::vector<std::string> started;
    for (const auto& l : ticker->getRunningLabels()) started.push_back(l->getString());
    EXPECT_EQ(started, (std::vector<std::string>{"A: one", "B: two", "C: three"}));
}

TEST_F(PublicMsgNodeTest, LineArrivingWhileOthersWaitQueuesBehindThemEvenWithRoom)
{
    auto a = line("A", "one");
    auto d = line("D", "four");
    auto e = line("E", "five");
    ticker->appendMsg(a.get());
    ticker->appendMsg(d.get());
    // A chat handler running after this frame's moves but before the ticker's update sees the
    // room that the update is about to give to the waiting line.
    bool appended = false;
    // Serves just as an address that identifies the callback to the scheduler.
    int token = 0;
    director()->getScheduler()->scheduleUpdate(&token, -1, false, [&](float) {
        if (!appended && ticker->calcFarestX() < kWidth - PublicMsgNode::RIGHT_MARGIN) {
            ticker->appendMsg(e.get());
            appended = true;
        }
    });
    for (int frame = 0; frame < 400 && !appended; ++frame) director()->step(kDt);
    // The callback refers to locals of this test, so it must be gone before they are.
    director()->getScheduler()->unscheduleUpdate(&token);
    ASSERT_TRUE(appended);
    // The update later in that same frame gave the room to D. Had appendMsg looked at the room
    // alone, E would have started ahead of it.
    ASSERT_EQ(ticker->getRunningLabels().size(), 2u);
    EXPECT_EQ(label(1)->getString(), "D: four");
    EXPECT_EQ(ticker->getPendingCount(), 1u);
}

TEST_F(PublicMsgNodeTest, StripHidesOnTheFrameTheLastLinePassesTheLeftEnd)
{
    auto msg = line("Ann", "bye");
    ticker->appendMsg(msg.get());
    engine::Label* l = label(0);
    // Read up front, because the label may be gone after any later step.
    const float w = l->getContentSize().width;
    director()->step(kDt);
    for (int frame = 0; frame < 400 && !ticker->getRunningLabels().empty(); ++frame) {
        ASSERT_TRUE(ticker->isVisible());
        ASSERT_GE(l->getPositionX() + w / 2, 0) << "a label past the left end is gone by the frame's end";
        director()->step(kDt);
    }
    // No further frame is stepped after the loop, so removing the last label and hiding the strip
    // must happen in the same one.
    EXPECT_TRUE(ticker->getRunningLabels().empty());
    EXPECT_FALSE(ticker->isVisible());
    EXPECT_EQ(ticker->getClipNode()->getChildrenCount(), 0u);
}

}  // namespace
