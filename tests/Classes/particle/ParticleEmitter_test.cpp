// The emitter on stepped frames with a fixed seed: millisecond accounting, life and death, counts,
// cycles, completion, spawn shapes, attached movement, copies and the quads it writes.
#include "ParticleEffectFixture.h"

#include <cmath>

using particletest::EmitterSpec;
using particletest::Scaled;

namespace {

// Base spec that the tests change field by field. Emission is zero, so births come only from the
// first update and from the minimum count, which makes particle counts exact. The cycle is fixed
// at 1000 ms, so a test that runs longer must set its own duration.
EmitterSpec shortLived(int lifeMs)
{
    EmitterSpec e;
    e.life = Scaled::constant(static_cast<float>(lifeMs));
    e.emission = Scaled::constant(0);
    e.duration = {true, 1000, 1000};
    return e;
}

// True when all four corners lie exactly at the origin, the state in which a dead slot's quad is
// left. A living quad with no size would look the same at the origin, so tests that rely on this
// move the emitter away first.
bool collapsed(const engine::V3F_C4B_T2F_Quad& q)
{
    return q.tl.x == 0 && q.tl.y == 0 && q.bl.x == 0 && q.bl.y == 0 && q.tr.x == 0 && q.tr.y == 0 && q.br.x == 0 &&
           q.br.y == 0;
}

}  // namespace

TEST_F(ParticleEffectTest, FramesBelowOneMillisecondAccumulate)
{
    ParticleEmitter* em = loadOne(shortLived(1000));
    ASSERT_NE(em, nullptr);
    em->start();
    // Two steps of 0.4 ms make 0.8 ms, still short of a whole millisecond. Without the accumulator
    // each short frame would round to nothing and the emitter would stand still at very high frame
    // rates.
    em->update(0.0004f);
    em->update(0.0004f);
    EXPECT_EQ(em->getActiveCount(), 0);
    EXPECT_EQ(em->getdurationTimer(), 0.0f);
    em->update(0.0004f);  // 1.2 ms accumulated: one millisecond is consumed
    EXPECT_EQ(em->getActiveCount(), 1);
    // The timer advances in whole milliseconds, so it reads 1 and not 1.2.
    EXPECT_EQ(em->getdurationTimer(), 1.0f);
}

TEST_F(ParticleEffectTest, ParticleDiesInTheFrameThatUsesUpItsLife)
{
    ParticleEmitter* em = loadOne(shortLived(100));
    ASSERT_NE(em, nullptr);
    // Off the origin, so that the quad of a living particle cannot pass for a collapsed one.
    em->setPosition(10, 20);
    em->start();
    em->update(0.06f);
    ASSERT_EQ(em->getActiveCount(), 1);
    // A particle also ages in the update that bears it: 100 - 60 leaves 40.
    EXPECT_FLOAT_EQ(em->getParticles()[0].currentLife, 40.0f);
    EXPECT_FALSE(collapsed(em->getQuads()[0]));
    EXPECT_FLOAT_EQ(em->getQuads()[0].tl.x, 10.0f);
    em->update(0.04f);  // exactly the life left
    // A remaining life of exactly 0 counts as dead. The count, the slot flag and the quad must all
    // change in this same update, or a dead particle would be drawn for one more frame.
    EXPECT_EQ(em->getActiveCount(), 0);
    EXPECT_FALSE(em->isSlotActive(0));
    EXPECT_TRUE(collapsed(em->getQuads()[0]));
}

