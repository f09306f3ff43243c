// Particle effects drawn offscreen: one draw call per emitter in the own-buffer mode, one per effect with
// a shared atlas, one per atlas for a batch; blend functions from the options; pixels read back.
#include "particle/ParticleBatchEffect.h"
#include "particle/ParticleEffect.h"
#include "particle/ParticleEmitter.h"

#include <gtest/gtest.h>

#include <fstream>

#include "ParticleFileWriter.h"
#include "engine/base/Random.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Scene.h"
#include "engine/render/RenderTestView.h"
#include "engine/render/TestImages.h"
#include "engine/render/TextureAtlas.h"

using particletest::EmitterSpec;
using particletest::Scaled;
using rendertest::readPixel;
using rendertest::Rgba;

namespace {

class ParticleRenderTest : public rendertest::FileRenderTest {
protected:
    void SetUp() override
    {
        FileRenderTest::SetUp();
        engine::seedRandom(99);
        ASSERT_TRUE(rendertest::writePng(dir.file("dot.png"), rendertest::solid(4, 4, 255, 255, 255, 255), 4, 4));
        // An 8 x 4 sheet: red square left, green square right.
        auto px = rendertest::solid(8, 4, 0, 255, 0, 255);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) rendertest::setPixel(px, 8, x, y, 255, 0, 0, 255);
        ASSERT_TRUE(rendertest::writePng(dir.file("sheet.png"), px, 8, 4));
        auto frame = [](const char* name, const char* rect) {
            return std::string("<key>") + name + "</key><dict><key>frame</key><string>" + rect +
                   "</string><key>offset</key><string>{0,0}</string><key>rotated</key><false/>"
                   "<key>sourceSize</key><string>{4,4}</string></dict>";
        };
        std::ofstream(dir.file("sheet.plist"))
            << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>frames</key><dict>"
            << frame("r.png", "{{0,0},{4,4}}") << frame("g.png", "{{4,0},{4,4}}")
            << "</dict><key>metadata</key><dict><key>format</key><integer>2</integer><key>textureFileName</key>"
               "<string>sheet.png</string></dict></dict></plist>\n";
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        engine::Director::getInstance()->step(0);
    }

    static EmitterSpec dot(const char* image, std::vector<float> tint, bool additive, int max)
    {
        EmitterSpec e;
        e.minCount = 1;
        e.maxCount = max;
        e.life = Scaled::constant(1e6f);
        e.scale = Scaled::constant(40);
        e.tintColors = tint;
        e.additive = additive;
        e.image = image;
        return e;
    }

    std::string write(const std::vector<EmitterSpec>& emitters)
    {
        std::ofstream(dir.file("fx.p")) << particletest::effect(emitters);
        return dir.file("fx.p");
    }

    static ParticleEmitter* emitterOf(ParticleEffect* effect, size_t i)
    {
        return static_cast<ParticleEmitter*>(effect->getChildren()[i]);
    }

    int frame()
    {
        engine::Director::getInstance()->step(0.016f);
        return engine::Renderer::getInstance()->getDrawnBatches();
    }

    engine::Scene* scene = nullptr;
};

}  // namespace

TEST_F(ParticleRenderTest, OwnBuffersDrawOneCallPerEmitterWithTheirBlendFunctions)
{
    ParticleEffect* effect = ParticleEffect::create(
        write({dot("dot.png", {1, 0, 0}, false, 5), dot("dot.png", {0, 0, 1}, true, 5)}).c_str());
    ASSERT_NE(effect, nullptr);
    ASSERT_EQ(effect->getChildrenCount(), 2u);
    ParticleEmitter* plain = emitterOf(effect, 0);
    ParticleEmitter* additive = emitterOf(effect, 1);
    // Not additive over a premultiplied picture: premultiplied blending, opacity into the colour.
    EXPECT_EQ(plain->getBlendFunc(), engine::BlendFunc::ALPHA_PREMULTIPLIED);
    EXPECT_TRUE(plain->getOpacityModifyRGB());
    EXPECT_EQ(additive->getBlendFunc(), engine::BlendFunc::ADDITIVE);
    EXPECT_TRUE(additive->isBlendAdditive());
    EXPECT_FALSE(additive->getOpacityModifyRGB());

    ParticleEffect* shown = effect->copy();
    emitterOf(shown, 0)->setPosition(80, 120);
    emitterOf(shown, 1)->setPosition(240, 120);
    scene->addChild(shown);
    shown->start();
    EXPECT_EQ(frame(), 2);
    EXPECT_PRED3(rendertest::near, readPixel(80, 120), (Rgba{255, 0, 0, 255}), 3);
    EXPECT_PRED3(rendertest::near, readPixel(240, 120), (Rgba{0, 0, 255, 255}), 3);
    EXPECT_PRED3(rendertest::near, readPixel(160, 120), (Rgba{0, 0, 0, 255}), 3);
    // The quad is 40 points wide around the spawn point.
    EXPECT_PRED3(rendertest::near, readPixel(80 + 18, 120), (Rgba{255, 0, 0, 255}), 3);
    EXPECT_PRED3(rendertest::near, readPixel(80 + 22, 120), (Rgba{0, 0, 0, 255}), 3);

    // Half opacity reaches the particles through the effect.
    shown->setOpacity(128);
    frame();
    EXPECT_PRED3(rendertest::near, readPixel(80, 120), (Rgba{128, 0, 0, 255}), 3);
}

