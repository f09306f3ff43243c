// Batches of effect copies: shared per-emitter atlases, joining and leaving copies, one draw command.
#include "particle/ParticleBatchEffect.h"

#include "engine/Log.h"
#include "engine/render/GLStateCache.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureAtlas.h"
#include "particle/ParticleEffect.h"
#include "particle/ParticleEmitter.h"
#include "particle/ParticleProgram.h"

#include <algorithm>
#include <new>

// Draws copies of one effect from quad atlases they share, one atlas per emitter index. Setup
// creates the atlases first, then joins the copies, and lays them out once all are in `effects`,
// because a copy's position in that list decides its quad range. Adding a copy extends the list at
// its end, while removing one shifts the later copies and needs a new layout. For drawing, visit()
// reaches draw(), which queues the command bound here, and onDraw() then issues the atlases.
ParticleBatchEffect::ParticleBatchEffect()
{
    drawCommand.func = [this]() { onDraw(); };
}

ParticleBatchEffect::~ParticleBatchEffect()
{
    for (engine::TextureAtlas* a : atlases)
        if (a) a->release();
    // A copy retained elsewhere can outlive the batch, so its back pointer is cleared before the
    // batch's reference is dropped.
    for (ParticleEffect* e : effects) {
        e->setBatchEffect(nullptr);
        e->release();
    }
    effects.clear();
}

ParticleBatchEffect* ParticleBatchEffect::create(ParticleEffect* effect, int n)
{
    ParticleBatchEffect* batch = new (std::nothrow) ParticleBatchEffect();
    if (batch && batch->Node::init() && batch->initWithEffect(effect, n)) {
        batch->autorelease();
        return batch;
    }
    delete batch;
    return nullptr;
}

ParticleBatchEffect* ParticleBatchEffect::create(const char* path, int n)
{
    ParticleBatchEffect* batch = new (std::nothrow) ParticleBatchEffect();
    if (batch && batch->Node::init() && batch->initWithFile(path, n)) {
        batch->autorelease();
        return batch;
    }
    // Atlases made before a failed setup are released by the destructor.
    delete batch;
    return nullptr;
}

bool ParticleBatchEffect::initWithEffect(ParticleEffect* effect, int n)
{
    if (n < 1 || !effect) return false;
    if (!setupAtlases(effect, n)) return false;
    effectCount = n;
    for (int i = 0; i < n; ++i)
        if (ParticleEffect* copy = effect->copy(BatchNodeType::BATCH)) join(copy);
    // Layout waits for the full list, so every copy is placed with the final number of copies
    // known.
    for (ParticleEffect* e : effects) e->BatchInitTexCoords();
    return true;
}

bool ParticleBatchEffect::initWithFile(const char* path, int n)
{
    if (n < 1) return false;
    ParticleEffect* first = ParticleEffect::createWithBatch(path, this);
    if (!first) return false;
    if (!setupAtlases(first, n)) {
        // The effect was created pointing at this batch, which create() deletes after the failure,
        // so the link must go first.
        first->setBatchEffect(nullptr);
        return false;
    }
    effectCount = n;
    join(first);
    for (int i = 1; i < n; ++i)
        if (ParticleEffect* copy = first->copy(BatchNodeType::BATCH)) join(copy);
    for (ParticleEffect* e : effects) e->BatchInitTexCoords();
    return true;
}

