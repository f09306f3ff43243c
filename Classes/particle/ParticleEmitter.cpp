// The emitter's reading, life cycle and CPU simulation. Quads and drawing are in ParticleEmitterQuads.cpp.
#include "particle/ParticleEmitter.h"

#include "engine/Log.h"
#include "engine/base/Random.h"
#include "engine/render/Texture2D.h"
#include "particle/ParticleBufferReader.h"
#include "particle/ParticleEffect.h"
#include "particle/ParticleMath.h"

#include <algorithm>
#include <cmath>
#include <new>

using particlemath::toInt;

namespace {

constexpr float DEG_TO_RAD = 0.017453292f;
// Tries of the inside-the-ellipse rejection loop before the centre is used; with sane sizes a try
// succeeds with probability of at least pi/8, so the bound is never reached.
constexpr int ELLIPSE_TRIES = 64;

}  // namespace

ParticleEmitter::ParticleEmitter(const std::string& emitterName, BatchNodeType mode, int index)
    : name(emitterName), emitterIndex(index), batchNodeType(mode)
{
    setName(emitterName);
}

// The destructor gives back one texture reference, so a texture has to be stored with a reference
// of its own; a bare pointer assignment would release one that was never taken.
ParticleEmitter::~ParticleEmitter()
{
    releaseOwnBuffers();
    if (texture) texture->release();
}

ParticleEmitter* ParticleEmitter::create(const std::string& name, ParticleBufferReader* reader, BatchNodeType mode,
                                         int emitterIndex)
{
    ParticleEmitter* emitter = new (std::nothrow) ParticleEmitter(name, mode, emitterIndex);
    if (!emitter) return nullptr;
    // A failed init or read deletes the half-made emitter here, before autorelease, so the caller
    // gets null and has nothing to clean up. On success the caller must retain the result to keep
    // it.
    if (!emitter->Node::init() || !emitter->initWithRead(reader)) {
        delete emitter;
        return nullptr;
    }
    emitter->autorelease();
    return emitter;
}

void ParticleEmitter::initialize()
{
    durationValue.setAlwaysActive(true);
    emissionValue.setAlwaysActive(true);
    lifeValue.setAlwaysActive(true);
    scaleValue.setAlwaysActive(true);
    transparencyValue.setAlwaysActive(true);
    spawnShapeValue.setAlwaysActive(true);
    spawnWidthValue.setAlwaysActive(true);
    spawnHeightValue.setAlwaysActive(true);
    positionType = EmitterPositionType::FREE;
}

bool ParticleEmitter::initWithRead(ParticleBufferReader* reader)
{
    // The always-active marks come before the loads because those values have no `active` line in
    // the data.
    initialize();
    // Each bare readLine passes a heading, and the loads follow the order of the sections.
    // Reordering or dropping one line shifts what every later value reads.
    reader->readLine();
    delayValue.load(reader);
    reader->readLine();
    durationValue.load(reader);
    reader->readLine();
    // The minimum is not checked against the maximum. A larger minimum is harmless because
    // addParticles limits each request to the free slots.
    setMinParticleCount(reader->readInt());
    setMaxParticleCount(reader->readInt());
    reader->readLine();
    emissionValue.load(reader);
    reader->readLine();
    lifeValue.load(reader);
    reader->readLine();
    lifeOffsetValue.load(reader);
    reader->readLine();
    xOffsetValue.load(reader);
    reader->readLine();
    yOffsetValue.load(reader);
    reader->readLine();
    spawnShapeValue.load(reader);
    reader->readLine();
    spawnWidthValue.load(reader);
    reader->readLine();
    spawnHeightValue.load(reader);
    reader->readLine();
    scaleValue.load(reader);
    reader->readLine();
    velocityValue.load(reader);
    reader->readLine();
    angleValue.load(reader);
    reader->readLine();
    rotationValue.load(reader);
    reader->readLine();
    windValue.load(reader);
    reader->readLine();
    gravityValue.load(reader);
    reader->readLine();
    tintValue.load(reader);
    reader->readLine();
    transparencyValue.load(reader);
    reader->readLine();
    attached = reader->readBool();
    continuous = reader->readBool();
    aligned = reader->readBool();
    additive = reader->readBool();
    behind = reader->readBool();
    // The premultiplied-alpha line is optional; without it this line is the heading before the path.
    const std::string line = reader->readLine();
    if (line.find("premultipliedAlpha") != std::string::npos) {
        premultipliedAlpha = ParticleBufferReader::valueWord(line) == "true";
        reader->readLine();
    }
    const std::string pathLine = reader->readLine();

    initAtlasIndex();
    if (!prepareForMode()) return false;
    // loadImage returns nothing, so an emitter whose image is missing is still created;
    // activateParticle then gives its particles a scale of 0.
    loadImage(pathLine, reader->getDir());
    return true;
}