TEST_F(ParticleRenderTest, OwnBuffersDrawOnlyUpToTheLastLivingParticle)
{
    ParticleEffect* effect = ParticleEffect::create(write({dot("dot.png", {1, 0, 0}, false, 100)}).c_str());
    ASSERT_NE(effect, nullptr);
    ParticleEffect* shown = effect->copy();
    emitterOf(shown, 0)->setPosition(80, 120);
    scene->addChild(shown);
    shown->start();
    engine::Renderer* renderer = engine::Renderer::getInstance();
    // One living particle of a hundred slots: one quad is uploaded and drawn, in its place.
    EXPECT_EQ(frame(), 1);
    EXPECT_EQ(renderer->getDrawnQuads(), 1);
    EXPECT_PRED3(rendertest::near, readPixel(80, 120), (Rgba{255, 0, 0, 255}), 3);
    // Dropped particles leave nothing behind: no quad of theirs is drawn again.
    shown->reset();
    EXPECT_EQ(frame(), 0);
    EXPECT_PRED3(rendertest::near, readPixel(80, 120), (Rgba{0, 0, 0, 255}), 3);
    // Started again, the emitter draws its new particle where the old one was.
    shown->start();
    EXPECT_EQ(frame(), 1);
    EXPECT_EQ(renderer->getDrawnQuads(), 1);
    EXPECT_PRED3(rendertest::near, readPixel(80, 120), (Rgba{255, 0, 0, 255}), 3);
}

TEST_F(ParticleRenderTest, SharedAtlasDrawsOnceInItsPlaceInTheDrawOrder)
{
    ParticleEffect* effect =
        ParticleEffect::create(write({dot("r.png", {1, 1, 1}, false, 5), dot("g.png", {1, 1, 1}, false, 7)}).c_str(),
                               "sheet.plist", "sheet.png");
    ASSERT_NE(effect, nullptr);
    ASSERT_EQ(effect->getBatchNodeType(), BatchNodeType::SHARED_ATLAS);
    ASSERT_NE(effect->getTextureAtlas(), nullptr);
    EXPECT_EQ(effect->getTextureAtlas()->getCapacity(), 12);
    EXPECT_EQ(effect->getTextureAtlas()->getTotalQuads(), 12);
    EXPECT_EQ(emitterOf(effect, 0)->getAtlasIndex(), 0u);
    EXPECT_EQ(emitterOf(effect, 1)->getAtlasIndex(), 5u);
    EXPECT_EQ(emitterOf(effect, 1)->getRectInPixels(), engine::Rect(4, 0, 4, 4));
    EXPECT_EQ(effect->getBlendFunc(), engine::BlendFunc::ALPHA_NON_PREMULTIPLIED);

    ParticleEffect* shown = effect->copy();
    ASSERT_NE(shown->getTextureAtlas(), nullptr);
    EXPECT_NE(shown->getTextureAtlas(), effect->getTextureAtlas());
    emitterOf(shown, 0)->setPosition(80, 120);
    emitterOf(shown, 1)->setPosition(240, 120);
    // A layer that comes before the effect in the tree must stay behind it.
    scene->addChild(engine::LayerColor::create(engine::Color4B(0, 0, 80, 255)), 0);
    scene->addChild(shown, 1);
    shown->start();
    EXPECT_EQ(frame(), 2);  // the layer and the whole atlas
    EXPECT_PRED3(rendertest::near, readPixel(80, 120), (Rgba{255, 0, 0, 255}), 3);
    EXPECT_PRED3(rendertest::near, readPixel(240, 120), (Rgba{0, 255, 0, 255}), 3);
    EXPECT_PRED3(rendertest::near, readPixel(160, 120), (Rgba{0, 0, 80, 255}), 3);

    // Removing the first emitter closes the gap: the second one's range starts at 0.
    ParticleEmitter* second = emitterOf(shown, 1);
    shown->removeChild(emitterOf(shown, 0), true);
    EXPECT_EQ(second->getAtlasIndex(), 0u);
    EXPECT_EQ(shown->getTextureAtlas()->getTotalQuads(), 7);
}

