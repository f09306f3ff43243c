// One emitter of a particle effect: spawns particles over timed cycles, moves, scales, rotates and
// colours them on the CPU, and writes one quad per living particle. In its own-buffer mode it draws its
// quads with one indexed draw call; in the shared-atlas and batch modes its effect draws them.
#pragma once

#include "engine/base/Geometry.h"
#include "engine/nodes/Node.h"
#include "engine/render/BlendFunc.h"
#include "engine/render/GLHeaders.h"
#include "engine/render/RenderCommand.h"
#include "engine/render/VertexTypes.h"
#include "particle/GradientColorValue.h"
#include "particle/Particle.h"
#include "particle/ParticleCurve.h"
#include "particle/ParticleQuadFrame.h"
#include "particle/ParticleTypes.h"
#include "particle/RangedNumericValue.h"
#include "particle/ScaledNumericValue.h"
#include "particle/SpawnShapeValue.h"

#include <memory>
#include <string>

namespace engine {
class Texture2D;
}
class ParticleBufferReader;
class ParticleEffect;

class ParticleEmitter : public engine::Node {
public:
    // Most quads one buffer or atlas may hold: four vertices each must stay within 16-bit indices.
    static constexpr int MAX_QUADS = 16383;

    // Reads one emitter section (after its name line) from `reader` and prepares it for `mode`.
    // Autoreleased; null when it cannot be made. Its particle and quad arrays come when it first plays.
    static ParticleEmitter* create(const std::string& name, ParticleBufferReader* reader, BatchNodeType mode,
                                   int emitterIndex);
    ~ParticleEmitter() override;

    // --- Life cycle and simulation ---------------------------------------------------------------
    // Marks the values that have no `active` line always active; position type free.
    void initialize();
    void setMinParticleCount(int n);
    // n slots (clamped to 0..MAX_QUADS), no living particle. The zeroed particle, flag and own quad
    // arrays of that size are made when the emitter first plays (ensureStorage).
    void setMaxParticleCount(int n);
    // Starts emitting from a new cycle.
    void start();
    // Advances by `dt` seconds, consumed in whole milliseconds; writes the quads of living particles.
    void update(float dt) override;
    // Ends emission; living particles go on until their life ends.
    void stop();
    // Ends emission and drops every particle.
    void reset();
    // A continuous emitter ends after its living particles.
    void setAllowCompletion();
    bool isComplete() const;
    float getPercentComplete() const;
    bool IsDone() const { return done; }
    virtual bool isActive() const { return active; }
    virtual void updateWithNoTime() { update(0.0f); }
    // An independent emitter with the same values, options and image for `mode`; no running state.
    // Autoreleased; null when its buffers cannot be allocated.
    ParticleEmitter* copy(BatchNodeType mode);

    // The spawn point. When attached, living particles move with it. The node itself does not move.
    void setPosition(const engine::Vec2& position) override;
    using engine::Node::setPosition;
    float getX() const { return x; }
    float getY() const { return y; }

    // --- Rendering ---------------------------------------------------------------------------------
    // Own-buffer mode: allocates the quad and index arrays (false, with a log line, when it cannot).
    bool allocMemory();
    void initIndices();
    // Particle slot i writes quad i.
    void initAtlasIndex();
    // (Re)creates the GL buffers from the arrays. Needs a current GL context; the draw does it when the
    // buffers are missing or were lost.
    void setupVBO();
    // Uploads the quads up to the last living particle's after an update (own-buffer mode, buffers
    // present); every quad past it is collapsed, so drawing only those is the same picture.
    virtual void postStep();
    // Queues one custom command that draws the uploaded quads (own-buffer mode with a texture).
    void draw(engine::Renderer* renderer, const engine::AffineTransform& transform) override;
    // The GL context was recreated: the buffers are rebuilt before the next draw.
    void listenBackToForeground();