void ParticleEmitter::setMinParticleCount(int n)
{
    minParticleCount = std::clamp(n, 0, MAX_QUADS);
}

void ParticleEmitter::setMaxParticleCount(int n)
{
    // The slots (and own quads) are made when the emitter first plays: a cached prototype, only ever
    // copied, never holds them.
    particles.reset();
    activeFlags.reset();
    quads.reset();
    indices.reset();
    buffersLost = true;
    maxParticleCount = std::clamp(n, 0, MAX_QUADS);
    activeCount = 0;
    liveQuadEnd = uploadedQuads = 0;
    firstFreeSlot = 0;
}

bool ParticleEmitter::ensureStorage()
{
    // Both arrays are remade together, since a slot means something only with its flag. The
    // trailing () zeroes them, which marks every slot as free.
    if (!particles || !activeFlags) {
        particles.reset(new (std::nothrow) Particle[maxParticleCount]());
        activeFlags.reset(new (std::nothrow) int[maxParticleCount]());
        firstFreeSlot = 0;
        if (!particles || !activeFlags) {
            engine::log("Particle system: not enough memory");
            particles.reset();
            activeFlags.reset();
            return false;
        }
        activeCount = 0;
        // Fresh slots are zeroed, so without this they would all point at quad 0.
        initAtlasIndex();
    }
    // Checked apart from the slots, so quads missing on their own are made without touching living
    // particles. The new arrays need their indices and texture coordinates, and the GL buffers
    // must be rebuilt from them.
    if (batchNodeType == BatchNodeType::OWN_BUFFERS && !quads) {
        if (!allocMemory()) return false;
        initIndices();
        buffersLost = true;
        initTexCoordsWithRect();
    }
    return true;
}

void ParticleEmitter::start()
{
    ensureStorage();
    active = true;
    // Makes the first update past the delay emit one particle at once, without waiting for a full
    // emission interval.
    firstUpdate = true;
    allowCompletion = false;
    restart();
}

void ParticleEmitter::stop()
{
    firstUpdate = false;
    active = false;
    durationTimer = 0.0f;
}

void ParticleEmitter::reset()
{
    stop();
    emissionDelta = 0;
    durationTimer = 0.0f;
    // The flags may not exist yet when an emitter is reset before it first plays, hence the test
    // in the loop condition.
    for (int i = 0; activeFlags && i < maxParticleCount; ++i) activeFlags[i] = 0;
    activeCount = 0;
    firstFreeSlot = 0;
    // The dropped particles' quads are collapsed, as a death collapses one, so no quad outside the
    // living ones is ever drawn.
    if (batchNodeType == BatchNodeType::OWN_BUFFERS) disableAllParticles();
    liveQuadEnd = 0;
}

void ParticleEmitter::setAllowCompletion()
{
    // Moving the timer to the end makes the next update past the delay take the "cycle over"
    // branch, where this flag stops the restart of a continuous emitter.
    allowCompletion = true;
    durationTimer = duration;
}

bool ParticleEmitter::isComplete() const
{
    return delayTimer >= delay && durationTimer >= duration && activeCount == 0;
}

float ParticleEmitter::getPercentComplete() const
{
    if (delayTimer < delay) return 0.0f;
    return std::min(1.0f, cyclePercent());
}

float ParticleEmitter::cyclePercent() const
{
    // A cycle of no length counts as over.
    return duration > 0.0f ? durationTimer / duration : 1.0f;
}

