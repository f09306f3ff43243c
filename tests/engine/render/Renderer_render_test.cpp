/*
 * Checks how queued commands become draw calls: what is merged, in which order it runs, and what
 * state surrounds it. Most tests place sprites or layers in a scene, draw a frame, then read
 * pixels and the renderer's counters; the last one feeds commands to the renderer by hand.
 * Visiting a node only records commands, and GL calls happen later during the render, so anything
 * a command refers to must live until then.
 */
#include "engine/render/Renderer.h"

#include <gtest/gtest.h>

#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/GLStateCache.h"
#include "engine/render/RenderTestView.h"
#include "engine/render/Sprite.h"
#include "engine/render/TestImages.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "support/TempDir.h"

using engine::CustomCommand;
using engine::Renderer;
using engine::Sprite;
using rendertest::readPixel;
using rendertest::Rgba;

namespace {

// Clips its children to a box with the scissor test, through two custom commands.
class ScissorNode : public engine::Node {
public:
    static ScissorNode* create() { return engine::createAutoreleased<ScissorNode>(); }
    engine::Rect box;
    // The two commands bracket the children in the queue. This holds while the children share this
    // node's global z, since a child with another value would be sorted outside the pair.
    void visit(Renderer* renderer, const engine::AffineTransform& parent, bool dirty) override
    {
        m_before.init(getGlobalZOrder());
        // The box is read when the command runs, not during the visit. It is handed to the view as
        // given, without the parent transform, so it is in view points and doesn't move with the
        // node.
        m_before.func = [this] {
            glEnable(GL_SCISSOR_TEST);
            rendertest::view()->setScissorInPoints(box.origin.x, box.origin.y, box.size.width, box.size.height);
        };
        renderer->addCommand(&m_before);
        Node::visit(renderer, parent, dirty);
        m_after.init(getGlobalZOrder());
        m_after.func = [] { glDisable(GL_SCISSOR_TEST); };
        renderer->addCommand(&m_after);
    }

private:
    // The renderer is given the addresses of these commands, so they are members and not locals of
    // visit.
    CustomCommand m_before, m_after;
};

class RendererTest : public rendertest::RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        engine::FileUtils::getInstance()->setSearchPaths({m_dir.path()});
        ASSERT_TRUE(rendertest::writePng(m_dir.file("red.png"), rendertest::solid(4, 4, 255, 0, 0, 255), 4, 4));
        ASSERT_TRUE(rendertest::writePng(m_dir.file("blue.png"), rendertest::solid(4, 4, 0, 0, 255, 255), 4, 4));
        m_scene = engine::Scene::create();
    }
    void TearDown() override
    {
        RenderTest::TearDown();
        engine::FileUtils::destroyInstance();
    }

    // The pictures are 4 x 4, so the default scale of 5 gives a 20 x 20 sprite. Without a parent
    // the sprite goes straight into the test's scene.
    Sprite* add(const char* file, float x, float y, float scale = 5, engine::Node* parent = nullptr)
    {
        Sprite* s = Sprite::create(file);
        s->setPosition(x, y);
        s->setScale(scale);
        (parent ? parent : m_scene)->addChild(s);
        return s;
    }

    testsupport::TempDir m_dir;
    engine::Scene* m_scene = nullptr;
};

}  // namespace

TEST_F(RendererTest, SpritesOfOneTextureBatchIntoOneDrawCall)
{
    // A 10 x 10 grid: the column is i % 10 and the row i / 10. The last sprite, i = 99, is centred
    // at 10 + 9 x 30 = 280 and 10 + 9 x 22 = 208, which is the second pixel read below.
    for (int i = 0; i < 100; ++i)
        add("red.png", static_cast<float>(10 + (i % 10) * 30), static_cast<float>(10 + (i / 10) * 22));
    drawFrame(m_scene);
    EXPECT_EQ(Renderer::getInstance()->getDrawnBatches(), 1);
    EXPECT_EQ(Renderer::getInstance()->getDrawnQuads(), 100);
    EXPECT_PRED3(rendertest::near, readPixel(10, 10), (Rgba{255, 0, 0, 255}), 2);
    EXPECT_PRED3(rendertest::near, readPixel(280, 208), (Rgba{255, 0, 0, 255}), 2);

    // Alternating textures break the batch at every change; a different blend function too.
    m_scene->removeAllChildren();
    for (int i = 0; i < 6; ++i) add(i % 2 ? "blue.png" : "red.png", 20.0f + i * 40, 120);
    // The sixth sprite of the loop is blue as well, so only the blend function separates this one
    // from it: six batches plus one.
    add("blue.png", 300, 200)->setBlendFunc(engine::BlendFunc::ADDITIVE);
    drawFrame();
    EXPECT_EQ(Renderer::getInstance()->getDrawnBatches(), 7);
}