    virtual void setTexture(engine::Texture2D* texture);
    virtual engine::Texture2D* getTexture() const { return texture; }
    virtual void setBlendFunc(const engine::BlendFunc& f);
    virtual const engine::BlendFunc& getBlendFunc() const { return blendFunc; }
    virtual void updateBlendFunc();
    void setBlendAdditive(bool additive);
    bool isBlendAdditive() const;
    // The blend function an atlas takes from this emitter's options: premultiplied alpha, additive,
    // or plain alpha blending.
    engine::BlendFunc optionsBlendFunc() const;
    void setOpacityModifyRGB(bool v) { opacityModifyRGB = v; }
    virtual bool getOpacityModifyRGB() const { return opacityModifyRGB; }

    // Lays out the texture coordinates of every quad of this emitter from `rectInPixels`.
    void initTexCoordsWithRect();
    // Writes the quad of `particle` around `centre`.
    void updateQuadWithParticle(const Particle& particle, const engine::Vec2& centre);
    // Rewrites the colour of one particle's quad, or of every living particle's quad.
    void updateColor(const Particle& particle);
    void updateColor();
    void updateDisplayedOpacity(uint8_t parentOpacity) override;
    // Collapses quad i (all corners at 0, 0), or every quad of the emitter.
    void disableParticle(int i);
    void disableAllParticles();
    // Image rectangle (pixels) and orientation in a sprite sheet, for the shared-atlas mode.
    void setSpriteFrameRect(const engine::Rect& rectInPixels, bool rotated);

    // --- Mode and owner -----------------------------------------------------------------------------
    virtual ParticleEffect* getEffect() const { return effect; }
    // Attaches to (non-null) or detaches from the effect that holds this emitter's quads.
    virtual void setEffect(ParticleEffect* effect);
    BatchNodeType getBatchNodeType() const { return batchNodeType; }
    void setBatchNodeType(BatchNodeType mode) { batchNodeType = mode; }
    virtual EmitterPositionType getPositionType() const { return positionType; }
    virtual void setPositionType(EmitterPositionType type) { positionType = type; }

    // --- Accessors ----------------------------------------------------------------------------------
    int getActiveCount() const { return activeCount; }
    const std::string& getEmitterName() const { return name; }
    const std::string& getImageName() const { return imageName; }
    int getEmitterIndex() const { return emitterIndex; }
    void setEmitterIndex(int i) { emitterIndex = i; }
    int getMinParticleCount() const { return minParticleCount; }
    int getMaxParticleCount() const { return maxParticleCount; }
    bool isAttached() const { return attached; }
    void setAttached(bool v) { attached = v; }
    bool isContinuous() const { return continuous; }
    void setContinuous(bool v) { continuous = v; }
    bool isAligned() const { return aligned; }
    bool isAdditive() const { return additive; }
    bool isBehind() const { return behind; }
    bool isPremultipliedAlpha() const { return premultipliedAlpha; }
    void setAutoRemoveOnFinish(bool v) { autoRemoveOnFinish = v; }
    const engine::Rect& getRectInPixels() const { return rectInPixels; }
    bool isRotated() const { return rotated; }
    // The particle slots and their in-use flags (maxParticleCount entries each); null before the first play.
    const Particle* getParticles() const { return particles.get(); }
    bool isSlotActive(int i) const { return activeFlags && i >= 0 && i < maxParticleCount && activeFlags[i] != 0; }
    // The own quad array (own-buffer mode), maxParticleCount quads; null before the first play.
    const engine::V3F_C4B_T2F_Quad* getQuads() const { return quads.get(); }
    int getUpdateFlags() const { return updateFlags; }