// Covers two sources of births that do not depend on the emission rate: the single particle of the
// first update, and the top-up to the minimum count.
TEST_F(ParticleEffectTest, MinimumCountIsKeptWhileEmitting)
{
    EmitterSpec none = shortLived(50);
    ParticleEmitter* only = loadOne(none);
    ASSERT_NE(only, nullptr);
    only->start();
    // Two updates of 10 ms stay well within the 50 ms life, so a second particle could only come
    // from a repeated first-update birth.
    only->update(0.01f);
    EXPECT_EQ(only->getActiveCount(), 1);  // the first-update particle alone
    only->update(0.01f);
    EXPECT_EQ(only->getActiveCount(), 1);

    EmitterSpec kept = shortLived(50);
    kept.minCount = 5;
    ParticleEmitter* em = loadOne(kept);
    ASSERT_NE(em, nullptr);
    em->start();
    // The five are born together and die together (every fourth frame); the next update refills them.
    int refills = 0;
    // Lives of 50 ms in 16 ms steps fall to 34, 18 and 2, then end in the fourth update. Deaths
    // come after the top-up within an update, so the count shows 0 until the next one. With the
    // refills this makes about 53 updates, or 848 ms, which stays inside the 1000 ms cycle; a
    // longer loop would run past the emitting time.
    for (int frame = 0; frame < 40; ++frame) {
        em->update(0.016f);
        if (em->getActiveCount() == 0) {
            ++refills;
            em->update(0.016f);
        }
        EXPECT_EQ(em->getActiveCount(), 5) << frame;
    }
    // Guards against a loop that never saw the group die, in which case the checks above would
    // prove little.
    EXPECT_GT(refills, 5);
}

// Births that find no free slot are dropped, not queued, and the time they stood for is reduced to
// a remainder. Otherwise a long stay at the maximum would be followed by a burst once slots came
// free.
TEST_F(ParticleEffectTest, FullPoolDropsParticlesAndKeepsTheIntegerRemainder)
{
    EmitterSpec e = shortLived(10000);
    e.maxCount = 3;
    e.emission = Scaled::constant(300);  // one particle every 3.33 ms
    ParticleEmitter* em = loadOne(e);
    ASSERT_NE(em, nullptr);
    em->start();
    em->update(0.101f);
    // One first-update particle and two emitted ones fill the three slots.
    EXPECT_EQ(em->getActiveCount(), 3);
    // 101 ms - 2 particles * 3.33 ms = 94.33, truncated to 94, modulo 3.
    EXPECT_EQ(em->getemissionDelta(), 1);
}

// At 5000 a second the period is 0.2 ms, which truncates to 0 as an integer. The integer remainder
// used for slower rates would then divide by zero, so this rate has to be handled apart.
TEST_F(ParticleEffectTest, EmissionAboveOneParticlePerMillisecond)
{
    EmitterSpec e = shortLived(10000);
    e.maxCount = 500;
    e.emission = Scaled::constant(5000);
    ParticleEmitter* em = loadOne(e);
    ASSERT_NE(em, nullptr);
    em->start();
    em->update(0.02f);
    // 20 ms at five particles per millisecond gives the 100.
    EXPECT_EQ(em->getActiveCount(), 101);  // 100 emitted plus the first-update particle
    EXPECT_EQ(em->getemissionDelta(), 0);
    // Half a second asks for 2500 more, but the pool stops at its 500 slots.
    em->update(0.5f);
    EXPECT_EQ(em->getActiveCount(), 500);
}

TEST_F(ParticleEffectTest, ContinuousCycleCarriesItsOvershoot)
{
    EmitterSpec e = shortLived(30);
    e.duration = {true, 100, 100};
    e.continuous = true;
    ParticleEmitter* em = loadOne(e);
    ASSERT_NE(em, nullptr);
    em->start();
    em->update(0.15f);
    // The timer may run past the 100 ms duration; the wrap waits for the next update.
    EXPECT_FLOAT_EQ(em->getdurationTimer(), 150.0f);
    em->update(0.01f);  // the cycle ended: a new one starts 50 ms in
    // 150 - 100 leaves 50. The 10 ms of the update that ends the cycle are not added, or the timer
    // would read 60.
    EXPECT_FLOAT_EQ(em->getdurationTimer(), 50.0f);
    EXPECT_FALSE(em->IsDone());
}

