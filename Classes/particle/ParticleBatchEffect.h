// A node that draws N copies of one particle effect with one draw call per emitter: it owns one quad
// atlas per emitter of the effect, shared by all copies; copy k's emitter e writes quads k * max to
// k * max + max - 1 of atlas e.
#pragma once

#include "engine/nodes/Node.h"
#include "engine/render/BlendFunc.h"
#include "engine/render/RenderCommand.h"

#include <vector>

namespace engine {
class TextureAtlas;
}
class ParticleEffect;

class ParticleBatchEffect : public engine::Node {
public:
    // n copies of `effect` (n >= 1). Autoreleased; null when n < 1 or an atlas cannot be made (one atlas
    // holds at most 16,383 quads, so max * n must stay below that for every emitter).
    static ParticleBatchEffect* create(ParticleEffect* effect, int n);
    // The effect read from `path` in batch mode, and n - 1 copies of it; null as above or when the
    // file cannot be read.
    static ParticleBatchEffect* create(const char* path, int n);
    ~ParticleBatchEffect() override;

    bool initWithEffect(ParticleEffect* effect, int n);
    bool initWithFile(const char* path, int n);

    // One more copy of the first effect; null without one or when the atlases cannot grow.
    ParticleEffect* addEffect();
    // Removes a copy; false when it is the last one or not in this batch.
    bool removeEffect(ParticleEffect* effect);
    // A copy was shown or hidden: its quads are laid out again or collapsed; the node is hidden while
    // no copy is visible.
    void updateEffectVisible(ParticleEffect* effect);
    // Starts every copy.
    void start();

    int getEffectCount() const { return effectCount; }
    ParticleEffect* getEffectByIndex(int i) const;
    int getIndexByEffect(const ParticleEffect* effect) const;
    // Atlas of emitter index i (null when that emitter has no texture or i is out of range).
    engine::TextureAtlas* getTextureAtlasByIndex(int i) const;
    // Sets atlas emitterIndex's quad count to cover every copy's range of `quadsPerEffect` quads.
    void updateTotalQuads(int emitterIndex, int quadsPerEffect);

    void visit(engine::Renderer* renderer, const engine::AffineTransform& parentTransform, bool parentDirty) override;
    // Queues one command that draws every atlas in emitter order.
    void draw(engine::Renderer* renderer, const engine::AffineTransform& transform) override;

protected:
    ParticleBatchEffect();

private:
    bool setupAtlases(ParticleEffect* first, int n);
    void join(ParticleEffect* effect);
    void removeQuadsOf(ParticleEffect* effect);
    void onDraw();

    std::vector<engine::TextureAtlas*> atlases;  // by emitter index; owned
    std::vector<engine::BlendFunc> blendFuncs;
    std::vector<ParticleEffect*> effects;  // retained, in creation order
    engine::CustomCommand drawCommand;
    engine::AffineTransform drawTransform;
    int effectCount = 0;
};