TEST_F(RendererTest, GlobalZOrdersBeforeTreeOrderAndEqualZKeepsTreeOrder)
{
    Sprite* red = add("red.png", 160, 120, 10);
    Sprite* blue = add("blue.png", 160, 120, 10);  // later in the tree: on top
    drawFrame(m_scene);
    EXPECT_PRED3(rendertest::near, readPixel(160, 120), (Rgba{0, 0, 255, 255}), 2);
    // Red comes earlier in the tree, yet its higher global z puts it on top.
    red->setGlobalZOrder(1);
    drawFrame();
    EXPECT_PRED3(rendertest::near, readPixel(160, 120), (Rgba{255, 0, 0, 255}), 2);
    // With red's global z back at 0, tree order decides again. Blue would win as before, but its
    // local z of -1 now places it ahead of red, so red is drawn over it.
    blue->setLocalZOrder(-1);  // local z only reorders within the same global z
    red->setGlobalZOrder(0);
    drawFrame();
    EXPECT_PRED3(rendertest::near, readPixel(160, 120), (Rgba{255, 0, 0, 255}), 2);
}

TEST_F(RendererTest, ScissorStateSetByACustomCommandAppliesToWhatFollowsIt)
{
    auto* clip = ScissorNode::create();
    // The box spans 100..150 by 100..140, while the red sprite spans 80..240 by 40..200. The three
    // black reads below would therefore be red without the clipping.
    clip->box = engine::Rect(100, 100, 50, 40);
    m_scene->addChild(clip);
    add("red.png", 160, 120, 40, clip);  // 160 x 160, cut to the box
    add("blue.png", 30, 30, 5);          // after the clip: drawn unclipped
    drawFrame(m_scene);
    EXPECT_PRED3(rendertest::near, readPixel(101, 101), (Rgba{255, 0, 0, 255}), 2);
    EXPECT_PRED3(rendertest::near, readPixel(148, 138), (Rgba{255, 0, 0, 255}), 2);
    EXPECT_PRED3(rendertest::near, readPixel(99, 120), (Rgba{0, 0, 0, 255}), 2);
    EXPECT_PRED3(rendertest::near, readPixel(151, 120), (Rgba{0, 0, 0, 255}), 2);
    EXPECT_PRED3(rendertest::near, readPixel(120, 141), (Rgba{0, 0, 0, 255}), 2);
    // This point is outside the box, so it shows that the scissor test was switched off before the
    // blue sprite was drawn.
    EXPECT_PRED3(rendertest::near, readPixel(30, 30), (Rgba{0, 0, 255, 255}), 2);
    // The sprites of one texture inside and outside the clip are separate draw calls.
    EXPECT_EQ(Renderer::getInstance()->getDrawnBatches(), 2);
}

TEST_F(RendererTest, ColourLayersAndViewportFollowTheDesignResolution)
{
    // Design 160 x 120 on a 320 x 240 frame: every point is 2 pixels.
    engine::Director::getInstance()->setDesignResolutionSize(160, 120, engine::ResolutionPolicy::ShowAll);
    auto* layer = engine::LayerColor::create(engine::Color4B(0, 255, 0, 255), 40, 30);
    layer->setPosition(10, 10);
    m_scene->addChild(layer);
    auto* half = engine::LayerColor::create(engine::Color4B(255, 255, 255, 128), 20, 20);
    half->setPosition(100, 60);
    m_scene->addChild(half);
    drawFrame(m_scene);
    EXPECT_PRED3(rendertest::near, readPixel(22, 22), (Rgba{0, 255, 0, 255}), 2);
    EXPECT_PRED3(rendertest::near, readPixel(98, 78), (Rgba{0, 255, 0, 255}), 2);
    EXPECT_PRED3(rendertest::near, readPixel(102, 82), (Rgba{0, 0, 0, 255}), 2);
    // White at alpha 128 over black gives 128 in each colour, while the frame itself stays opaque.
    EXPECT_PRED3(rendertest::near, readPixel(210, 130), (Rgba{128, 128, 128, 255}), 2);
}

TEST_F(RendererTest, GroupsDrawTheirQueueInTheirPlace)
{
    Renderer* r = Renderer::getInstance();
    std::vector<int> order;
    // These are locals whose addresses go to the renderer, so they must outlive the render call
    // below.
    CustomCommand a, b, c;
    engine::GroupCommand group;
    a.init(0);
    a.func = [&] { order.push_back(1); };
    // In the main queue -5 would sort ahead of both zeros and give 2, 1, 3.
    b.init(-5);  // sorted within its group only
    b.func = [&] { order.push_back(2); };
    c.init(0);
    c.func = [&] { order.push_back(3); };
    group.init(0);
    r->addCommand(&a);
    // The group is added before its queue is opened, which fixes its place between a and c. After
    // pushGroup, added commands go to the group's queue, and popGroup returns c to the main one.
    r->addCommand(&group);
    r->pushGroup(group.getRenderQueueId());
    r->addCommand(&b);
    r->popGroup();
    r->addCommand(&c);
    r->render();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    order.clear();
    // The commands still exist, but they have to be added again to run again.
    r->render();  // queues are emptied by a render
    EXPECT_TRUE(order.empty());
}