// Makes one atlas for each textured emitter, with room for n copies. Emitters may come in any
// index order: the two lists grow to the highest index seen, and slots without a texture stay
// null, which the other methods treat as nothing to draw.
bool ParticleBatchEffect::setupAtlases(ParticleEffect* first, int n)
{
    for (engine::Node* child : first->getChildren()) {
        ParticleEmitter* e = static_cast<ParticleEmitter*>(child);
        const int index = e->getEmitterIndex();
        if (index < 0) continue;
        if (static_cast<size_t>(index) >= atlases.size()) {
            atlases.resize(static_cast<size_t>(index) + 1, nullptr);
            blendFuncs.resize(static_cast<size_t>(index) + 1, engine::BlendFunc::ALPHA_PREMULTIPLIED);
        }
        if (!e->getTexture()) continue;
        // The product is computed in 64 bits so that a huge count reaches the limit check instead
        // of overflowing.
        const long long capacity = static_cast<long long>(e->getMaxParticleCount()) * n;
        engine::TextureAtlas* atlas = new (std::nothrow) engine::TextureAtlas();
        if (!atlas || capacity > ParticleEmitter::MAX_QUADS ||
            !atlas->init(e->getTexture(), static_cast<int>(capacity))) {
            engine::log("ParticleBatchEffect: no atlas of %lld quads for emitter %s", capacity,
                        e->getEmitterName().c_str());
            if (atlas) atlas->release();
            return false;
        }
        atlases[static_cast<size_t>(index)] = atlas;
        blendFuncs[static_cast<size_t>(index)] = e->optionsBlendFunc();
    }
    return true;
}

// The batch takes its own reference besides making the effect a child; the destructor and
// removeEffect() give it back.
void ParticleBatchEffect::join(ParticleEffect* effect)
{
    effect->setBatchEffect(this);
    effect->retain();
    effects.push_back(effect);
    addChild(effect);
}

ParticleEffect* ParticleBatchEffect::getEffectByIndex(int i) const
{
    return i >= 0 && i < static_cast<int>(effects.size()) ? effects[static_cast<size_t>(i)] : nullptr;
}

int ParticleBatchEffect::getIndexByEffect(const ParticleEffect* effect) const
{
    auto it = std::find(effects.begin(), effects.end(), effect);
    return it == effects.end() ? -1 : static_cast<int>(it - effects.begin());
}

engine::TextureAtlas* ParticleBatchEffect::getTextureAtlasByIndex(int i) const
{
    return i >= 0 && i < static_cast<int>(atlases.size()) ? atlases[static_cast<size_t>(i)] : nullptr;
}

// Fits the atlas to the copies now held. With 100 quads per effect and 3 copies, 300 are needed: a
// capacity of 200 grows by 100, a total of 200 rises by 100, and a total of 400 loses the 100 from
// index 300. If growing fails, the total stays as it was.
void ParticleBatchEffect::updateTotalQuads(int emitterIndex, int quadsPerEffect)
{
    engine::TextureAtlas* atlas = getTextureAtlasByIndex(emitterIndex);
    if (!atlas || quadsPerEffect < 0) return;
    // Computed from the copies held, so laying out again never grows the count past them.
    const int needed = quadsPerEffect * static_cast<int>(effects.size());
    if (needed > atlas->getCapacity()) {
        const int old = atlas->getCapacity();
        if (needed > ParticleEmitter::MAX_QUADS || !atlas->resizeCapacity(needed)) return;
        // Blanks the newly gained slots, so that counting them in before any particle is written
        // shows nothing.
        atlas->fillWithEmptyQuadsFromIndex(old, needed - old);
    }
    const int total = atlas->getTotalQuads();
    if (needed > total)
        atlas->increaseTotalQuadsWith(needed - total);
    else if (needed < total)
        atlas->removeQuadsAtIndex(needed, total - needed);
}

ParticleEffect* ParticleBatchEffect::addEffect()
{
    if (effects.empty()) return nullptr;
    ParticleEffect* first = effects.front();
    for (engine::Node* child : first->getChildren()) {
        const ParticleEmitter* e = static_cast<ParticleEmitter*>(child);
        // Every emitter is checked before anything is copied, so a refusal leaves the batch
        // unchanged. At 5,000 particles, a third copy needs 15,000 quads and passes, while a
        // fourth needs 20,000 and is refused.
        if (static_cast<long long>(e->getMaxParticleCount()) * (static_cast<long long>(effects.size()) + 1) >
            ParticleEmitter::MAX_QUADS) {
            engine::log("ParticleBatchEffect: no room for another copy of emitter %s", e->getEmitterName().c_str());
            return nullptr;
        }
    }
    ParticleEffect* copy = first->copy(BatchNodeType::BATCH);
    if (!copy) return nullptr;
    join(copy);
    // Only the new copy is laid out; it sits last, so the ranges before it do not move.
    copy->BatchInitTexCoords();
    ++effectCount;
    return copy;
}