    float getduration() const { return duration; }
    void setduration(float v) { duration = v; }
    int getlife() const { return life; }
    void setlife(int v) { life = v; }
    int getlifeDiff() const { return lifeDiff; }
    void setlifeDiff(int v) { lifeDiff = v; }
    int getlifeOffset() const { return lifeOffset; }
    void setlifeOffset(int v) { lifeOffset = v; }
    int getlifeOffsetDiff() const { return lifeOffsetDiff; }
    void setlifeOffsetDiff(int v) { lifeOffsetDiff = v; }
    float getdurationTimer() const { return durationTimer; }
    void setdurationTimer(float v) { durationTimer = v; }
    unsigned getAtlasIndex() const { return atlasIndex; }
    void setAtlasIndex(unsigned v) { atlasIndex = v; }
    int getemission() const { return emission; }
    void setemission(int v) { emission = v; }
    int getemissionDiff() const { return emissionDiff; }
    void setemissionDiff(int v) { emissionDiff = v; }
    int getemissionDelta() const { return emissionDelta; }
    void setemissionDelta(int v) { emissionDelta = v; }
    float getdelay() const { return delay; }
    void setdelay(float v) { delay = v; }
    float getdelayTimer() const { return delayTimer; }
    void setdelayTimer(float v) { delayTimer = v; }
    float getspawnWidth() const { return spawnWidth; }
    void setspawnWidth(float v) { spawnWidth = v; }
    float getspawnWidthDiff() const { return spawnWidthDiff; }
    void setspawnWidthDiff(float v) { spawnWidthDiff = v; }
    float getspawnHeight() const { return spawnHeight; }
    void setspawnHeight(float v) { spawnHeight = v; }
    float getspawnHeightDiff() const { return spawnHeightDiff; }
    void setspawnHeightDiff(float v) { spawnHeightDiff = v; }

    RangedNumericValue getDurationV() const { return durationValue; }
    RangedNumericValue getDelayV() const { return delayValue; }
    SpawnShapeValue getSpawnShapeV() const { return spawnShapeValue; }
    ScaledNumericValue getLifeV() const { return lifeValue; }
    ScaledNumericValue getScaleV() const { return scaleValue; }
    ScaledNumericValue getRotationV() const { return rotationValue; }
    ScaledNumericValue getVelocityV() const { return velocityValue; }
    ScaledNumericValue getWindV() const { return windValue; }
    ScaledNumericValue getGravityV() const { return gravityValue; }
    ScaledNumericValue getAngleV() const { return angleValue; }
    ScaledNumericValue getEmissionV() const { return emissionValue; }
    ScaledNumericValue getTransparencyV() const { return transparencyValue; }
    ScaledNumericValue getLifeOffsetV() const { return lifeOffsetValue; }
    ScaledNumericValue getXOffsetValue() const { return xOffsetValue; }
    ScaledNumericValue getYOffsetValue() const { return yOffsetValue; }
    ScaledNumericValue getSpawnWidthV() const { return spawnWidthValue; }
    ScaledNumericValue getSpawnHeightV() const { return spawnHeightValue; }
    GradientColorValue getTintV() const { return tintValue; }

    enum UpdateFlag {
        UPDATE_SCALE = 1,
        UPDATE_ANGLE = 2,
        UPDATE_ROTATION = 4,
        UPDATE_VELOCITY = 8,
        UPDATE_WIND = 16,
        UPDATE_GRAVITY = 32,
        UPDATE_TINT = 64,
    };

protected:
    ParticleEmitter(const std::string& name, BatchNodeType mode, int emitterIndex);

private:
    bool initWithRead(ParticleBufferReader* reader);
    // Own buffers (mode 0) or blend function (mode 2); false when the buffers cannot be allocated.
    bool prepareForMode();
    void loadImage(const std::string& pathLine, const std::string& dir);
    void releaseOwnBuffers();
    // Makes the particle slots and, in own-buffer mode, the quad and index arrays when they are missing
    // (at start, first frame or first quad); false, with a log line, when they cannot be allocated.
    bool ensureStorage();

