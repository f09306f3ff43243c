/*
 * Uploads pictures and raw data as GL textures, draws them over the whole frame and compares
 * pixels read back. Most of the drawing goes through one helper, which sets projection, program,
 * texture, blending and vertex data itself and so depends on little state left by earlier tests.
 * Other tests check refused sizes, the cache that skips repeated GL settings, and the errors
 * reported for shader programs.
 */
#include "engine/render/Texture2D.h"

#include <gtest/gtest.h>

#include "engine/render/GLProgramCache.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTestView.h"
#include "engine/render/TestImages.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

using engine::GLProgram;
using engine::GLProgramCache;
using engine::GLStateCache;
using engine::Texture2D;
using rendertest::RenderTest;
using rendertest::Rgba;

namespace {

// Position, colour and texture coordinate interleaved, as the three attribute pointers below
// expect. The size of the struct is the stride between vertices.
struct Vertex {
    float x, y, z;
    unsigned char r, g, b, a;
    float u, v;
};

// Draws the texture over the whole frame with the built-in position-texture-colour program:
// picture row 0 (v = 0) at the top of the frame.
void drawFullFrame(const Texture2D& tex, const engine::BlendFunc& blend)
{
    GLProgram* p = GLProgramCache::getInstance()->getGLProgram(GLProgramCache::SHADER_POSITION_TEXTURE_COLOR);
    ASSERT_NE(p, nullptr);
    // Maps the unit square to the whole frame, so the quad's corners can be plain zeros and ones.
    GLStateCache::setProjection(engine::Mat4::orthographic(0, 1, 0, 1, -1, 1));
    // The program has to be current before its uniforms are set, and the projection in place
    // before the built-in uniforms are filled from it.
    p->use();
    p->setUniformsForBuiltins(engine::Mat4());
    GLStateCache::bindTexture2D(tex.getName());
    GLStateCache::blendFunc(blend);
    // With no buffer bound, GL takes the attribute pointers as addresses in memory. With one bound
    // it would read them as offsets into that buffer.
    GLStateCache::bindVertexBuffer(0);
    GLStateCache::enableVertexAttribs(GLStateCache::VERTEX_ATTRIB_FLAG_POS_COLOR_TEX);
    // Strip order: top left, bottom left, top right, bottom right, which makes two triangles
    // sharing a diagonal. The corners at y = 1 have v = 0, putting picture row 0 at the top.
    Vertex quad[4] = {{0, 1, 0, 255, 255, 255, 255, 0, 0},
                      {0, 0, 0, 255, 255, 255, 255, 0, 1},
                      {1, 1, 0, 255, 255, 255, 255, 1, 0},
                      {1, 0, 0, 255, 255, 255, 255, 1, 1}};
    glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_POSITION, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), &quad[0].x);
    // Normalised, so a colour byte of 255 reaches the shader as 1.0 and leaves the texture's
    // colour unchanged.
    glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_COLOR, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), &quad[0].r);
    glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_TEX_COORD, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), &quad[0].u);
    // The vertices live in a local array, so the draw has to happen before this function returns.
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

}  // namespace

class Texture2DTest : public RenderTest {};

TEST_F(Texture2DTest, PngTextureDrawsPremultipliedWithItsRowsTopDown)
{
    testsupport::TempDir dir;
    // 2 x 2: top row red | half-transparent green, bottom row blue | clear.
    auto px = rendertest::solid(2, 2, 0, 0, 0, 0);
    rendertest::setPixel(px, 2, 0, 0, 255, 0, 0, 255);
    rendertest::setPixel(px, 2, 1, 0, 0, 255, 0, 128);
    rendertest::setPixel(px, 2, 0, 1, 0, 0, 255, 255);
    ASSERT_TRUE(rendertest::writePng(dir.file("t.png"), px, 2, 2));
    engine::Image img;
    ASSERT_TRUE(img.initWithImageFile(dir.file("t.png")));

    Texture2D tex;
    ASSERT_TRUE(tex.initWithImage(img));
    EXPECT_NE(tex.getName(), 0u);
    EXPECT_EQ(tex.getPixelsWide(), 2);
    EXPECT_EQ(tex.getPixelsHigh(), 2);
    // The file holds straight alpha and loading multiplies it in: green 255 at alpha 128 becomes
    // 128.
    EXPECT_TRUE(tex.hasPremultipliedAlpha());
    EXPECT_EQ(tex.getPixelFormat(), Texture2D::PixelFormat::RGBA8888);
    tex.setAliasTexParameters();

    // Over white, a clear texel and a half-transparent one give different results, and the clear
    // one must leave the white untouched.
    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    drawFullFrame(tex, engine::BlendFunc::ALPHA_PREMULTIPLIED);
    int w = rendertest::kFrameWidth, h = rendertest::kFrameHeight;
    // Each probe sits in the middle of one texel's quarter of the frame. Rows are read from the
    // bottom, so h * 3 / 4 is the picture's top row.
    EXPECT_PRED3(rendertest::near, rendertest::readPixel(w / 4, h * 3 / 4), (Rgba{255, 0, 0, 255}), 3);
    // Half-transparent green over white: 128 green premultiplied + white * (1 - 0.5).
    EXPECT_PRED3(rendertest::near, rendertest::readPixel(w * 3 / 4, h * 3 / 4), (Rgba{127, 255, 127, 255}), 3);
    EXPECT_PRED3(rendertest::near, rendertest::readPixel(w / 4, h / 4), (Rgba{0, 0, 255, 255}), 3);
    EXPECT_PRED3(rendertest::near, rendertest::readPixel(w * 3 / 4, h / 4), (Rgba{255, 255, 255, 255}), 3);
}

