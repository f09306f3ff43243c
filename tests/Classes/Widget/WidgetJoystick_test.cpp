/*
 * Drives a joystick widget with touches sent through the engine's dispatcher and checks the knob,
 * the tracked finger, the movement reports and the end notices. The fixture registers two picture
 * frames, places the stick at kCentre and connects it to a Steering that stores reports and to a
 * callback that stores ends. Touches are given as offsets from the centre, and the knob can be
 * read right after them. Reports are read through lastReport(), which steps one frame first so
 * that the stick can report its present state.
 */
#include "Widget/WidgetJoystick.h"

#include <gtest/gtest.h>

#include <vector>

#include "Classes/Widget/WidgetTestFixture.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"

using Code = engine::EventTouch::EventCode;

namespace {

struct Report {
    float x, y;
};

// Derives from engine::Ref so that the stick can take it as moveTarget and call onMove through a
// MoveHandler pointer.
class Steering : public engine::Ref {
public:
    void onMove(float, float x, float y) { reports.push_back({x, y}); }
    std::vector<Report> reports;
};

class WidgetJoystickTest : public WidgetTest {
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        m_texture = new engine::Texture2D();
        // Both frames must be cached before create() runs, because it returns null when either
        // picture cannot be found.
        auto* frames = engine::SpriteFrameCache::getInstance();
        frames->addSpriteFrame(engine::SpriteFrame::createWithTexture(m_texture, engine::Rect(0, 0, 100, 80)),
                               "fight_jsbg.png");
        frames->addSpriteFrame(engine::SpriteFrame::createWithTexture(m_texture, engine::Rect(0, 0, 50, 50)),
                               "fight_jshandler.png");
        engine::Layer* layer = runSceneWithMainLayer();
        m_stick = WidgetJoystick::create("fight_jsbg.png", 110, "fight_jshandler.png", 45);
        ASSERT_NE(m_stick, nullptr);
        m_stick->setPosition(kCentre);
        m_stick->moveTarget = &m_steering;
        // The cast turns a Steering member pointer into one of the handler's type, so it may only
        // be called on a Steering, which moveTarget is.
        m_stick->moveHandler = static_cast<WidgetJoystick::MoveHandler>(&Steering::onMove);
        m_stick->endCallback = [this](WidgetJoystick* stick) { m_ends.push_back(stick); };
        layer->addChild(m_stick);
    }
    void TearDown() override
    {
        // The director and its scene go first, then the cached frames, and last the reference that
        // new gave m_texture.
        WidgetTest::TearDown();
        engine::SpriteFrameCache::destroyInstance();
        m_texture->release();
    }
    void touch(Code code, int id, float dx, float dy)
    {
        dispatcher()->handleTouch(code, id, kCentre + engine::Vec2(dx, dy));
    }
    // (-9, -9) lies outside the range of shares, so a stick that never reported fails the
    // comparison instead of reading an empty vector.
    Report lastReport()
    {
        director()->step(0.016f);
        return m_steering.reports.empty() ? Report{-9, -9} : m_steering.reports.back();
    }

    // Both the stick's position and the origin of the offsets passed to touch().
    static constexpr engine::Vec2 kCentre{200, 200};
    engine::Texture2D* m_texture = nullptr;
    WidgetJoystick* m_stick = nullptr;
    Steering m_steering;
    std::vector<WidgetJoystick*> m_ends;
};

}  // namespace

TEST_F(WidgetJoystickTest, PicturesAreScaledToTheirRadii)
{
    // The background picture is 100 x 80, yet the size is twice the radius 110 in both directions.
    EXPECT_EQ(m_stick->getBgSize(), engine::Size(220, 220));
    EXPECT_EQ(WidgetJoystick::create("missing.png", 110, "fight_jshandler.png", 45), nullptr);
    EXPECT_EQ(WidgetJoystick::create("fight_jsbg.png", 110, "missing.png", 45), nullptr);
}

TEST_F(WidgetJoystickTest, ATouchIsTakenOnlyInsideTheTouchRadius)
{
    // The last argument of create(), 45, is the touch radius, and the limit itself counts as
    // outside.
    touch(Code::Began, 1, 45, 0);
    EXPECT_EQ(m_stick->getTrackedTouch(), nullptr) << "45 points out is refused";
    touch(Code::Ended, 1, 45, 0);
    touch(Code::Began, 2, 0, 44);
    ASSERT_NE(m_stick->getTrackedTouch(), nullptr) << "44 points out is taken";
    EXPECT_EQ(m_stick->getKnobPosition(), engine::Vec2(0, 0)) << "the knob waits for a move";
}