// A continuous emitter never finishes by itself. Once completion is allowed it stops emitting,
// lets its living particles run out and only then reports that it is done.
TEST_F(ParticleEffectTest, AllowCompletionEndsAContinuousEmitter)
{
    EmitterSpec e = shortLived(50);
    e.continuous = true;
    e.duration = {true, 100, 100};
    e.emission = Scaled::constant(100);
    ParticleEmitter* em = loadOne(e);
    ASSERT_NE(em, nullptr);
    em->start();
    // 20 steps of 16 ms are 320 ms, more than three cycles of 100 ms, so the emitter has already
    // restarted several times.
    for (int i = 0; i < 20; ++i) em->update(0.016f);
    EXPECT_GT(em->getActiveCount(), 0);
    EXPECT_FALSE(em->IsDone());
    em->setAllowCompletion();
    int previous = em->getActiveCount();
    for (int i = 0; i < 3; ++i) {
        em->update(0.016f);
        EXPECT_LE(em->getActiveCount(), previous);  // nothing new is emitted
        previous = em->getActiveCount();
    }
    // Particles live 50 ms and 48 ms have passed since the last possible birth, so a few more
    // updates are enough. The bound keeps a failure from looping for ever.
    for (int i = 0; i < 5 && !em->IsDone(); ++i) em->update(0.016f);
    EXPECT_TRUE(em->IsDone());
    EXPECT_TRUE(em->isComplete());
    EXPECT_EQ(em->getActiveCount(), 0);
}

TEST_F(ParticleEffectTest, NonContinuousEmitterIsDoneAfterItsLastParticle)
{
    EmitterSpec e = shortLived(100);
    e.duration = {true, 50, 50};
    ParticleEmitter* em = loadOne(e);
    ASSERT_NE(em, nullptr);
    em->start();
    em->update(0.06f);
    // The 50 ms of emission are over, but the particle still has 40 ms to live, and that alone
    // keeps the emitter from being done.
    EXPECT_FALSE(em->IsDone());
    EXPECT_EQ(em->getActiveCount(), 1);
    em->update(0.05f);
    EXPECT_TRUE(em->IsDone());
}

// The third update brings the total to 600 ms and so passes the 500 ms delay, yet it emits nothing
// itself. Emission begins with the update after the one that uses up the delay.
TEST_F(ParticleEffectTest, DelayHoldsEmission)
{
    EmitterSpec e = shortLived(1000);
    e.delay = {true, 500, 500};
    ParticleEmitter* em = loadOne(e);
    ASSERT_NE(em, nullptr);
    em->start();
    for (int i = 0; i < 3; ++i) {
        em->update(0.2f);
        EXPECT_EQ(em->getActiveCount(), 0) << i;
        EXPECT_EQ(em->getPercentComplete(), i < 2 ? 0.0f : 0.0f);
    }
    em->update(0.016f);
    EXPECT_EQ(em->getActiveCount(), 1);
}

// Checks which part of the outline each side setting may use, through the angle stored in the
// particle, and that the points lie on the edge and not inside it.
TEST_F(ParticleEffectTest, EllipseEdgeSpawnAnglesBySide)
{
    struct Case {
        const char* side;
        float low, high;
    } cases[] = {{"top", -179, 0}, {"bottom", 0, 179}, {"both", 0, 360}};
    for (const Case& c : cases) {
        EmitterSpec e = shortLived(10000);
        e.shape = "ellipse", e.edges = true, e.side = c.side;
        e.spawnWidth = Scaled::constant(100);
        e.spawnHeight = Scaled::constant(50);
        // Minimum and maximum are equal, so a single 1 ms update fills the whole pool and gives a
        // large sample before the particles have had time to move.
        e.maxCount = 300;
        e.minCount = 300;
        ParticleEmitter* em = loadOne(e);
        ASSERT_NE(em, nullptr);
        em->start();
        em->update(0.001f);
        ASSERT_EQ(em->getActiveCount(), 300);
        for (int i = 0; i < 300; ++i) {
            const Particle& p = em->getParticles()[i];
            EXPECT_GE(p.angle, c.low) << c.side;
            EXPECT_LE(p.angle, c.high) << c.side;
            // On the outline: ((x / 50)^2 + (y / 25)^2) == 1.
            float k = (p.x / 50) * (p.x / 50) + (p.y / 25) * (p.y / 25);
            EXPECT_NEAR(k, 1.0f, 1e-3f) << c.side;
        }
    }
}