    void restart();
    engine::Vec2 origin() const;
    void addParticle();
    void addParticles(int count);
    void activateParticle(int i);
    // This frame's curves and rules for the living particles (see ParticleStepRules).
    ParticleStepRules stepRules() const;
    // Steps every living particle and writes its quad; the living count. The forms: a batch copy's
    // mirrored placing, and a frame whose rules move nothing (ParticleStepRules).
    template <bool Mirror, bool Still>
    int stepAll(const ParticleStepRules& rules, const ParticleQuadFrame& frame, const engine::Vec2& from, float dt,
                int ms);
    void spawnInShape(Particle& p, float percent, float& px, float& py);
    float cyclePercent() const;
    // Quad `index` of this emitter's range (own array, shared atlas or batch atlas), or null when it
    // has no storage now.
    engine::V3F_C4B_T2F_Quad* quadAt(int index);
    // Where and how this frame's quads are written.
    ParticleQuadFrame quadFrame();
    void noteMissingQuad();
    void onDraw(const engine::AffineTransform& transform);

    // Per-cycle numbers.
    float duration = 1.0f;
    int life = 0, lifeDiff = 0, lifeOffset = 0, lifeOffsetDiff = 0;
    float durationTimer = 0.0f;
    unsigned atlasIndex = 0;
    int emission = 0, emissionDiff = 0, emissionDelta = 0;
    float delay = 0.0f, delayTimer = 0.0f;
    float spawnWidth = 0.0f, spawnWidthDiff = 0.0f, spawnHeight = 0.0f, spawnHeightDiff = 0.0f;

    ParticleEffect* effect = nullptr;  // not owned; it is the parent that holds the quads
    EmitterPositionType positionType = EmitterPositionType::FREE;
    bool opacityModifyRGB = false;
    std::string name;
    std::string imageName;
    int emitterIndex = 0;
    std::unique_ptr<Particle[]> particles;
    int minParticleCount = 0;
    int maxParticleCount = 0;
    engine::Rect rectInPixels;
    bool rotated = false;
    bool autoRemoveOnFinish = false;
    bool active = true;
    float x = 0.0f, y = 0.0f;
    int activeCount = 0;
    // One past the highest slot with a living particle after the last step, and the quads the own
    // buffer holds and draws (own-buffer mode).
    int liveQuadEnd = 0;
    int uploadedQuads = 0;
    std::unique_ptr<int[]> activeFlags;
    // Every slot below it is in use, so a birth looks for a free slot from here.
    int firstFreeSlot = 0;
    bool firstUpdate = false;
    int updateFlags = 0;
    bool allowCompletion = false;
    float accumulator = 0.0f;

    RangedNumericValue delayValue;
    ScaledNumericValue lifeOffsetValue;
    RangedNumericValue durationValue;
    ScaledNumericValue lifeValue, emissionValue, scaleValue, rotationValue, velocityValue, angleValue, windValue,
        gravityValue, transparencyValue;
    GradientColorValue tintValue;
    ScaledNumericValue xOffsetValue, yOffsetValue, spawnWidthValue, spawnHeightValue;
    SpawnShapeValue spawnShapeValue;

    bool attached = false, continuous = false, aligned = false, behind = false, additive = true;
    bool premultipliedAlpha = false;
    bool done = false;

    BatchNodeType batchNodeType = BatchNodeType::OWN_BUFFERS;
    std::unique_ptr<engine::V3F_C4B_T2F_Quad[]> quads;
    std::unique_ptr<uint16_t[]> indices;
    engine::CustomCommand drawCommand;
    engine::AffineTransform drawTransform;  // of the draw that queued the command
    bool missingAtlasLogged = false;
    GLuint buffersVBO[2] = {0, 0};
    bool buffersLost = true;  // the GL buffers must be (re)built before the next draw
    engine::BlendFunc blendFunc = engine::BlendFunc::ALPHA_PREMULTIPLIED;
    engine::Texture2D* texture = nullptr;
};
