/*
 * Plays sprite animations in 25 ms steps and checks which part of the texture shows along the way.
 * SetUp cuts a 30 x 10 texture into three 10 x 10 frames at x 0, 10 and 20, so the rectangle alone
 * tells which frame is up. The playing tests first put their sprite on show with drawFrame(), then
 * start the action and let run() step the director and collect the rectangles.
 */
#include "engine/render/Animation.h"

#include <gtest/gtest.h>

#include "engine/actions/Repeat.h"
#include "engine/nodes/Scene.h"
#include "engine/render/RenderTestView.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture2D.h"
#include "support/LogCapture.h"

using engine::Animate;
using engine::Animation;
using engine::Rect;
using engine::SpriteFrame;

class AnimationTest : public rendertest::RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        m_texture = new engine::Texture2D();
        ASSERT_TRUE(m_texture->initWithData(nullptr, engine::Texture2D::PixelFormat::RGBA8888, 30, 10, true));
        for (int i = 0; i < 3; ++i) {
            m_frames.push_back(SpriteFrame::createWithTexture(m_texture, Rect(10.0f * i, 0, 10, 10)));
            m_frames.back()->retain();  // past the frames' autorelease
        }
    }
    void TearDown() override
    {
        for (SpriteFrame* f : m_frames) f->release();
        m_frames.clear();
        RenderTest::TearDown();
        // The fixture's own reference, held since new, goes last, so the texture outlives the
        // frames and whatever the base tear-down drops.
        m_texture->release();
    }
    // Steps `steps` frames of 25 ms and returns each new texture rectangle the sprite showed.
    static std::vector<Rect> run(engine::Sprite* s, int steps)
    {
        std::vector<Rect> seen;
        for (int i = 0; i < steps; ++i) {
            engine::Director::getInstance()->step(0.025f);
            // A rectangle is kept only when it differs from the last one, so the four steps inside
            // a 0.1 s frame leave one entry. The first step always records.
            if (seen.empty() || seen.back() != s->getTextureRect()) seen.push_back(s->getTextureRect());
        }
        return seen;
    }

    engine::Texture2D* m_texture = nullptr;
    std::vector<SpriteFrame*> m_frames;
};

TEST_F(AnimationTest, FramesFollowEachOtherAndTheOriginalComesBack)
{
    auto* scene = engine::Scene::create();
    auto* sprite = engine::Sprite::createWithTexture(m_texture, Rect(0, 0, 30, 10));
    scene->addChild(sprite);
    drawFrame(scene);
    Animation* animation = Animation::createWithSpriteFrames(m_frames, 0.1f);
    animation->setRestoreOriginalFrame(true);
    EXPECT_FLOAT_EQ(animation->getDuration(), 0.3f);
    // 20 steps make 0.5 s, well past the 0.3 s of the animation, so the restored rectangle is
    // sampled too.
    sprite->runAction(Animate::create(animation));
    // Frames 0, 10 and 20 in turn, then the whole texture again (sampled at a quarter frame).
    std::vector<Rect> seen = run(sprite, 20);
    EXPECT_EQ(seen,
              (std::vector<Rect>{Rect(0, 0, 10, 10), Rect(10, 0, 10, 10), Rect(20, 0, 10, 10), Rect(0, 0, 30, 10)}));
}

TEST_F(AnimationTest, RepeatedForeverAndReversed)
{
    auto* scene = engine::Scene::create();
    auto* sprite = engine::Sprite::create();
    scene->addChild(sprite);
    drawFrame(scene);
    Animate* forward = Animate::create(Animation::createWithSpriteFrames(m_frames, 0.1f));
    sprite->runAction(engine::RepeatForever::create(forward->reverse()));
    std::vector<Rect> seen = run(sprite, 26);  // 6.5 frames
    std::vector<float> xs;
    for (const Rect& r : seen) xs.push_back(r.origin.x);
    // 0.65 s holds two backward rounds of 0.3 s and the start of a third, which adds the closing
    // 20.
    EXPECT_EQ(xs, (std::vector<float>{20, 10, 0, 20, 10, 0, 20}));
    EXPECT_NE(sprite->getTexture(), nullptr);  // an empty sprite takes the frames' texture

    testsupport::LogCapture log;
    EXPECT_EQ(Animate::create(Animation::create()), nullptr);
    EXPECT_EQ(log.count("Animate: no frames to animate"), 1);
}