TEST_F(ParticleEffectTest, SpawnShapesStayInsideTheirArea)
{
    // The emitter is not moved, so particle coordinates can be read directly as offsets from the
    // spawn point.
    for (const char* shape : {"square", "ellipse", "line"}) {
        EmitterSpec e = shortLived(10000);
        e.shape = shape;
        e.spawnWidth = Scaled::constant(40);
        e.spawnHeight = Scaled::constant(20);
        e.maxCount = e.minCount = 200;
        ParticleEmitter* em = loadOne(e);
        ASSERT_NE(em, nullptr);
        em->start();
        em->update(0.001f);
        for (int i = 0; i < 200; ++i) {
            const Particle& p = em->getParticles()[i];
            if (std::string(shape) == "line") {
                // The line is not centred like the other shapes: it runs from the spawn point to
                // (width, height). With 40 by 20 each point has y = x / 2, for example (30, 15).
                EXPECT_GE(p.x, 0.0f);
                EXPECT_LE(p.x, 40.0f);
                EXPECT_NEAR(p.y, p.x / 2, 1e-3f);
            } else {
                // Square and ellipse are centred, so the limits are half the width and half the
                // height.
                EXPECT_LE(std::fabs(p.x), 20.0f) << shape;
                EXPECT_LE(std::fabs(p.y), 10.0f) << shape;
            }
        }
    }
    // A very flat ellipse would make the inside test almost never pass: the loop is bounded.
    EmitterSpec flat = shortLived(10000);
    flat.shape = "ellipse";
    flat.spawnWidth = Scaled::constant(0.001f);
    flat.spawnHeight = Scaled::constant(1e7f);
    flat.maxCount = flat.minCount = 50;
    ParticleEmitter* em = loadOne(flat);
    ASSERT_NE(em, nullptr);
    em->start();
    em->update(0.001f);
    // Giving up the search for an inside point must not cost a birth: all fifty particles still
    // exist.
    EXPECT_EQ(em->getActiveCount(), 50);
}

// Moving the emitter shifts attached particles by the difference, here (20, -10), and leaves the
// others where they were born.
TEST_F(ParticleEffectTest, AttachedParticlesFollowTheSpawnPoint)
{
    for (bool attached : {true, false}) {
        EmitterSpec e = shortLived(10000);
        e.attached = attached;
        ParticleEmitter* em = loadOne(e);
        ASSERT_NE(em, nullptr);
        em->setPosition(5, 5);
        em->start();
        em->update(0.01f);
        ASSERT_EQ(em->getActiveCount(), 1);
        em->setPosition(25, -5);
        // No update runs between the move and these checks, so setPosition itself has to shift the
        // living particles.
        EXPECT_EQ(em->getX(), 25.0f);
        const Particle& p = em->getParticles()[0];
        EXPECT_FLOAT_EQ(p.x, attached ? 25.0f : 5.0f) << attached;
        EXPECT_FLOAT_EQ(p.y, attached ? -5.0f : 5.0f) << attached;
        // setPosition and getX work on the spawn point, while getPosition still reports the node's
        // own position. Code that moves an emitter must not expect getPosition to follow.
        EXPECT_EQ(em->getPosition(), engine::Vec2::ZERO);  // the node itself does not move
    }
}

TEST_F(ParticleEffectTest, VelocityMovesAlongTheAngle)
{
    EmitterSpec e = shortLived(10000);
    e.velocity = Scaled::constant(100);
    e.angle = Scaled::constant(90);
    ParticleEmitter* em = loadOne(e);
    ASSERT_NE(em, nullptr);
    em->start();
    em->update(0.001f);
    em->update(0.5f);
    const Particle& p = em->getParticles()[0];
    EXPECT_NEAR(p.x, 0.0f, 1e-3f);
    // Angles are in degrees with 90 pointing to positive y. The particle moves in its birth update
    // too: 100 units a second for 0.001 + 0.5 s gives 50.1.
    EXPECT_NEAR(p.y, 50.1f, 1e-2f);
}