// Draws the random numbers of one cycle and works out which properties the steps must recompute.
// It runs from start() and again from update() whenever a continuous cycle ends, so the delay is
// drawn anew each cycle as well.
void ParticleEmitter::restart()
{
    done = false;
    delay = delayValue.isActive() ? delayValue.newLowValue() : 0.0f;
    delayTimer = 0.0f;
    duration = durationValue.newLowValue();
    // Time beyond the newly drawn duration carries into the cycle: a timer of 1016 with a duration
    // of 1000 begins at 16. On a first start the timer is 0 and the difference negative, so it is
    // clamped to 0.
    durationTimer = std::max(0.0f, durationTimer - duration);

    emission = toInt(emissionValue.newLowValue());
    emissionDiff = toInt(emissionValue.newHighValue());
    // Values are used as low + diff * scale. A high value that is not relative is absolute, so the
    // low is taken off: low 10 and high 50 give diff 40, and scale 0.5 yields 30. A relative high
    // of 50 stays as it is and yields 35. The pairs below follow the same rule.
    if (!emissionValue.isRelative()) emissionDiff = particlemath::sub(emissionDiff, emission);

    life = toInt(lifeValue.newLowValue());
    lifeDiff = toInt(lifeValue.newHighValue());
    if (!lifeValue.isRelative()) lifeDiff = particlemath::sub(lifeDiff, life);

    lifeOffset = lifeOffsetValue.isActive() ? toInt(lifeOffsetValue.newLowValue()) : 0;
    lifeOffsetDiff = toInt(lifeOffsetValue.newHighValue());
    if (!lifeOffsetValue.isRelative()) lifeOffsetDiff = particlemath::sub(lifeOffsetDiff, lifeOffset);

    spawnWidth = spawnWidthValue.newLowValue();
    spawnWidthDiff = spawnWidthValue.newHighValue();
    if (!spawnWidthValue.isRelative()) spawnWidthDiff -= spawnWidth;
    spawnHeight = spawnHeightValue.newLowValue();
    spawnHeightDiff = spawnHeightValue.newHighValue();
    if (!spawnHeightValue.isRelative()) spawnHeightDiff -= spawnHeight;

    updateFlags = 0;
    // Scale, angle, rotation and tint with a single timeline point keep their birth value, so they
    // need no work per step. Velocity, wind and gravity are flagged whenever active, because even
    // a constant speed moves the particle.
    if (scaleValue.getTimeline().size() > 1) updateFlags |= UPDATE_SCALE;
    if (angleValue.isActive() && angleValue.getTimeline().size() > 1) updateFlags |= UPDATE_ANGLE;
    if (rotationValue.isActive() && rotationValue.getTimeline().size() > 1) updateFlags |= UPDATE_ROTATION;
    if (velocityValue.isActive()) updateFlags |= UPDATE_VELOCITY;
    if (windValue.isActive()) updateFlags |= UPDATE_WIND;
    if (gravityValue.isActive()) updateFlags |= UPDATE_GRAVITY;
    if (tintValue.getTimeline().size() > 1) updateFlags |= UPDATE_TINT;
}

// The reference point that stepAll compares with a particle's startX and startY. It must be
// computed the same way as in activateParticle for each position type, or particles would jump
// right after birth.
engine::Vec2 ParticleEmitter::origin() const
{
    switch (positionType) {
    case EmitterPositionType::FREE:
        return convertToWorldSpace(engine::Vec2::ZERO);
    case EmitterPositionType::RELATIVE:
        return getPosition();
    case EmitterPositionType::GROUPED:
        break;
    }
    return engine::Vec2::ZERO;
}