TEST_F(WidgetJoystickTest, TheKnobFollowsWithinTheTravelRadiusAndReportsItsShare)
{
    EXPECT_FLOAT_EQ(lastReport().x, 0) << "at rest it reports (0, 0) every frame";
    touch(Code::Began, 1, 10, 10);
    // 300 is past the travel radius, so the knob stops at 110 and the share is 110 / 110 = 1.
    touch(Code::Moved, 1, 300, 0);
    EXPECT_EQ(m_stick->getKnobPosition(), engine::Vec2(110, 0));
    Report r = lastReport();
    EXPECT_FLOAT_EQ(r.x, 1);
    EXPECT_FLOAT_EQ(r.y, 0);
    // (30, 40) is 50 from the centre, so nothing is clamped: 30 / 110 is about 0.273 and 40 / 110
    // about 0.364.
    touch(Code::Moved, 1, 30, 40);
    r = lastReport();
    EXPECT_NEAR(r.x, 0.27f, 0.01f);
    EXPECT_NEAR(r.y, 0.36f, 0.01f);
    touch(Code::Ended, 1, 30, 40);
    EXPECT_EQ(m_stick->getKnobPosition(), engine::Vec2(0, 0));
    EXPECT_EQ(m_stick->getTrackedTouch(), nullptr);
    ASSERT_EQ(m_ends.size(), 1u);
    EXPECT_EQ(m_ends[0], m_stick);
}

TEST_F(WidgetJoystickTest, AHiddenJoystickIgnoresTouchesAndReportsNothing)
{
    touch(Code::Began, 1, 0, 0);
    touch(Code::Moved, 1, 50, 0);
    m_stick->setVisible(false);
    size_t before = m_steering.reports.size();
    touch(Code::Moved, 1, -50, 0);
    touch(Code::Ended, 1, -50, 0);
    director()->step(0.016f);
    EXPECT_EQ(m_steering.reports.size(), before);
    EXPECT_EQ(m_stick->getKnobPosition(), engine::Vec2(50, 0)) << "the knob stays where it was";
    EXPECT_TRUE(m_ends.empty());
    // Called with null pointers, so a hidden stick has to refuse before it reads the touch.
    EXPECT_FALSE(m_stick->onTouchBegan(nullptr, nullptr));
}

TEST_F(WidgetJoystickTest, TheFirstFingerKeepsTheStickUntilItLiftsAndACancelledOneActsAsAnEnd)
{
    touch(Code::Began, 1, 0, 0);
    touch(Code::Moved, 1, 60, 0);
    // A second finger within the knob's radius: not taken, whether it comes through the dispatcher or
    // from the owner's own hand-over.
    touch(Code::Began, 2, 5, 5);
    engine::Touch handedOver(7, kCentre + engine::Vec2(5, 5));
    EXPECT_FALSE(m_stick->onTouchBegan(&handedOver, nullptr));
    ASSERT_NE(m_stick->getTrackedTouch(), nullptr);
    EXPECT_EQ(m_stick->getTrackedTouch()->getId(), 1);
    touch(Code::Moved, 2, 0, 90);
    EXPECT_EQ(m_stick->getKnobPosition(), engine::Vec2(60, 0)) << "the second finger does not steer";
    touch(Code::Ended, 2, 0, 90);
    EXPECT_TRUE(m_ends.empty()) << "its lifting stops nothing";
    EXPECT_FLOAT_EQ(lastReport().x, 60.0f / 110);
    touch(Code::Moved, 1, 0, -20);
    EXPECT_EQ(m_stick->getKnobPosition(), engine::Vec2(0, -20)) << "the first finger still steers";
    touch(Code::Ended, 1, 0, -20);
    EXPECT_EQ(m_ends.size(), 1u);
    EXPECT_EQ(m_stick->getTrackedTouch(), nullptr);

    touch(Code::Began, 3, 0, 0);
    touch(Code::Moved, 3, 0, 30);
    dispatcher()->handleTouch(Code::Cancelled, 3, kCentre);
    EXPECT_EQ(m_stick->getKnobPosition(), engine::Vec2(0, 0)) << "a cancelled touch re-centres the knob";
    // Finger 1 lifting gave the first end and the cancel gave the second; finger 2 added none.
    EXPECT_EQ(m_ends.size(), 2u);
    EXPECT_FLOAT_EQ(lastReport().y, 0);
    touch(Code::Began, 4, 5, 5);
    ASSERT_NE(m_stick->getTrackedTouch(), nullptr);
    EXPECT_EQ(m_stick->getTrackedTouch()->getId(), 4) << "a free stick takes the next finger";
    touch(Code::Ended, 4, 5, 5);
}