TEST_F(ParticleEffectTest, CopyIsIndependentOfItsPrototype)
{
    EmitterSpec e = shortLived(10000);
    e.emission = Scaled::constant(100);
    e.maxCount = 20;
    ParticleEffect* prototype = load({e, e});
    ASSERT_NE(prototype, nullptr);
    ParticleEffect* copy = prototype->copy();
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->getChildrenCount(), 2u);
    copy->start();
    // Only the copy is updated, so anything that shows up in the prototype could only come from
    // shared state.
    for (int i = 0; i < 10; ++i) copy->update(0.016f);
    for (size_t i = 0; i < 2; ++i) {
        auto* mine = static_cast<ParticleEmitter*>(copy->getChildren()[i]);
        auto* theirs = static_cast<ParticleEmitter*>(prototype->getChildren()[i]);
        EXPECT_GT(mine->getActiveCount(), 0);
        EXPECT_EQ(theirs->getActiveCount(), 0);
        // The prototype has not allocated its arrays, so its pointers are null here while the
        // copy's are not.
        EXPECT_NE(mine->getQuads(), theirs->getQuads());
        EXPECT_NE(mine->getParticles(), theirs->getParticles());
        EXPECT_EQ(mine->getMaxParticleCount(), 20);
        EXPECT_EQ(mine->getEmitterIndex(), theirs->getEmitterIndex());
        EXPECT_EQ(mine->getLocalZOrder(), theirs->getLocalZOrder());
    }
    // An effect that was never started counts as complete, so completion alone does not tell that
    // it has played.
    EXPECT_TRUE(prototype->isComplete());
    EXPECT_FALSE(copy->isComplete());
}

// A loaded prototype serves only to be copied and holds no particle or quad arrays; the copy
// allocates them. The cases cover an empty pool, ordinary sizes and a maximum beyond MAX_QUADS,
// which is cut down to it.
TEST_F(ParticleEffectTest, OnlyEmittersThatPlayHoldParticleArrays)
{
    struct Case {
        int maxCount;
        int slots;
    };
    const Case cases[] = {{0, 0},
                          {1, 1},
                          {20, 20},
                          {ParticleEmitter::MAX_QUADS, ParticleEmitter::MAX_QUADS},
                          {ParticleEmitter::MAX_QUADS + 1, ParticleEmitter::MAX_QUADS}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maxCount);
        EmitterSpec e = shortLived(1000);
        e.maxCount = c.maxCount;
        // With no minimum count and no emission, the first-update particle is the only birth,
        // whatever the pool size.
        e.minCount = 0;
        ParticleEffect* prototype = load({e});
        ASSERT_NE(prototype, nullptr);
        auto* cached = static_cast<ParticleEmitter*>(prototype->getChildren()[0]);
        EXPECT_EQ(cached->getMaxParticleCount(), c.slots);
        EXPECT_EQ(cached->getParticles(), nullptr);
        EXPECT_EQ(cached->getQuads(), nullptr);
        // Asking for a slot must work without arrays and answer false.
        EXPECT_FALSE(cached->isSlotActive(0));

        // A copy is ready before its first frame, so that frame does not allocate.
        ParticleEffect* copy = prototype->copy();
        ASSERT_NE(copy, nullptr);
        auto* playing = static_cast<ParticleEmitter*>(copy->getChildren()[0]);
        // The pointers are set even for a maximum of 0, so null means "not allocated" and not "no
        // slots".
        ASSERT_NE(playing->getParticles(), nullptr);
        ASSERT_NE(playing->getQuads(), nullptr);
        // Kept to compare after playing: an unchanged address shows that start and the updates did
        // not allocate again.
        const Particle* slots = playing->getParticles();
        copy->start();
        for (int i = 0; i < 3; ++i) copy->update(0.016f);
        EXPECT_EQ(playing->getParticles(), slots);
        EXPECT_EQ(playing->getActiveCount(), c.slots > 0 ? 1 : 0);
        // Each particle carries its own slot number, which selects the quad it writes. A wrong
        // index would make particles overwrite each other's quads or write outside the array.
        for (int i = 0; i < c.slots; ++i) EXPECT_EQ(playing->getParticles()[i].atlasIndex, i) << i;
        EXPECT_EQ(cached->getParticles(), nullptr);
    }
}

// Changing the maximum drops every living particle along with the old arrays, so the emitter is
// started again before it fills the new size.
TEST_F(ParticleEffectTest, NewMaximumCountRemakesTheArraysAtItsSize)
{
    EmitterSpec e = shortLived(1000);
    e.emission = Scaled::constant(1000);
    e.maxCount = 4;
    ParticleEmitter* em = loadOne(e);
    ASSERT_NE(em, nullptr);
    // Needed by the last check, since a sizeless quad at the origin would count as collapsed.
    em->setPosition(10, 20);
    em->start();
    em->update(0.016f);
    EXPECT_EQ(em->getActiveCount(), 4);
    em->setMaxParticleCount(50);
    EXPECT_EQ(em->getActiveCount(), 0);
    em->start();
    // One particle per millisecond over 80 ms is more than enough to fill the 50 slots.
    for (int i = 0; i < 5; ++i) em->update(0.016f);
    EXPECT_EQ(em->getActiveCount(), 50);
    // Every living particle wrote its own quad within the new array.
    for (int i = 0; i < 50; ++i) EXPECT_FALSE(collapsed(em->getQuads()[i])) << i;
}