namespace {

// Ages particle `p` by `ms` and moves it by `delta` seconds; false when its life is over. Inline in the
// frame's loop, with the rules in registers rather than read through the emitter per particle.
// `Still`: the frame's rules move nothing and read no age (no update flag, constant curves), so
// only the life and the colour change; the plain emitter's loop is made without the tests.
template <bool Still = false>
inline bool stepParticle(Particle& p, const ParticleStepRules& curves, float delta, int ms)
{
    // Life is counted in whole milliseconds, and a particle whose life is used up exactly dies in
    // this step. With life 500 and ms 16, 484 is left and the age below is 1 - 484 / 500 = 0.032.
    const int left = toInt(p.currentLife - static_cast<float>(ms));
    if (left <= 0) return false;
    p.currentLife = static_cast<float>(left);
    // Only a curve that changes over the life reads the particle's age: the division is skipped
    // when every curve is constant.
    const float percent = !curves.readsPercent ? 0.0f
                          : p.life > 0         ? 1.0f - p.currentLife / static_cast<float>(p.life)
                                               : 1.0f;
    // A still frame has no update flag: known here, every test below folds away.
    const int flags = Still ? 0 : curves.updateFlags;

    if (flags & ParticleEmitter::UPDATE_SCALE) p.currentScale = p.scale + p.scaleDiff * curves.scale.at(percent);

    if (flags & ParticleEmitter::UPDATE_VELOCITY) {
        // The distance covered in this step, not a speed: 100 units a second over 0.016 s gives
        // 1.6.
        const float v = (p.velocity + p.velocityDiff * curves.velocity.at(percent)) * delta;
        float vx, vy;
        // A changing angle needs new sine and cosine values at each step; a fixed one uses the
        // pair stored at birth by activateParticle or spawnInShape.
        if (flags & ParticleEmitter::UPDATE_ANGLE) {
            const float a = p.angle + p.angleDiff * curves.angle.at(percent);
            vx = v * std::cos(a * DEG_TO_RAD);
            vy = v * std::sin(a * DEG_TO_RAD);
            if (flags & ParticleEmitter::UPDATE_ROTATION) {
                p.currentRotation = p.rotation + p.rotationDiff * curves.rotation.at(percent);
                if (curves.aligned) p.currentRotation += a;
            }
        } else {
            vx = v * p.angleCos;
            vy = v * p.angleSin;
            if (curves.aligned || (flags & ParticleEmitter::UPDATE_ROTATION)) {
                p.currentRotation = p.rotation + p.rotationDiff * curves.rotation.at(percent);
                if (curves.aligned) p.currentRotation += p.angle;
            }
        }
        // Wind pushes along x and gravity along y. Both sit inside the velocity branch, so they
        // have no effect on an emitter whose velocity value is inactive.
        if (flags & ParticleEmitter::UPDATE_WIND) vx += (p.wind + p.windDiff * curves.wind.at(percent)) * delta;
        if (flags & ParticleEmitter::UPDATE_GRAVITY)
            vy += (p.gravity + p.gravityDiff * curves.gravity.at(percent)) * delta;
        p.x += vx;
        p.y += vy;
    } else if (flags & ParticleEmitter::UPDATE_ROTATION) {
        p.currentRotation = p.rotation + p.rotationDiff * curves.rotation.at(percent);
    }

    float c[3];
    if (flags & ParticleEmitter::UPDATE_TINT) {
        const engine::Color4F tint = curves.tint.at(percent);
        c[0] = tint.r;
        c[1] = tint.g;
        c[2] = tint.b;
    } else {
        c[0] = p.tint[0];
        c[1] = p.tint[1];
        c[2] = p.tint[2];
    }
    // Transparency has no update flag and is evaluated in every step. A still frame has constant
    // curves, so it takes the stored value directly.
    const float t =
        p.transparency + p.transparencyDiff * (Still ? curves.transparency.value : curves.transparency.at(percent));
    if (curves.premultipliedAlpha) {
        p.color[0] = c[0] * t;
        p.color[1] = c[1] * t;
        p.color[2] = c[2] * t;
        // Under premultiplied blending a zero alpha keeps the whole background, so the colour is
        // purely added to it.
        p.color[3] = curves.additive ? 0.0f : t;
    } else {
        p.color[0] = c[0];
        p.color[1] = c[1];
        p.color[2] = c[2];
        p.color[3] = t;
    }
    return true;
}

}  // namespace

