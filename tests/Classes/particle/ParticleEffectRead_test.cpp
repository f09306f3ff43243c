// Reading effect files written by the tests into effects and emitters: every block of a section,
// inactive blocks, the optional premultiplied-alpha line, image paths and damaged files.
#include "ParticleEffectFixture.h"

#include "engine/render/TextureAtlas.h"
#include "support/LogCapture.h"

using particletest::EmitterSpec;
using particletest::Scaled;

namespace {

// Leaves the active flag at its default; tests that need a block switched off use Scaled::off().
Scaled scaled(float lowMin, float lowMax, float highMin, float highMax, bool relative, std::vector<float> scaling,
              std::vector<float> timeline)
{
    Scaled s;
    s.lowMin = lowMin, s.lowMax = lowMax, s.highMin = highMin, s.highMax = highMax, s.relative = relative;
    s.scaling = scaling;
    s.timeline = timeline;
    return s;
}

void expectScaled(const ScaledNumericValue& v, const Scaled& s, const char* what)
{
    EXPECT_EQ(v.isActive(), s.active) << what;
    // A block that is off has no numbers in the file, so there is nothing further to compare.
    if (!s.active) return;
    EXPECT_FLOAT_EQ(v.getLowMin(), s.lowMin) << what;
    EXPECT_FLOAT_EQ(v.getLowMax(), s.lowMax) << what;
    EXPECT_FLOAT_EQ(v.getHighMin(), s.highMin) << what;
    EXPECT_FLOAT_EQ(v.getHighMax(), s.highMax) << what;
    EXPECT_EQ(v.isRelative(), s.relative) << what;
    EXPECT_EQ(v.getScaling(), s.scaling) << what;
    EXPECT_EQ(v.getTimeline(), s.timeline) << what;
}

}  // namespace