// Calls the quad writer directly with a hand-made particle, so the geometry is tested without
// spawning or ageing. The emitter needs no start for this.
TEST_F(ParticleEffectTest, QuadCornersAtRotationNinety)
{
    ParticleEmitter* em = loadOne(shortLived(1000));
    ASSERT_NE(em, nullptr);
    em->setSpriteFrameRect(engine::Rect(0, 0, 20, 10), false);
    Particle p{};
    p.atlasIndex = 0;
    p.currentScale = 1;
    p.currentRotation = 90;
    p.color[0] = p.color[1] = p.color[2] = p.color[3] = 1;
    em->updateQuadWithParticle(p, engine::Vec2(100, 50));
    // A reference into the array, so it also shows the second write below.
    const engine::V3F_C4B_T2F_Quad& q = em->getQuads()[0];
    const float hw = 10, hh = 5;
    // Rotation is counterclockwise and turns an offset (x, y) into (-y, x). The top left corner at
    // (-10, 5) becomes (-5, -10), which puts it at (95, 40); the bottom right at (10, -5) becomes
    // (5, 10), at (105, 60).
    EXPECT_NEAR(q.tl.x, 100 - hh, 1e-4f);
    EXPECT_NEAR(q.tl.y, 50 - hw, 1e-4f);
    EXPECT_NEAR(q.br.x, 100 + hh, 1e-4f);
    EXPECT_NEAR(q.br.y, 50 + hw, 1e-4f);
    p.currentRotation = 0;
    em->updateQuadWithParticle(p, engine::Vec2(100, 50));
    // Without rotation the corners are plain sums of whole numbers, so they are compared exactly.
    EXPECT_EQ(q.tl.x, 90.0f);
    EXPECT_EQ(q.tl.y, 55.0f);
    EXPECT_EQ(q.br.x, 110.0f);
    EXPECT_EQ(q.br.y, 45.0f);
}

TEST_F(ParticleEffectTest, QuadColoursFollowOpacityAndClamp)
{
    ParticleEffect* effect = load({shortLived(1000)});
    ASSERT_NE(effect, nullptr);
    auto* em = static_cast<ParticleEmitter*>(effect->getChildren()[0]);
    // Set on the effect and read from the emitter: opacity has to cascade to the child before the
    // quad is written.
    effect->setOpacity(128);
    EXPECT_EQ(em->getDisplayedOpacity(), 128);
    // Zeroing the particle also sets its atlasIndex to 0, which is why the results are read from
    // quad 0.
    Particle p{};
    p.currentScale = 1;
    p.color[0] = p.color[1] = p.color[2] = p.color[3] = 1;
    em->updateQuadWithParticle(p, engine::Vec2());
    // The displayed opacity scales the colour channels as well as alpha, so a full value of 1
    // gives 128 in all four.
    EXPECT_EQ(em->getQuads()[0].tl.color, engine::Color4B(128, 128, 128, 128));

    effect->setOpacity(255);
    p.color[0] = 2.0f;   // beyond 1: clamped, not wrapped
    p.color[1] = -1.0f;  // below 0
    p.color[2] = 0.5f;
    em->updateQuadWithParticle(p, engine::Vec2());
    // Values are truncated, not rounded: 0.5 * 255 = 127.5 becomes 127.
    EXPECT_EQ(em->getQuads()[0].br.color, engine::Color4B(255, 0, 127, 255));
    // Comparisons with NaN are false, so a clamp that only tests the two limits would let it
    // through, and converting NaN to an integer is undefined in C++.
    p.color[2] = std::nanf("");  // a broken curve gives no colour, not an undefined byte
    em->updateQuadWithParticle(p, engine::Vec2());
    EXPECT_EQ(em->getQuads()[0].br.color, engine::Color4B(255, 0, 0, 255));
    p.color[2] = 0.5f;

    em->setOpacityModifyRGB(true);
    p.color[0] = p.color[1] = p.color[2] = 1;
    p.color[3] = 0.5f;
    em->updateQuadWithParticle(p, engine::Vec2());
    // With this mode on, the particle's alpha is multiplied into its colour: 1 * 0.5 * 255 gives
    // 127 in every channel.
    EXPECT_EQ(em->getQuads()[0].bl.color, engine::Color4B(127, 127, 127, 127));
}