// Turns frame time into whole milliseconds, runs the delay, cycle and emission timers while
// active, then steps the living particles. The stepping stands outside the active test, so
// particles born before stop() live out their lives.
void ParticleEmitter::update(float dt)
{
    // Allocates only on an emitter's first frame (a no-op check after that).
    if (!ensureStorage()) return;
    accumulator += dt * 1000.0f;
    if (!(accumulator >= 1.0f)) {
        // Also drops a NaN or negative frame time, which would never be consumed.
        if (!(accumulator >= 0.0f)) accumulator = 0.0f;
        return;
    }
    const int ms = toInt(accumulator);
    // The fraction is kept so that short frames lose no time: 16.6 ms steps 16 now and leaves 0.6
    // for the next frame.
    accumulator -= static_cast<float>(ms);
    if (!(accumulator < 1.0f)) accumulator = 0.0f;  // a frame too long for int milliseconds

    const engine::Vec2 from = origin();

    if (active) {
        bool emit = true;
        // The frame in which the delay runs out still emits nothing; emission and the cycle timer
        // begin with the following step.
        if (delayTimer < delay) {
            delayTimer += static_cast<float>(ms);
            emit = false;
        }
        if (emit && firstUpdate) {
            firstUpdate = false;
            addParticle();
        }
        if (emit) {
            if (durationTimer < duration) {
                durationTimer += static_cast<float>(ms);
            } else if (!continuous || allowCompletion) {
                emit = false;
            } else {
                // The new cycle starts within this frame, and the emission below already uses its
                // numbers.
                restart();
            }
        }
        if (emit) {
            emissionDelta = particlemath::add(emissionDelta, ms);
            // Particles per second at this point of the cycle. A rate of zero or less emits
            // nothing here, while emissionDelta goes on growing.
            const float e = static_cast<float>(emission) +
                            static_cast<float>(emissionDiff) * emissionValue.getScale(cyclePercent());
            if (e > 0.0f) {
                const float interval = 1000.0f / e;
                if (static_cast<float>(emissionDelta) >= interval) {
                    // At 50 particles a second the interval is 20 ms. With 47 ms gathered, n is 2
                    // and 7 ms stay for the next frame.
                    int n = toInt(static_cast<float>(emissionDelta) / interval);
                    // When the slots are full, n shrinks and the modulo below discards the
                    // backlog: with no free slot, 47 ms still leaves 7. Otherwise the missed
                    // births would come in a burst once slots free up.
                    n = std::min(n, maxParticleCount - activeCount);
                    const int whole = toInt(static_cast<float>(emissionDelta) - static_cast<float>(n) * interval);
                    const int divisor = toInt(interval);
                    // Above 1000 particles a second the interval is under a millisecond: no remainder is kept.
                    emissionDelta = divisor >= 1 ? whole % divisor : 0;
                    addParticles(n);
                }
            }
            // Tops the count up at once, whatever the rate, but only on frames that may emit, so
            // an ended cycle can still run empty.
            if (activeCount < minParticleCount) addParticles(minParticleCount - activeCount);
        }
    }

    liveQuadEnd = 0;
    if (activeCount > 0) {
        // Everything that is the same for every particle of the frame is read once, here.
        const ParticleStepRules rules = stepRules();
        const ParticleQuadFrame frame = quadFrame();
        // Picks the loop once per frame instead of testing per particle. The still form is valid
        // only if no update flag is set and no curve reads the age; mirrored frames use the
        // general step.
        activeCount = frame.mirror ? stepAll<true, false>(rules, frame, from, dt, ms)
                      : rules.updateFlags == 0 && !rules.readsPercent
                          ? stepAll<false, true>(rules, frame, from, dt, ms)
                          : stepAll<false, false>(rules, frame, from, dt, ms);
    }

    // The count was just refreshed, so the frame in which the last particle dies can already
    // finish the emitter. A particle outliving the cycle holds this back.
    if (activeCount == 0 && delayTimer >= delay && durationTimer >= duration) {
        done = true;
        if (autoRemoveOnFinish) {
            unscheduleUpdate();
            return;
        }
    }
    if (batchNodeType == BatchNodeType::OWN_BUFFERS) postStep();
}

template <bool Mirror, bool Still>
int ParticleEmitter::stepAll(const ParticleStepRules& rules, const ParticleQuadFrame& frame, const engine::Vec2& from,
                             float dt, int ms)
{
    const bool grouped = positionType == EmitterPositionType::GROUPED;
    Particle* const slots = particles.get();
    int* const flags = activeFlags.get();
    int count = activeCount;
    int end = 0;
    for (int i = 0; i < maxParticleCount; ++i) {
        if (!flags[i]) continue;
        Particle& p = slots[i];
        engine::V3F_C4B_T2F_Quad* quad = frame.quad(p.atlasIndex);
        if (stepParticle<Still>(p, rules, dt, ms)) {
            end = i + 1;
            if (!quad) {
                // A particle without a quad still ages and moves, so its timing is right if
                // storage turns up later.
                noteMissingQuad();
                continue;
            }
            float cx = p.x, cy = p.y;
            // Quads are placed relative to the emitter, so its movement since the birth is taken
            // out. Born at startX 100 with the emitter now at 130, a particle at x 5 is written at
            // -25, which leaves it in place on the screen while the emitter moves on. Grouped
            // particles skip this and follow the emitter.
            if (!grouped) {
                cx = p.x - (from.x - p.startX);
                cy = p.y - (from.y - p.startY);
            }
            frame.writeAs<Mirror>(*quad, p, cx, cy);
        } else {
            // The quad is flattened at death because nothing else rewrites it until the slot is
            // used again; otherwise the dead particle's last picture would remain.
            if (quad) ParticleQuadFrame::collapseQuad(*quad);
            flags[i] = 0;
            // Lowering the mark keeps its rule that no free slot lies below it; without this,
            // freed slots would be missed by later births.
            if (i < firstFreeSlot) firstFreeSlot = i;
            --count;
        }
    }
    liveQuadEnd = end;
    return count;
}