TEST_F(ParticleRenderTest, BatchSharesOneAtlasPerEmitter)
{
    ParticleEffect* prototype = ParticleEffect::create(
        write({dot("dot.png", {1, 0, 0}, false, 50), dot("dot.png", {0, 1, 0}, false, 20)}).c_str());
    ASSERT_NE(prototype, nullptr);
    ParticleBatchEffect* batch = ParticleBatchEffect::create(prototype, 3);
    ASSERT_NE(batch, nullptr);
    EXPECT_EQ(batch->getEffectCount(), 3);
    ASSERT_NE(batch->getTextureAtlasByIndex(0), nullptr);
    ASSERT_NE(batch->getTextureAtlasByIndex(1), nullptr);
    EXPECT_EQ(batch->getTextureAtlasByIndex(2), nullptr);
    EXPECT_EQ(batch->getTextureAtlasByIndex(0)->getCapacity(), 150);
    EXPECT_EQ(batch->getTextureAtlasByIndex(1)->getCapacity(), 60);
    EXPECT_EQ(emitterOf(batch->getEffectByIndex(2), 1)->getAtlasIndex(), 40u);
    // Laying out again keeps the quad counts at the copies' ranges.
    batch->getEffectByIndex(0)->BatchInitTexCoords();
    batch->getEffectByIndex(1)->BatchInitTexCoords();
    EXPECT_EQ(batch->getTextureAtlasByIndex(0)->getTotalQuads(), 150);
    EXPECT_EQ(batch->getTextureAtlasByIndex(1)->getTotalQuads(), 60);

    ParticleEffect* fourth = batch->addEffect();
    ASSERT_NE(fourth, nullptr);
    EXPECT_EQ(emitterOf(fourth, 0)->getAtlasIndex(), 150u);
    EXPECT_EQ(batch->getTextureAtlasByIndex(0)->getTotalQuads(), 200);
    EXPECT_EQ(batch->getIndexByEffect(fourth), 3);
    EXPECT_TRUE(batch->removeEffect(fourth));
    EXPECT_EQ(batch->getEffectCount(), 3);
    EXPECT_EQ(batch->getTextureAtlasByIndex(0)->getTotalQuads(), 150);
    EXPECT_EQ(batch->getEffectByIndex(3), nullptr);

    ParticleBatchEffect* single = ParticleBatchEffect::create(prototype, 1);
    ASSERT_NE(single, nullptr);
    EXPECT_FALSE(single->removeEffect(single->getEffectByIndex(0)));
    EXPECT_EQ(single->getEffectCount(), 1);
    EXPECT_EQ(ParticleBatchEffect::create(prototype, 0), nullptr);
    // 50 quads for each of 400 copies would not fit one atlas.
    EXPECT_EQ(ParticleBatchEffect::create(prototype, 400), nullptr);

    // Three copies side by side: two draw calls (one per atlas) for all of them.
    for (int k = 0; k < 3; ++k) batch->getEffectByIndex(k)->setPosition(60.0f + 100.0f * k, 60);
    emitterOf(batch->getEffectByIndex(0), 1)->setPosition(0, 100);
    scene->addChild(batch);
    batch->start();
    EXPECT_EQ(frame(), 2);
    EXPECT_PRED3(rendertest::near, readPixel(60, 60), (Rgba{255, 0, 0, 255}), 3);
    // Copy 2's green emitter sits on its red one; the green atlas draws second.
    EXPECT_PRED3(rendertest::near, readPixel(260, 60), (Rgba{0, 255, 0, 255}), 3);
    EXPECT_PRED3(rendertest::near, readPixel(60, 160), (Rgba{0, 255, 0, 255}), 3);

    // A flipped copy mirrors about its own position.
    batch->getEffectByIndex(0)->setFlipY(true);
    frame();
    EXPECT_PRED3(rendertest::near, readPixel(60, 160), (Rgba{0, 0, 0, 255}), 3);
    EXPECT_PRED3(rendertest::near, readPixel(60, 60), (Rgba{255, 0, 0, 255}), 3);

    // A hidden copy draws nothing; the others still do.
    batch->getEffectByIndex(1)->setEffectVisible(false);
    frame();
    EXPECT_PRED3(rendertest::near, readPixel(160, 60), (Rgba{0, 0, 0, 255}), 3);
    EXPECT_PRED3(rendertest::near, readPixel(260, 60), (Rgba{0, 255, 0, 255}), 3);
    EXPECT_TRUE(batch->isVisible());
}