TEST_F(ParticleEffectTest, LifeOffsetStartsPartWayAndZeroLivesAreSafe)
{
    EmitterSpec e = shortLived(100);
    e.lifeOffset = Scaled::constant(40);
    ParticleEmitter* em = loadOne(e);
    ASSERT_NE(em, nullptr);
    em->start();
    em->update(0.01f);
    // The offset is taken off the life at birth: 100 - 40, less the 10 ms of this update, leaves
    // 50.
    EXPECT_FLOAT_EQ(em->getParticles()[0].currentLife, 50.0f);

    EmitterSpec zero = shortLived(0);
    // The offset is larger than the life, so the particle starts with nothing left. The zero
    // duration also makes the cycle end at once, over and over.
    zero.lifeOffset = Scaled::constant(40);
    zero.duration = {true, 0, 0};
    zero.continuous = true;
    zero.minCount = 3;
    ParticleEmitter* z = loadOne(zero);
    ASSERT_NE(z, nullptr);
    z->start();
    for (int i = 0; i < 5; ++i) z->update(0.016f);
    // The three particles of the minimum count are born and die within the same update, so none is
    // seen afterwards.
    EXPECT_EQ(z->getActiveCount(), 0);
    // Progress measured against a duration of zero would be 0 / 0, which is NaN, unless that case
    // is handled.
    EXPECT_FALSE(std::isnan(z->getPercentComplete()));
}

TEST_F(ParticleEffectTest, EffectStartsOnceHonoursItsDelayAndAStopCancelsTheDelayedStart)
{
    EmitterSpec e = shortLived(100);
    e.duration = {true, 50, 50};
    engine::Scene* scene = runScene();  // steps a frame, which drains what was autoreleased before
    ParticleEffect* effect = load({e});
    ASSERT_NE(effect, nullptr);
    // Placed in the running scene, because the delay and the updates are driven by stepped frames
    // here and not by direct calls to update.
    scene->addChild(effect);
    auto* em = static_cast<ParticleEmitter*>(effect->getChildren()[0]);

    effect->setDelayTime(0.5f);
    effect->start();
    stepFrames(28, 1.0f / 60);  // 0.47 s: not started yet
    EXPECT_TRUE(effect->isComplete());
    EXPECT_EQ(em->getActiveCount(), 0);
    // 32 frames are 0.53 s, just past the delay. The particle lives 100 ms, so it is still there
    // to be counted.
    stepFrames(4, 1.0f / 60);
    EXPECT_FALSE(effect->isComplete());
    EXPECT_EQ(em->getActiveCount(), 1);

    // Starting again restarts every emitter and keeps one update: time runs at the normal rate.
    effect->setDelayTime(0);
    effect->start();
    // If the second start registered another update, each frame would advance the timer twice and
    // 10 ms would count as 20.
    effect->start();
    float before = em->getdurationTimer();
    stepFrames(1, 0.01f);
    EXPECT_FLOAT_EQ(em->getdurationTimer(), before + 10.0f);
    // 320 ms is well past both the 50 ms of emission and the 100 ms life.
    stepFrames(20, 0.016f);
    EXPECT_TRUE(effect->isComplete());
    EXPECT_TRUE(effect->isComplete("emitter"));
    // A name that matches no emitter counts as complete, so a caller waiting for it does not wait
    // for ever.
    EXPECT_TRUE(effect->isComplete("no such emitter"));

    // A stop while the delayed start waits cancels it: the effect never starts.
    effect->setDelayTime(0.5f);
    effect->start();
    stepFrames(10, 1.0f / 60);
    effect->stop();
    // 10 + 22 is the same 32 frames as in the first part, so a start that was not cancelled would
    // show up here.
    stepFrames(22, 1.0f / 60);  // just past the delay, where the first part saw a particle
    EXPECT_TRUE(effect->isComplete());
    EXPECT_EQ(em->getActiveCount(), 0);
}

