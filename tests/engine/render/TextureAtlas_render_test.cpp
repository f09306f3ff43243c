/*
 * Exercises an atlas, an ordered list of textured quads drawn together. One test edits the list by
 * inserting, moving, removing and resizing, and follows the order through a number hidden in each
 * quad's texture coordinate. The other draws part of the list and reads pixels back. The atlas
 * leaves program, uniforms and blending to its caller, so these are set before the draw.
 */
#include "engine/render/TextureAtlas.h"

#include <gtest/gtest.h>

#include "engine/base/RefPtr.h"
#include "engine/render/GLProgramCache.h"
#include "engine/render/GLStateCache.h"
#include "engine/render/RenderTestView.h"
#include "engine/render/Texture2D.h"
#include "support/LogCapture.h"

using engine::TextureAtlas;
using engine::V3F_C4B_T2F_Quad;
using rendertest::readPixel;
using rendertest::Rgba;

namespace {

// A quad over x in [x0, x1], the whole height, tagged by its u coordinate.
V3F_C4B_T2F_Quad quadAt(float x0, float x1, float tag = 0)
{
    V3F_C4B_T2F_Quad q;
    q.tl = {x0, 240, 0, {255, 255, 255, 255}, tag, 0};
    q.bl = {x0, 0, 0, {255, 255, 255, 255}, tag, 1};
    q.tr = {x1, 240, 0, {255, 255, 255, 255}, tag, 0};
    q.br = {x1, 0, 0, {255, 255, 255, 255}, tag, 1};
    return q;
}

// Reads the order back from the top left corner of each quad in use, ignoring spare capacity.
std::vector<float> tags(const TextureAtlas& a)
{
    std::vector<float> out;
    for (int i = 0; i < a.getTotalQuads(); ++i) out.push_back(a.getQuads()[i].tl.u);
    return out;
}

class TextureAtlasTest : public rendertest::RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        const unsigned char red[4] = {255, 0, 0, 255};
        m_texture = new engine::Texture2D();
        // A single red pixel, so the tags used as texture coordinates do not affect the colour
        // drawn.
        ASSERT_TRUE(m_texture->initWithData(red, engine::Texture2D::PixelFormat::RGBA8888, 1, 1, true));
    }
    void TearDown() override
    {
        // Drops the fixture's reference before the base class cleans up, since deleting a GL
        // texture needs a live context.
        m_texture->release();
        RenderTest::TearDown();
    }
    engine::Texture2D* m_texture = nullptr;
};

}  // namespace

TEST_F(TextureAtlasTest, InsertMoveRemoveAndResizeKeepQuadOrder)
{
    engine::RefPtr<TextureAtlas> atlas = TextureAtlas::createWithTexture(m_texture, 4);
    ASSERT_TRUE(atlas);
    EXPECT_EQ(atlas->getCapacity(), 4);
    atlas->insertQuad(quadAt(0, 1, 1), 0);
    atlas->insertQuad(quadAt(0, 1, 3), 1);
    // Inserting at 1 pushes the quad tagged 3 up to index 2.
    atlas->insertQuad(quadAt(0, 1, 2), 1);
    EXPECT_EQ(tags(*atlas), (std::vector<float>{1, 2, 3}));
    // Arguments are the first index, the count and the new index, which counts positions after the
    // block is taken out. Below, two quads from index 1 move to the front: 2, 3, 1 becomes 3, 1,
    // 2.
    atlas->moveQuadsFromIndex(0, 1, 2);  // the first to the end
    EXPECT_EQ(tags(*atlas), (std::vector<float>{2, 3, 1}));
    atlas->moveQuadsFromIndex(1, 2, 0);
    EXPECT_EQ(tags(*atlas), (std::vector<float>{3, 1, 2}));
    atlas->removeQuadAtIndex(1);
    EXPECT_EQ(tags(*atlas), (std::vector<float>{3, 2}));
    atlas->updateQuad(quadAt(0, 1, 9), 3);  // beyond the total: the total covers it
    EXPECT_EQ(atlas->getTotalQuads(), 4);

    testsupport::LogCapture log;
    atlas->insertQuad(quadAt(0, 1, 7), 0);  // full
    // 3 + 2 = 5 is more than the total of 4, so nothing is removed, not even the last quad.
    atlas->removeQuadsAtIndex(3, 2);        // past the end
    atlas->updateQuad(quadAt(0, 1), -1);
    EXPECT_EQ(log.count("TextureAtlas:"), 3);
    EXPECT_EQ(atlas->getTotalQuads(), 4);

    ASSERT_TRUE(atlas->resizeCapacity(8));
    // Filling clears quads 4 to 7 but does not count them. The total is raised separately
    // afterwards, so the added quads are transparent.
    atlas->fillWithEmptyQuadsFromIndex(4, 4);
    atlas->increaseTotalQuadsWith(4);
    EXPECT_EQ(atlas->getTotalQuads(), 8);
    EXPECT_EQ(atlas->getQuads()[5].tl.color.a, 0);
    ASSERT_TRUE(atlas->resizeCapacity(2));
    // Shrinking below the total cuts it, here from 8 to 2.
    EXPECT_EQ(atlas->getTotalQuads(), 2);
    EXPECT_FALSE(atlas->resizeCapacity(TextureAtlas::MAX_CAPACITY + 1));
}

TEST_F(TextureAtlasTest, DrawsItsQuadsInOneCallWithTheCallersProgram)
{
    engine::RefPtr<TextureAtlas> atlas = TextureAtlas::createWithTexture(m_texture, 3);
    atlas->insertQuad(quadAt(0, 50), 0);
    atlas->insertQuad(quadAt(100, 150), 1);
    atlas->insertQuad(quadAt(200, 250), 2);
    // Makes one unit one pixel, so quad positions and probe positions use the same numbers.
    engine::Renderer::setProjectionForSize(320, 240);
    auto* program =
        engine::GLProgramCache::getInstance()->getGLProgram(engine::GLProgramCache::SHADER_POSITION_TEXTURE_COLOR);
    program->use();
    program->setUniformsForBuiltins(engine::Mat4());
    engine::GLStateCache::blendFunc(engine::BlendFunc::ALPHA_PREMULTIPLIED);
    // Cleared just before the draw, so the count of 1 covers this call alone.
    engine::Renderer::getInstance()->resetStats();
    atlas->drawNumberOfQuads(2, 1);  // the second and third only
    EXPECT_EQ(engine::Renderer::getInstance()->getDrawnBatches(), 1);
    // The first quad spans x 0 to 50 and is skipped, so this point stays black.
    EXPECT_PRED3(rendertest::near, readPixel(25, 120), (Rgba{0, 0, 0, 255}), 2);
    EXPECT_PRED3(rendertest::near, readPixel(125, 120), (Rgba{255, 0, 0, 255}), 2);
    EXPECT_PRED3(rendertest::near, readPixel(225, 120), (Rgba{255, 0, 0, 255}), 2);
    // Changed quads are uploaded before the next draw.
    atlas->updateQuad(quadAt(0, 50), 1);
    atlas->drawQuads();
    EXPECT_PRED3(rendertest::near, readPixel(25, 120), (Rgba{255, 0, 0, 255}), 2);
}