TEST_F(ParticleEffectTest, EveryBlockOfASectionIsRead)
{
    EmitterSpec e;
    // The space matters: a name is the whole line, not one word of it. The blocks below use
    // different numbers throughout, so a value read into the wrong block shows up.
    e.name = "Untitled fire";
    e.delay = {true, 10, 20};
    e.duration = {true, 300, 400};
    e.minCount = 2, e.maxCount = 40;
    // Scaling and timeline are lists with their own counts in the file. Their lengths vary between
    // blocks, so a miscounted list would shift the lines that follow.
    e.emission = scaled(1, 2, 3, 4, true, {0.5f, 1}, {0, 1});
    e.life = scaled(100, 200, 300, 400, false, {1, 0.25f}, {0, 0.75f});
    e.lifeOffset = scaled(5, 6, 7, 8, false, {1}, {0});
    e.xOffset = scaled(-1, -2, -3, -4, false, {1}, {0});
    e.yOffset = scaled(11, 12, 13, 14, true, {0, 1, 0}, {0, 0.5f, 1});
    e.shape = "ellipse", e.edges = true, e.side = "bottom";
    e.spawnWidth = scaled(20, 21, 22, 23, false, {1}, {0});
    e.spawnHeight = scaled(30, 31, 32, 33, false, {1}, {0});
    e.scale = scaled(40, 41, 42, 43, false, {1}, {0});
    e.velocity = scaled(50, 51, 52, 53, false, {1}, {0});
    e.angle = scaled(60, 61, 62, 63, false, {1}, {0});
    e.rotation = scaled(70, 71, 72, 73, false, {1}, {0});
    e.wind = scaled(80, 81, 82, 83, false, {1}, {0});
    e.gravity = scaled(90, 91, 92, 93, false, {1}, {0});
    // Three floats per colour, red, green and blue: six values make two colours, one for each
    // timeline point.
    e.tintColors = {1, 0.5f, 0, 0, 0.25f, 1};
    e.tintTimeline = {0, 1};
    e.transparency = scaled(0.1f, 0.2f, 0.3f, 0.4f, false, {1}, {0});
    e.attached = true, e.continuous = false, e.aligned = true, e.additive = false, e.behind = true;
    e.premultiplied = 1;
    e.image = "spark.png";

    // The default second emitter shows that reading the first one stops at the right line: a line
    // too many or too few would spoil the section after it.
    ParticleEffect* effect = load({e, EmitterSpec()});
    ASSERT_NE(effect, nullptr);
    ASSERT_EQ(effect->getChildrenCount(), 2u);
    auto* em = static_cast<ParticleEmitter*>(effect->getChildren()[0]);
    EXPECT_EQ(em->getEmitterName(), "Untitled fire");
    EXPECT_EQ(em->getEmitterIndex(), 0);
    // Indices follow the order of the sections in the file.
    EXPECT_EQ(static_cast<ParticleEmitter*>(effect->getChildren()[1])->getEmitterIndex(), 1);
    EXPECT_TRUE(em->getDelayV().isActive());
    EXPECT_FLOAT_EQ(em->getDelayV().getLowMin(), 10);
    EXPECT_FLOAT_EQ(em->getDelayV().getLowMax(), 20);
    EXPECT_FLOAT_EQ(em->getDurationV().getLowMin(), 300);
    EXPECT_FLOAT_EQ(em->getDurationV().getLowMax(), 400);
    EXPECT_EQ(em->getMinParticleCount(), 2);
    EXPECT_EQ(em->getMaxParticleCount(), 40);
    expectScaled(em->getEmissionV(), e.emission, "emission");
    expectScaled(em->getLifeV(), e.life, "life");
    expectScaled(em->getLifeOffsetV(), e.lifeOffset, "life offset");
    expectScaled(em->getXOffsetValue(), e.xOffset, "x offset");
    expectScaled(em->getYOffsetValue(), e.yOffset, "y offset");
    EXPECT_EQ(em->getSpawnShapeV().getShape(), SpawnShape::ellipse);
    EXPECT_TRUE(em->getSpawnShapeV().isEdges());
    EXPECT_EQ(em->getSpawnShapeV().getSide(), SpawnEllipseSide::bottom);
    expectScaled(em->getSpawnWidthV(), e.spawnWidth, "spawn width");
    expectScaled(em->getSpawnHeightV(), e.spawnHeight, "spawn height");
    expectScaled(em->getScaleV(), e.scale, "scale");
    expectScaled(em->getVelocityV(), e.velocity, "velocity");
    expectScaled(em->getAngleV(), e.angle, "angle");
    expectScaled(em->getRotationV(), e.rotation, "rotation");
    expectScaled(em->getWindV(), e.wind, "wind");
    expectScaled(em->getGravityV(), e.gravity, "gravity");
    ASSERT_EQ(em->getTintV().getColors().size(), 2u);
    // The file carries no alpha for tints; it is filled in as 1, since transparency has its own
    // block.
    EXPECT_EQ(em->getTintV().getColors()[0], engine::Color4F(1, 0.5f, 0, 1));
    EXPECT_EQ(em->getTintV().getColors()[1], engine::Color4F(0, 0.25f, 1, 1));
    EXPECT_EQ(em->getTintV().getTimeline(), (std::vector<float>{0, 1}));
    expectScaled(em->getTransparencyV(), e.transparency, "transparency");
    EXPECT_TRUE(em->isAttached());
    EXPECT_FALSE(em->isContinuous());
    EXPECT_TRUE(em->isAligned());
    EXPECT_FALSE(em->isAdditive());
    EXPECT_TRUE(em->isBehind());
    EXPECT_TRUE(em->isPremultipliedAlpha());
    EXPECT_EQ(em->getImageName(), "spark.png");
}

TEST_F(ParticleEffectTest, InactiveBlocksAreOneLine)
{
    EmitterSpec e;
    // Placed directly before the angle block on purpose. A reader that expected the usual lines
    // after the inactive flag would swallow the angle's lines.
    e.velocity = Scaled::off();
    e.angle = Scaled::constant(45);
    e.delay = {false, 0, 0};
    e.image = "after.png";
    ParticleEmitter* em = loadOne(e);
    ASSERT_NE(em, nullptr);
    EXPECT_FALSE(em->getVelocityV().isActive());
    EXPECT_FALSE(em->getDelayV().isActive());
    // The angle block right after the one-line velocity block was read in its place.
    EXPECT_TRUE(em->getAngleV().isActive());
    EXPECT_FLOAT_EQ(em->getAngleV().getLowMin(), 45);
    // The image comes at the end of the section, so a correct name means that no line was skipped
    // on the way there.
    EXPECT_EQ(em->getImageName(), "after.png");
}

