// The particle-effect node: the emitters read from one effect file as its children, driven by one
// per-frame update, complete once every emitter is done. Prototypes come from the particle cache and are
// never shown; every shown effect is a copy().
#pragma once

#include "engine/nodes/Node.h"
#include "engine/render/BlendFunc.h"
#include "engine/render/RenderCommand.h"
#include "engine/render/VertexTypes.h"
#include "particle/ParticleTypes.h"

#include <string>

namespace engine {
class Renderer;
class Texture2D;
class TextureAtlas;
}  // namespace engine
class ParticleBatchEffect;
class ParticleBufferReader;
class ParticleEmitter;

class ParticleEffect : public engine::Node {
public:
    // Reads the effect file at `path` (through the search paths). With a sprite-sheet property list
    // the emitters draw sprite frames of that sheet from one shared atlas of `atlasImage`. Autoreleased;
    // null when the file cannot be read.
    static ParticleEffect* create(const char* path, const char* plist = nullptr, const char* atlasImage = nullptr);
    // Reads an effect file's content already in memory (own buffers); `path` names it in log lines and
    // gives the folder of its images. Autoreleased; never null but when memory runs out.
    static ParticleEffect* createWithText(const std::string& text, const char* path);
    // Reads the file for a member of `batch` (batch mode); null when the file cannot be read.
    static ParticleEffect* createWithBatch(const char* path, ParticleBatchEffect* batch);
    ~ParticleEffect() override;

    // Reads the file's emitter sections; false when the file cannot be read.
    bool initWithFile(const char* path, const char* plist, const char* atlasImage, bool batch);
    bool initWithBatch(const char* path, ParticleBatchEffect* batch);

    // An independent effect with the same emitters (values, options, images) and no running state.
    // Autoreleased. Delay time, flips and visibility are not copied.
    ParticleEffect* copy();
    ParticleEffect* copy(BatchNodeType mode);

    // Starts every emitter, after `delayTime` seconds when that is set.
    void start();
    void startAllEmitter();
    // Runs every emitter; complete once all are done (emitters that are done are removed when
    // autoRemoveOnFinish is set).
    void update(float dt) override;
    // Stops every emitter and the update, and cancels a start still waiting for its delay.
    void stop();
    void reset();
    bool isComplete() const { return complete; }
    // The done flag of the first emitter named `name`; true when there is none.
    bool isComplete(const std::string& name) const;

    virtual EmitterPositionType getPositionType() const { return positionType; }
    virtual void setPositionType(EmitterPositionType type);
    void setAutoRemoveOnFinish(bool value);
    bool isAutoRemoveOnFinish() const { return autoRemoveOnFinish; }
    void disableAllParticles();
    void setDelayTime(float seconds) { delayTime = seconds; }
    float getDelayTime() const { return delayTime; }
    void setFlipX(bool v) { flipX = v; }
    bool IsFlipX() const { return flipX; }
    void setFlipY(bool v) { flipY = v; }
    bool IsFlipY() const { return flipY; }
    BatchNodeType getBatchNodeType() const { return batchNodeType; }
    bool isEffectVisible() const { return effectVisible; }

    // The shared atlas's texture (shared-atlas mode), else null.
    virtual engine::Texture2D* getTexture() const;
    virtual void setTexture(engine::Texture2D* texture);
    virtual void setBlendFunc(const engine::BlendFunc& f);
    virtual const engine::BlendFunc& getBlendFunc() const { return blendFunc; }
    virtual void updateBlendFunc();

    // Children must be emitters; anything else is refused with a log line.
    void addChild(engine::Node* child) override;
    void addChild(engine::Node* child, int localZOrder) override;
    void addChild(engine::Node* child, int localZOrder, int tag) override;
    void addChild(engine::Node* child, int localZOrder, const std::string& name) override;
    void removeChild(engine::Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    void reorderChild(engine::Node* child, int localZOrder) override;
    void visit(engine::Renderer* renderer, const engine::AffineTransform& parentTransform, bool parentDirty) override;
    // Shared-atlas mode: queues one command that draws the whole atlas.
    void draw(engine::Renderer* renderer, const engine::AffineTransform& transform) override;

    // --- Shared-atlas mode ------------------------------------------------------------------------
    engine::TextureAtlas* getTextureAtlas() const { return atlas; }
    // Places `emitter`'s range at quad `position`, growing the atlas as needed.
    void insertChild(ParticleEmitter* emitter, int position);
    void updateAllAtlasIndexes();
    bool increaseAtlasCapacityTo(int quads);

    // --- Batch mode ---------------------------------------------------------------------------------
    // Joins `batch` (batch mode, not owned); null leaves it.
    void setBatchEffect(ParticleBatchEffect* batch);
    ParticleBatchEffect* getBatchEffect() const { return batchEffect; }
    // Lays every emitter's range out at this copy's place in the batch and its texture coordinates.
    void BatchInitTexCoords();
    engine::TextureAtlas* getBatchTextureAtlas(int index) const;
    void setEffectVisible(bool visible);

    // --- For the emitters of the atlas modes ------------------------------------------------------
    // The first quad of the atlas `emitter` writes into and the atlas's capacity; null without one.
    engine::V3F_C4B_T2F_Quad* getEmitterQuads(const ParticleEmitter* emitter, int* capacity);
    // Collapses quad `index` of the shared atlas (shared-atlas mode) or of batch atlas `emitterIndex`.
    void disableParticle(int index, int emitterIndex);

protected:
    ParticleEffect();
    bool init() override;

private:
    void addEmitter(engine::Node* child, int localZOrder, int tag, const std::string* name);
    bool readFile(const char* path, const char* plist, const char* atlasImage, BatchNodeType mode);
    void readEmitters(ParticleBufferReader* reader, const char* path, const char* plist, const char* atlasImage,
                      BatchNodeType mode);
    void setupAtlas(const char* atlasImage, int totalQuads);
    void onDraw();

    EmitterPositionType positionType = EmitterPositionType::FREE;
    bool autoRemoveOnFinish = false;
    engine::BlendFunc blendFunc = engine::BlendFunc::ALPHA_PREMULTIPLIED;
    BatchNodeType batchNodeType = BatchNodeType::OWN_BUFFERS;
    bool complete = true;
    ParticleBatchEffect* batchEffect = nullptr;  // not owned
    float delayTime = 0.0f;
    bool flipX = false;
    bool flipY = false;
    bool effectVisible = true;
    engine::TextureAtlas* atlas = nullptr;  // owned; shared-atlas mode only
    engine::CustomCommand drawCommand;
    engine::AffineTransform drawTransform;
};