TEST_F(Texture2DTest, JpegAndNonPowerOfTwoSizesUploadAsRgb)
{
    // The vector starts as zeros, so setting the middle byte of each pixel gives a plain green. A
    // row is 37 * 3 = 111 bytes, not a multiple of four, which is GL's default row alignment, so
    // the upload has to allow for it.
    std::vector<unsigned char> rgb(37 * 19 * 3);
    for (size_t i = 0; i < rgb.size(); i += 3) rgb[i + 1] = 200;
    engine::Image img;
    testsupport::TempDir dir;
    ASSERT_TRUE(rendertest::writeJpeg(dir.file("t.jpg"), rgb, 37, 19));
    ASSERT_TRUE(img.initWithImageFile(dir.file("t.jpg")));
    Texture2D tex;
    ASSERT_TRUE(tex.initWithImage(img));
    EXPECT_EQ(tex.getPixelFormat(), Texture2D::PixelFormat::RGB888);
    EXPECT_FALSE(tex.hasPremultipliedAlpha());
    EXPECT_EQ(tex.getPixelsWide(), 37);
    drawFullFrame(tex, engine::BlendFunc::DISABLE);
    // A wider tolerance than for PNG, because JPEG compression shifts colours slightly.
    EXPECT_PRED3(rendertest::near, rendertest::readPixel(160, 120), (Rgba{0, 200, 0, 255}), 8);
}

TEST_F(Texture2DTest, UnusableSizesAreRefused)
{
    testsupport::LogCapture log;
    Texture2D tex;
    EXPECT_FALSE(tex.initWithData(nullptr, Texture2D::PixelFormat::RGBA8888, 0, 4, false));
    // 1 << 20 is 1048576 pixels wide, refused for being too large where the line above is refused
    // for being empty.
    EXPECT_FALSE(tex.initWithData(nullptr, Texture2D::PixelFormat::RGBA8888, 1 << 20, 4, false));
    EXPECT_EQ(tex.getName(), 0u);
    EXPECT_EQ(log.count("Texture2D: unusable size"), 2);
    // Null data reserves storage without filling it. The same object can still be set up after two
    // refusals.
    EXPECT_TRUE(tex.initWithData(nullptr, Texture2D::PixelFormat::RGBA4444, 16, 16, false));
}

TEST_F(Texture2DTest, StateCacheSkipsRepeatedSettingsAndProgramsReportBuildErrors)
{
    Texture2D a, b;
    ASSERT_TRUE(a.initWithData(nullptr, Texture2D::PixelFormat::RGBA8888, 4, 4, true));
    ASSERT_TRUE(b.initWithData(nullptr, Texture2D::PixelFormat::RGBA8888, 4, 4, true));
    // Forgets what the cache believes is bound, so the first bind below reaches GL. The counters
    // are reset after the uploads above, which bind textures too.
    GLStateCache::invalidate();
    GLStateCache::resetCounters();
    GLStateCache::bindTexture2D(a.getName());
    GLStateCache::bindTexture2D(a.getName());
    GLStateCache::bindTexture2D(b.getName());
    GLStateCache::bindTexture2D(b.getName());
    // Four calls but two changes of texture. The query below asks GL itself, to show that the
    // skipped calls left the right texture bound.
    EXPECT_EQ(GLStateCache::textureBinds(), 2);
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(static_cast<GLuint>(bound), b.getName());

    GLStateCache::blendFunc(engine::BlendFunc::DISABLE);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    GLStateCache::blendFunc(engine::BlendFunc::ADDITIVE);
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    GLint src = 0, dst = 0;
    glGetIntegerv(GL_BLEND_SRC_RGB, &src);
    glGetIntegerv(GL_BLEND_DST_RGB, &dst);
    EXPECT_EQ(src, GL_SRC_ALPHA);
    EXPECT_EQ(dst, GL_ONE);

    testsupport::LogCapture log;
    GLProgram bad;
    // The fragment source is valid. The undeclared name in the vertex source causes the failure,
    // so the log must name that stage.
    EXPECT_FALSE(bad.initWithSources("void main() { gl_Position = nonsense; }", "void main() {}"));
    EXPECT_EQ(log.count("vertex shader failed to compile"), 1);
    EXPECT_EQ(GLProgramCache::getInstance()->getGLProgram("NoSuchProgram"), nullptr);
    EXPECT_EQ(log.count("no program named NoSuchProgram"), 1);
    for (const char* key :
         {GLProgramCache::SHADER_POSITION_TEXTURE_COLOR, GLProgramCache::SHADER_POSITION_TEXTURE_COLOR_ALPHA_TEST,
          GLProgramCache::SHADER_POSITION_COLOR}) {
        GLProgram* p = GLProgramCache::getInstance()->getGLProgram(key);
        ASSERT_NE(p, nullptr) << key;
        // Fixed attribute slots let drawing code set its vertex pointers by constant, whichever of
        // these programs is in use.
        EXPECT_EQ(glGetAttribLocation(p->getProgram(), "a_position"), 0) << key;
        EXPECT_EQ(glGetAttribLocation(p->getProgram(), "a_color"), 1) << key;
    }
}