TEST_F(ParticleEffectTest, PremultipliedLineIsOptional)
{
    // -1 leaves the line out, 0 and 1 write it as false and true. Without it the image line comes
    // earlier, and the reader must not mistake the one for the other.
    for (int premultiplied : {-1, 0, 1}) {
        EmitterSpec e;
        e.premultiplied = premultiplied;
        e.image = "img.png";
        ParticleEmitter* em = loadOne(e);
        ASSERT_NE(em, nullptr) << premultiplied;
        EXPECT_EQ(em->isPremultipliedAlpha(), premultiplied == 1) << premultiplied;
        // If the missing line weren't noticed, the image name would be used up as the flag and
        // lost.
        EXPECT_EQ(em->getImageName(), "img.png") << premultiplied;
    }
}

TEST_F(ParticleEffectTest, ImagePaths)
{
    // A full path with backslashes is reduced to its file name, because the folder exists only
    // where the effect was made. A relative path with forward slashes is kept whole.
    struct Case {
        const char* line;
        const char* image;
    } cases[] = {
        {"C:\\Users\\art\\fx\\flame.png", "flame.png"},
        {"sub/flame.png", "sub/flame.png"},
        {"flame.png", "flame.png"},
    };
    for (const Case& c : cases) {
        EmitterSpec e;
        e.image = c.line;
        ParticleEmitter* em = loadOne(e);
        ASSERT_NE(em, nullptr) << c.line;
        EXPECT_EQ(em->getImageName(), c.image) << c.line;
    }
}

TEST_F(ParticleEffectTest, TintCountDropsTheRemainder)
{
    EmitterSpec e;
    // The count is of floats, not colours: 7 / 3 gives 2 in whole numbers, and the seventh value
    // is dropped.
    e.tintCount = 7;
    e.tintColors = {1, 0, 0, 0, 1, 0};
    e.tintTimeline = {0, 1};
    ParticleEmitter* em = loadOne(e);
    ASSERT_NE(em, nullptr);
    EXPECT_EQ(em->getTintV().getColors().size(), 2u);
    // The timeline is still read from its right place after the odd count.
    EXPECT_EQ(em->getTintV().getTimeline(), (std::vector<float>{0, 1}));
}

TEST_F(ParticleEffectTest, CapitalTrueReadsFalse)
{
    std::string text = particletest::effect({EmitterSpec()});
    // 15 is the length of "attached: false". The text has to contain it, as replacing at a
    // position not found would throw.
    text.replace(text.find("attached: false"), 15, "attached: True");
    ParticleEffect* effect = ParticleEffect::create(writeFile("caps.p", text).c_str());
    ASSERT_NE(effect, nullptr);
    // Only the lowercase word counts as true, so the altered line gives false instead of failing
    // the load.
    EXPECT_FALSE(static_cast<ParticleEmitter*>(effect->getChildren()[0])->isAttached());
}

TEST_F(ParticleEffectTest, FileEdges)
{
    // An empty first line: an effect without emitters, complete from the start.
    ParticleEffect* empty = ParticleEffect::create(writeFile("empty-first.p", "\nname\n").c_str());
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getChildrenCount(), 0u);
    // With no emitter there is nothing left to play.
    EXPECT_TRUE(empty->isComplete());

    EXPECT_EQ(ParticleEffect::create(dir.file("missing.p").c_str()), nullptr);
    // A file of zero bytes gives no effect, unlike the one above, whose first line is empty but
    // present.
    EXPECT_EQ(ParticleEffect::create(writeFile("zero.p", "").c_str()), nullptr);

    // CR LF line ends read the same as LF.
    std::string text = particletest::effect({EmitterSpec(), EmitterSpec()});
    std::string crlf;
    // Each LF becomes CR LF and the other characters are copied unchanged.
    for (char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    ParticleEffect* windows = ParticleEffect::create(writeFile("crlf.p", crlf).c_str());
    ASSERT_NE(windows, nullptr);
    EXPECT_EQ(windows->getChildrenCount(), 2u);
    // A CR left on the line would end up as part of the name, and the comparison would fail.
    EXPECT_EQ(static_cast<ParticleEmitter*>(windows->getChildren()[0])->getImageName(), "particle.png");
}