void ParticleEmitter::addParticle()
{
    if (activeCount >= maxParticleCount) return;
    for (int i = firstFreeSlot; i < maxParticleCount; ++i) {
        if (!activeFlags[i]) {
            activateParticle(i);
            activeFlags[i] = 1;
            ++activeCount;
            firstFreeSlot = i + 1;
            return;
        }
    }
}

// Fills several slots in one pass over the flags instead of searching anew for each birth.
// Requests of zero or less, or made with no slot free, do nothing.
void ParticleEmitter::addParticles(int count)
{
    count = std::min(count, maxParticleCount - activeCount);
    if (count <= 0) return;
    int added = 0;
    int i = firstFreeSlot;
    for (; i < maxParticleCount && added < count; ++i) {
        if (activeFlags[i]) continue;
        activateParticle(i);
        activeFlags[i] = 1;
        ++added;
    }
    // Every slot below `i` is in use now: the next search starts there.
    firstFreeSlot = i;
    activeCount += added;
}

// Fills slot i for a new birth; the caller sets the flag and the count. It relies on the cycle
// numbers and updateFlags from restart(). Life, spawn size and life offset follow the age of the
// cycle, while the particle's own curves start at 0.
void ParticleEmitter::activateParticle(int i)
{
    Particle& p = particles[i];
    const float percent = cyclePercent();

    // With life 500, lifeDiff 300 and a scale of 0.5 the particle lives 650 ms.
    p.life = particlemath::add(life, toInt(static_cast<float>(lifeDiff) * lifeValue.getScale(percent)));
    p.currentLife = static_cast<float>(p.life);

    // When the value is inactive the slot keeps its previous velocity, which is not read because
    // UPDATE_VELOCITY is not set either. Wind and gravity below work the same way.
    if (velocityValue.isActive()) {
        p.velocity = velocityValue.newLowValue();
        p.velocityDiff = velocityValue.newHighValue();
        if (!velocityValue.isRelative()) p.velocityDiff -= p.velocity;
    }

    p.angle = angleValue.newLowValue();
    p.angleDiff = angleValue.newHighValue();
    if (!angleValue.isRelative()) p.angleDiff -= p.angle;
    float a = 0.0f;
    // Without an angle curve the direction is fixed, so it is folded into one angle and its sine
    // and cosine are stored for the steps. With a curve, `a` stays 0 and stepParticle works the
    // direction out.
    if (!(updateFlags & UPDATE_ANGLE)) {
        a = p.angle + p.angleDiff * angleValue.getScale(0.0f);
        p.angle = a;
        p.angleCos = std::cos(a * DEG_TO_RAD);
        p.angleSin = std::sin(a * DEG_TO_RAD);
    }

    // Without an image the particle has no size to scale from.
    const float w = rectInPixels.size.width;
    if (w != 0.0f) {
        // The scale value is a width in pixels, so it is divided by the image width: 64 on an
        // image 32 wide gives a scale of 2.
        p.scale = scaleValue.newLowValue() / w;
        p.scaleDiff = scaleValue.newHighValue() / w;
    } else {
        p.scale = 0.0f;
        p.scaleDiff = 0.0f;
    }
    if (!scaleValue.isRelative()) p.scaleDiff -= p.scale;
    p.currentScale = p.scale + p.scaleDiff * scaleValue.getScale(0.0f);

    if (rotationValue.isActive()) {
        p.rotation = rotationValue.newLowValue();
        p.rotationDiff = rotationValue.newHighValue();
        if (!rotationValue.isRelative()) p.rotationDiff -= p.rotation;
        p.currentRotation = p.rotation + p.rotationDiff * rotationValue.getScale(0.0f);
        if (aligned) p.currentRotation += a;
    }

    if (windValue.isActive()) {
        p.wind = windValue.newLowValue();
        p.windDiff = windValue.newHighValue();
        if (!windValue.isRelative()) p.windDiff -= p.wind;
    }
    if (gravityValue.isActive()) {
        p.gravity = gravityValue.newLowValue();
        p.gravityDiff = gravityValue.newHighValue();
        if (!gravityValue.isRelative()) p.gravityDiff -= p.gravity;
    }

    // The first colour of the gradient serves for the whole life unless UPDATE_TINT is set.
    const engine::Color4F tint = tintValue.getColor(0.0f);
    p.tint[0] = tint.r;
    p.tint[1] = tint.g;
    p.tint[2] = tint.b;
    p.tint[3] = tint.a;

    p.transparency = transparencyValue.newLowValue();
    // Unlike the other values, the high transparency is taken as absolute without asking
    // isRelative.
    p.transparencyDiff = transparencyValue.newHighValue() - p.transparency;

    float px = x;
    float py = y;
    if (xOffsetValue.isActive()) px += xOffsetValue.newLowValue();
    if (yOffsetValue.isActive()) py += yOffsetValue.newLowValue();
    // Must follow the angle setup above, because a birth on an ellipse edge replaces the stored
    // direction.
    spawnInShape(p, percent, px, py);
    p.x = px;
    p.y = py;

    // Records where the emitter stood at birth, for the correction in stepAll. Grouped particles
    // need no such point.
    if (positionType == EmitterPositionType::FREE) {
        const engine::Vec2 world = convertToWorldSpace(engine::Vec2::ZERO);
        p.startX = world.x;
        p.startY = world.y;
    } else if (positionType == EmitterPositionType::RELATIVE) {
        p.startX = getPositionX();
        p.startY = getPositionY();
    }

    int offset =
        toInt(static_cast<float>(lifeOffset) + static_cast<float>(lifeOffsetDiff) * lifeOffsetValue.getScale(percent));
    if (offset > 0) {
        // A particle always keeps at least 1 ms: with life 1000, an offset of 1500 is cut to 999.
        // The step below therefore cannot end the life, and its result can be ignored.
        if (static_cast<float>(offset) >= p.currentLife) offset = toInt(p.currentLife - 1.0f);
        // A particle of no life has nothing to skip (and a negative skip would lengthen it).
        if (offset > 0) stepParticle(p, stepRules(), static_cast<float>(offset) / 1000.0f, offset);
    }
}