// Cuts the copy's range out of each atlas and blanks the slots freed at the end. With 3 copies of
// 100 quads, removing the middle one cuts 100 to 199 and blanks 200 to 299.
void ParticleBatchEffect::removeQuadsOf(ParticleEffect* effect)
{
    for (engine::Node* child : effect->getChildren()) {
        ParticleEmitter* e = static_cast<ParticleEmitter*>(child);
        engine::TextureAtlas* atlas = getTextureAtlasByIndex(e->getEmitterIndex());
        const int at = static_cast<int>(e->getAtlasIndex());
        const int max = e->getMaxParticleCount();
        // A range reaching past the quads in use is left alone.
        if (!atlas || at + max > atlas->getTotalQuads()) continue;
        atlas->removeQuadsAtIndex(at, max);
        atlas->fillWithEmptyQuadsFromIndex(atlas->getTotalQuads(), max);
    }
}

bool ParticleBatchEffect::removeEffect(ParticleEffect* effect)
{
    const int index = getIndexByEffect(effect);
    if (effectCount <= 1 || index < 0) return false;
    // This must come before the new layout, while the emitters' atlas indices still describe the
    // old ranges.
    removeQuadsOf(effect);
    effects.erase(effects.begin() + index);
    effect->setBatchEffect(nullptr);
    removeChild(effect, true);
    // Released last, because the batch's reference keeps the effect alive through the steps above.
    effect->release();
    --effectCount;
    // Copies behind the removed one moved down a place, so their quad ranges change: copy 2
    // becomes copy 1.
    for (ParticleEffect* e : effects) e->BatchInitTexCoords();
    return true;
}

// Showing one copy shows the whole node, but hiding one hides the node only when no other copy is
// visible. Effects outside this batch are ignored.
void ParticleBatchEffect::updateEffectVisible(ParticleEffect* effect)
{
    if (getIndexByEffect(effect) < 0) return;
    if (effect->isEffectVisible()) {
        setVisible(true);
        effect->BatchInitTexCoords();
        return;
    }
    // A hidden copy draws nothing: its quads stay collapsed while it is hidden.
    effect->disableAllParticles();
    bool anyVisible = false;
    for (ParticleEffect* e : effects) anyVisible = anyVisible || e->isEffectVisible();
    if (!anyVisible) setVisible(false);
}

void ParticleBatchEffect::start()
{
    for (ParticleEffect* e : effects) e->start();
}

void ParticleBatchEffect::visit(engine::Renderer* renderer, const engine::AffineTransform& parentTransform,
                                bool parentDirty)
{
    // The copies are not visited: they update themselves and write into the atlases.
    if (!isVisible()) return;
    // Must precede draw(), which is handed the resulting model transform.
    updateModelTransform(parentTransform, parentDirty);
    draw(renderer, getModelTransform());
}

void ParticleBatchEffect::draw(engine::Renderer* renderer, const engine::AffineTransform& transform)
{
    // Stored in the node because onDraw() takes no arguments and runs only when the queued command
    // is executed.
    drawTransform = transform;
    drawCommand.init(getGlobalZOrder());
    renderer->addCommand(&drawCommand);
}

void ParticleBatchEffect::onDraw()
{
    if (!particlegl::useProgram(drawTransform)) return;
    for (size_t i = 0; i < atlases.size(); ++i) {
        if (!atlases[i]) continue;
        // Blending is set for each atlas, since emitters of one effect can blend differently.
        engine::GLStateCache::blendFunc(blendFuncs[i]);
        atlases[i]->drawQuads();
    }
}