// Both emitters stop emitting after 10 ms and differ only in particle life. After 80 ms the 20 ms
// particle is gone and its emitter is removed, while the 2000 ms particle keeps the other one in
// place.
TEST_F(ParticleEffectTest, AutoRemoveDropsFinishedEmitters)
{
    EmitterSpec quick = shortLived(20);
    quick.name = "quick";
    quick.duration = {true, 10, 10};
    EmitterSpec slow = shortLived(2000);
    slow.name = "slow";
    slow.duration = {true, 10, 10};
    ParticleEffect* effect = load({quick, slow});
    ASSERT_NE(effect, nullptr);
    effect->setAutoRemoveOnFinish(true);
    effect->startAllEmitter();
    for (int i = 0; i < 5; ++i) effect->update(0.016f);
    ASSERT_EQ(effect->getChildrenCount(), 1u);
    EXPECT_EQ(static_cast<ParticleEmitter*>(effect->getChildren()[0])->getEmitterName(), "slow");
    EXPECT_FALSE(effect->isComplete());
}

TEST_F(ParticleEffectTest, OnlyEmittersBecomeChildren)
{
    ParticleEffect* effect = load({shortLived(10)});
    ASSERT_NE(effect, nullptr);
    effect->setPositionType(EmitterPositionType::RELATIVE);
    // The plain node is refused without an error. Children are cast to ParticleEmitter unchecked,
    // so a node of another type among them would lead to undefined behaviour.
    effect->addChild(engine::Node::create());
    EXPECT_EQ(effect->getChildrenCount(), 1u);
    auto* em = static_cast<ParticleEmitter*>(effect->getChildren()[0]);
    EXPECT_EQ(em->getPositionType(), EmitterPositionType::RELATIVE);
    ParticleEffect* copy = effect->copy();
    // The position type set on the effect reaches its emitters and survives the copy.
    EXPECT_EQ(static_cast<ParticleEmitter*>(copy->getChildren()[0])->getPositionType(), EmitterPositionType::RELATIVE);
}

// Checks slot reuse under random deaths: new particles must take the lowest free slots, which
// keeps the living ones near the front of the array.
TEST_F(ParticleEffectTest, BirthsTakeTheLowestFreeSlotsWhereverDeathsLeftThem)
{
    EmitterSpec e = shortLived(0);
    e.life.highMin = 60;  // lives of 60 to 400 ms, so particles die in scattered slots
    e.life.highMax = 400;
    e.maxCount = 12;
    e.minCount = 4;
    // One birth about every 6.7 ms, or two to three in a 16 ms frame, so the pool is kept busy
    // with both free and used slots.
    e.emission = Scaled::constant(150);
    e.continuous = true;
    ParticleEmitter* em = loadOne(e);
    ASSERT_NE(em, nullptr);
    em->start();
    int births = 0;
    for (int frame = 0; frame < 120; ++frame) {
        // Recorded before the update. A slot whose particle dies during the update is not in this
        // list and cannot be mistaken for a birth.
        std::vector<int> freeBefore;
        for (int i = 0; i < 12; ++i)
            if (!em->isSlotActive(i)) freeBefore.push_back(i);
        em->update(0.016f);
        // The shortest life of 60 ms is longer than a frame, so a particle born in this update is
        // still alive when its slot is looked at.
        std::vector<int> born;
        for (int slot : freeBefore)
            if (em->isSlotActive(slot)) born.push_back(slot);
        // The slots filled this frame are the lowest of those that were free.
        ASSERT_EQ(born, std::vector<int>(freeBefore.begin(), freeBefore.begin() + static_cast<long>(born.size())))
            << frame;
        births += static_cast<int>(born.size());
        int active = 0;
        // Counts the slot flags independently, to show that the emitter's own counter does not
        // drift from them.
        for (int i = 0; i < 12; ++i) active += em->isSlotActive(i) ? 1 : 0;
        ASSERT_EQ(active, em->getActiveCount()) << frame;
    }
    // More births than the 12 slots could hold at once means slots were really reused.
    EXPECT_GT(births, 30);
}