// Shifts px and py, which come in as the spawn point plus offsets, to a random place in the shape.
// A point leaves them alone.
void ParticleEmitter::spawnInShape(Particle& p, float percent, float& px, float& py)
{
    const float W = spawnWidth + spawnWidthDiff * spawnWidthValue.getScale(percent);
    const float H = spawnHeight + spawnHeightDiff * spawnHeightValue.getScale(percent);
    switch (spawnShapeValue.getShape()) {
    case SpawnShape::point:
        break;
    case SpawnShape::square:
        // The rectangle is centred on the spawn point: W 100 shifts x by -50 to 50.
        px += engine::random01() * W - W / 2.0f;
        py += engine::random01() * H - H / 2.0f;
        break;
    case SpawnShape::line:
        if (W != 0.0f) {
            // The line starts at the spawn point and is not centred on it. With W 100, H 50 and d
            // 40 the shift is (40, 20).
            const float d = W * engine::random01();
            px += d;
            py += d * (H / W);
        } else {
            // A vertical line has no slope to divide by, so the height is drawn directly.
            py += H * engine::random01();
        }
        break;
    case SpawnShape::ellipse: {
        const float rx = W / 2.0f;
        const float ry = H / 2.0f;
        // An ellipse with no width or height would divide by zero below, so the particle stays at
        // the spawn point.
        if (rx == 0.0f || ry == 0.0f) break;
        const float s = rx / ry;
        if (spawnShapeValue.isEdges()) {
            float spawnAngle;
            switch (spawnShapeValue.getSide()) {
            case SpawnEllipseSide::top:
                spawnAngle = -(engine::random01() * 179.0f);
                break;
            case SpawnEllipseSide::bottom:
                spawnAngle = engine::random01() * 179.0f;
                break;
            default:
                spawnAngle = engine::random01() * 360.0f;
                break;
            }
            const float c = std::cos(spawnAngle * DEG_TO_RAD);
            const float sn = std::sin(spawnAngle * DEG_TO_RAD);
            px += c * rx;
            // rx / s equals ry, so the point lies on the outline of the ellipse.
            py += sn * rx / s;
            // Sends the particle off along the angle it was placed at, in place of its drawn
            // angle. An angle curve takes precedence, since the steps would overwrite the
            // direction anyway.
            if (!(updateFlags & UPDATE_ANGLE)) {
                p.angle = spawnAngle;
                p.angleCos = c;
                p.angleSin = sn;
            }
        } else {
            const float r2 = rx * rx;
            for (int tries = 0; tries < ELLIPSE_TRIES; ++tries) {
                const float ex = engine::random01() * W - rx;
                const float ey = engine::random01() * H - ry;
                if (ex * ex + ey * ey <= r2) {
                    px += ex;
                    py += ey / s;
                    break;
                }
            }
        }
        break;
    }
    }
}