TEST_F(ParticleEffectTest, TruncatedAndHostileFilesLoadSafely)
{
    std::string text = particletest::effect({EmitterSpec()});
    // The cuts fall near the start, a third in, halfway, and within the last characters, so
    // reading ends in different blocks of the section.
    for (size_t cut : {size_t(8), text.size() / 3, text.size() / 2, text.size() - 5}) {
        ParticleEffect* effect = ParticleEffect::create(writeFile("cut.p", text.substr(0, cut)).c_str());
        // Damaged but not empty files still give an effect; the emitter may or may not be there.
        ASSERT_NE(effect, nullptr) << cut;
        EXPECT_LE(effect->getChildrenCount(), 1u);
        // Loading alone proves little: starting and stepping makes the emitter work with whatever
        // values it did read.
        effect->startAllEmitter();
        effect->update(0.1f);
    }

    EmitterSpec huge;
    // Both counts fit an int but are far too large to allocate for.
    huge.maxCount = 2000000000;
    huge.minCount = 1 << 30;
    std::string hostile = particletest::effect({huge});
    // A scaling count far beyond the file's lines must not read past it.
    hostile.replace(hostile.find("scalingCount: 1"), 15, "scalingCount: 2147483647");
    ParticleEmitter* em = nullptr;
    ParticleEffect* effect = ParticleEffect::create(writeFile("huge.p", hostile).c_str());
    ASSERT_NE(effect, nullptr);
    ASSERT_EQ(effect->getChildrenCount(), 1u);
    em = static_cast<ParticleEmitter*>(effect->getChildren()[0]);
    // Minimum and maximum are both held at the quad limit, so the minimum can't end up above the
    // maximum.
    EXPECT_EQ(em->getMaxParticleCount(), ParticleEmitter::MAX_QUADS);
    EXPECT_EQ(em->getMinParticleCount(), ParticleEmitter::MAX_QUADS);
}

TEST_F(ParticleEffectTest, UnsafeImageNamesLoadNothing)
{
    testsupport::LogCapture log;
    EmitterSpec e;
    // Climbs out of the effect's folder. The name is refused before any texture is loaded, but the
    // emitter itself is kept.
    e.image = "../../secret.png";
    ParticleEmitter* em = loadOne(e);
    ASSERT_NE(em, nullptr);
    // A refused image doesn't fail the effect; the emitter simply has no texture.
    EXPECT_EQ(em->getTexture(), nullptr);
    EXPECT_EQ(log.count("unsafe resource name refused"), 1);
}

TEST_F(ParticleEffectTest, SharedAtlasStaysWithinSixteenBitIndices)
{
    testsupport::LogCapture log;
    EmitterSpec big;
    // Two emitters of 10000 need 20000 quads in the common atlas. A quad has four vertices and
    // indices are 16 bits wide, so 16,383 quads, or 65,532 vertices, is the most they can address.
    big.maxCount = 10000;
    big.image = "frame.png";
    // Passing a plist and an image selects the shared atlas. Both are missing here, so the size
    // limit is tested without any picture data.
    ParticleEffect* effect = ParticleEffect::create(writeFile("atlas.p", particletest::effect({big, big})).c_str(),
                                                    dir.file("missing.plist").c_str(), "missing.png");
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->getBatchNodeType(), BatchNodeType::SHARED_ATLAS);
    // The second emitter would take the atlas past 16,383 quads.
    EXPECT_EQ(effect->getChildrenCount(), 1u);
    ASSERT_NE(effect->getTextureAtlas(), nullptr);
    // The atlas is sized for the emitter that was kept, not for the 20000 asked for.
    EXPECT_EQ(effect->getTextureAtlas()->getCapacity(), 10000);
    EXPECT_EQ(log.count("the atlas is full"), 1);
    EXPECT_EQ(log.count("getSpriteFrameByName err m_imageName:frame.png"), 2);
    EXPECT_EQ(log.count("load texture err. imageName:missing.png"), 1);
    // Without a texture or frames the emitter still simulates safely.
    effect->startAllEmitter();
    // Several frames, so that particles are created and moved while there is no texture to take
    // sizes from.
    for (int i = 0; i < 3; ++i) effect->update(0.016f);
}