// Gathers what stepParticle needs so that a frame reads the emitter's values once. It is also
// called for a single birth with a life offset.
ParticleStepRules ParticleEmitter::stepRules() const
{
    ParticleStepRules r;
    r.scale = scaleValue.curve();
    r.velocity = velocityValue.curve();
    r.angle = angleValue.curve();
    r.rotation = rotationValue.curve();
    r.wind = windValue.curve();
    r.gravity = gravityValue.curve();
    r.transparency = transparencyValue.curve();
    r.tint = tintValue.gradient();
    r.updateFlags = updateFlags;
    r.aligned = aligned;
    r.premultipliedAlpha = premultipliedAlpha;
    r.additive = additive;
    const ParticleCurve* each[] = {&r.scale, &r.velocity, &r.angle, &r.rotation, &r.wind, &r.gravity, &r.transparency};
    // One changing curve or a changing tint is enough to make every particle's age be computed.
    // Curves of inactive values count too, which may cost a division but does not alter the
    // result.
    r.readsPercent = (updateFlags & UPDATE_TINT) != 0;
    for (const ParticleCurve* c : each) r.readsPercent = r.readsPercent || !c->constant;
    return r;
}

void ParticleEmitter::setPosition(const engine::Vec2& position)
{
    if (attached) {
        // The shift is measured from the old spawn point, so it must be computed before x and y
        // are replaced.
        const float dx = position.x - x;
        const float dy = position.y - y;
        for (int i = 0; activeFlags && i < maxParticleCount; ++i) {
            if (!activeFlags[i]) continue;
            particles[i].x += dx;
            particles[i].y += dy;
        }
    }
    x = position.x;
    y = position.y;
}

// Copies the settings field by field, so a new option has to be added here as well. Timers and
// cycle numbers keep their defaults until start() draws them.
ParticleEmitter* ParticleEmitter::copy(BatchNodeType mode)
{
    ParticleEmitter* e = new (std::nothrow) ParticleEmitter(name, mode, emitterIndex);
    if (!e) return nullptr;
    e->Node::init();
    e->initialize();
    e->delayValue = delayValue;
    e->lifeOffsetValue = lifeOffsetValue;
    e->durationValue = durationValue;
    e->lifeValue = lifeValue;
    e->emissionValue = emissionValue;
    e->scaleValue = scaleValue;
    e->rotationValue = rotationValue;
    e->velocityValue = velocityValue;
    e->angleValue = angleValue;
    e->windValue = windValue;
    e->gravityValue = gravityValue;
    e->transparencyValue = transparencyValue;
    e->tintValue = tintValue;
    e->xOffsetValue = xOffsetValue;
    e->yOffsetValue = yOffsetValue;
    e->spawnWidthValue = spawnWidthValue;
    e->spawnHeightValue = spawnHeightValue;
    e->spawnShapeValue = spawnShapeValue;
    e->setMinParticleCount(minParticleCount);
    // Only sets the size; the slots themselves come from ensureStorage below.
    e->setMaxParticleCount(maxParticleCount);
    e->attached = attached;
    e->continuous = continuous;
    e->aligned = aligned;
    e->behind = behind;
    e->additive = additive;
    e->premultipliedAlpha = premultipliedAlpha;
    e->imageName = imageName;
    e->initAtlasIndex();
    e->positionType = positionType;
    // A copy is made to play: its slots and own buffers come now, not on its first frame.
    if (!e->prepareForMode() || !e->ensureStorage()) {
        delete e;
        return nullptr;
    }
    // In the shared-atlas mode the copy needs just its rectangle and orientation in the sheet; the
    // other modes take the texture itself.
    if (mode == BatchNodeType::SHARED_ATLAS) {
        e->rectInPixels = rectInPixels;
        e->rotated = rotated;
    } else {
        e->setTexture(texture);
    }
    e->autorelease();
    return e;
}
