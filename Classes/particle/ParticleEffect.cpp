// Reading an effect file into emitters, copies, the per-frame drive, the children of an effect and
// the shared atlas that all emitters of a shared-atlas effect write into.
#include "particle/ParticleEffect.h"

#include "engine/Log.h"
#include "engine/render/GLStateCache.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureAtlas.h"
#include "engine/render/TextureCache.h"
#include "particle/ParticleBatchEffect.h"
#include "particle/ParticleBufferReader.h"
#include "particle/ParticleEmitter.h"
#include "particle/ParticleProgram.h"

#include <algorithm>
#include <new>
#include <vector>

namespace {

// start schedules under this key and stop cancels by it, so both must use the same text.
const char* const START_KEY = "ParticleEffect.startAllEmitter";

// Gives null for a null node or another node type. addEmitter refuses such nodes, which is why the
// loops over the children can use a plain static_cast.
ParticleEmitter* asEmitter(engine::Node* node)
{
    return dynamic_cast<ParticleEmitter*>(node);
}

// With all four corners on one point the quad covers no area. It keeps its slot, so the indexes of
// the quads after it stay as they are.
void collapse(engine::V3F_C4B_T2F_Quad& q)
{
    q.tl.x = q.tl.y = q.bl.x = q.bl.y = q.tr.x = q.tr.y = q.br.x = q.br.y = 0.0f;
}

}  // namespace

ParticleEffect::ParticleEffect()
{
    // The command is a member used again for each draw, so its callback is set once here.
    drawCommand.func = [this]() { onDraw(); };
}

ParticleEffect::~ParticleEffect()
{
    if (atlas) atlas->release();
}

bool ParticleEffect::init()
{
    if (!engine::Node::init()) return false;
    // The effect's opacity reaches the particles' colours.
    setCascadeOpacityEnabled(true);
    return true;
}

ParticleEffect* ParticleEffect::create(const char* path, const char* plist, const char* atlasImage)
{
    ParticleEffect* effect = new (std::nothrow) ParticleEffect();
    if (!effect) return nullptr;
    // The effect is not in the autorelease pool yet, so a failed one is deleted directly.
    if (!effect->init() || !effect->initWithFile(path, plist, atlasImage, false)) {
        delete effect;
        return nullptr;
    }
    effect->autorelease();
    return effect;
}

ParticleEffect* ParticleEffect::createWithText(const std::string& text, const char* path)
{
    ParticleEffect* effect = new (std::nothrow) ParticleEffect();
    if (!effect) return nullptr;
    if (!effect->init()) {
        delete effect;
        return nullptr;
    }
    ParticleBufferReader reader;
    reader.InitWithText(text, path ? path : "");
    // Text without a first line simply gives an effect with no emitters, not a null result.
    effect->readEmitters(&reader, path ? path : "", nullptr, nullptr, BatchNodeType::OWN_BUFFERS);
    effect->autorelease();
    return effect;
}

ParticleEffect* ParticleEffect::createWithBatch(const char* path, ParticleBatchEffect* batch)
{
    ParticleEffect* effect = new (std::nothrow) ParticleEffect();
    if (!effect) return nullptr;
    if (!effect->init() || !effect->initWithBatch(path, batch)) {
        delete effect;
        return nullptr;
    }
    effect->autorelease();
    return effect;
}

bool ParticleEffect::initWithFile(const char* path, const char* plist, const char* atlasImage, bool batch)
{
    // A property list decides the mode first; the batch flag counts only when there is none.
    const BatchNodeType mode =
        plist ? BatchNodeType::SHARED_ATLAS : (batch ? BatchNodeType::BATCH : BatchNodeType::OWN_BUFFERS);
    return readFile(path, plist, atlasImage, mode);
}

bool ParticleEffect::initWithBatch(const char* path, ParticleBatchEffect* batch)
{
    if (!readFile(path, nullptr, nullptr, BatchNodeType::BATCH)) return false;
    // The batch is joined after the emitters are read. BatchInitTexCoords gives them their ranges
    // later, once the batch can tell this effect's index.
    setBatchEffect(batch);
    return true;
}

bool ParticleEffect::readFile(const char* path, const char* plist, const char* atlasImage, BatchNodeType mode)
{
    ParticleBufferReader reader;
    // On failure the effect's mode and children are still untouched.
    if (!reader.InitWithFile(path)) return false;
    readEmitters(&reader, path, plist, atlasImage, mode);
    return true;
}

void ParticleEffect::readEmitters(ParticleBufferReader* readerPtr, const char* path, const char* plist,
                                  const char* atlasImage, BatchNodeType mode)
{
    ParticleBufferReader& reader = *readerPtr;
    // Set before any addChild call, because addEmitter chooses its atlas work by this mode.
    batchNodeType = mode;
    if (mode == BatchNodeType::SHARED_ATLAS) engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(plist);

    std::vector<ParticleEmitter*> emitters;
    int total = 0;
    std::string name = reader.readLine();
    // A section is its name line, the lines ParticleEmitter::create takes from the shared reader,
    // then two lines skipped below. An empty name line ends the reading, be it a blank line or the
    // end of the text. The index also rises when create returns null, so an emitter's index is its
    // section's place in the file.
    for (int index = 0; !name.empty(); ++index) {
        if (ParticleEmitter* emitter = ParticleEmitter::create(name, &reader, mode, index)) {
            // The vector holds plain pointers, so this reference keeps the emitter alive until
            // addChild has taken it over.
            emitter->retain();
            emitters.push_back(emitter);
            total += emitter->getMaxParticleCount();
            // One atlas holds every emitter's quads: past its limit the later emitters are dropped.
            if (mode == BatchNodeType::SHARED_ATLAS && total > ParticleEmitter::MAX_QUADS) {
                engine::log("ParticleEffect %s: emitter %s dropped, the atlas is full", path, name.c_str());
                // Taking the count back out lets a smaller emitter further on still fit. With a
                // limit of 100 and emitters of 60, 50 and 30, the second is dropped and the third
                // is kept, for a total of 90.
                total -= emitter->getMaxParticleCount();
                emitters.pop_back();
                emitter->release();
            }
        }
        reader.readLine();
        reader.readLine();
        name = reader.readLine();
    }
    if (mode == BatchNodeType::SHARED_ATLAS) {
        // The atlas has to exist before the addChild calls below, since insertChild does nothing
        // without one. Sized for the full total, it need not grow while they run.
        setupAtlas(atlasImage, total);
        // The whole atlas is drawn with one blend mode, so the first kept emitter's mode stands
        // for all.
        if (!emitters.empty()) blendFunc = emitters.front()->optionsBlendFunc();
    }
    for (size_t i = 0; i < emitters.size(); ++i) {
        // The z order follows the file order, so earlier sections come first in the atlas and are
        // drawn beneath later ones.
        addChild(emitters[i], static_cast<int>(i));
        // Comes after addChild, which gives the emitter its place in the atlas.
        if (mode == BatchNodeType::SHARED_ATLAS) emitters[i]->initTexCoordsWithRect();
        emitters[i]->release();
    }
}

void ParticleEffect::setupAtlas(const char* atlasImage, int totalQuads)
{
    // An atlas already there is kept. Without quads none is made, and the atlas methods then
    // return early.
    if (totalQuads <= 0 || atlas) return;
    engine::Texture2D* texture = atlasImage ? engine::TextureCache::getInstance()->addImage(atlasImage) : nullptr;
    // A missing image is logged but does not stop the setup; the atlas is still tried with a null
    // texture.
    if (!texture) engine::log("load texture err. imageName:%s", atlasImage ? atlasImage : "");
    atlas = new (std::nothrow) engine::TextureAtlas();
    if (atlas && !atlas->init(texture, totalQuads)) {
        atlas->release();
        // Later code tests this pointer to see whether there is an atlas, so a failed one must not
        // stay behind.
        atlas = nullptr;
    }
}

ParticleEffect* ParticleEffect::copy()
{
    return copy(batchNodeType);
}

ParticleEffect* ParticleEffect::copy(BatchNodeType mode)
{
    // The copy is built from the children as they are now: emitters already removed from this
    // effect are missing in it. It joins no batch, so a batch-mode copy needs setBatchEffect
    // before it has atlases to write into.
    ParticleEffect* effect = new (std::nothrow) ParticleEffect();
    if (!effect || !effect->init()) {
        delete effect;
        return nullptr;
    }
    // These values are set before the emitters are added, because addEmitter reads the mode and
    // hands the position type on.
    effect->positionType = positionType;
    effect->batchNodeType = mode;
    effect->autoRemoveOnFinish = autoRemoveOnFinish;
    if (mode == BatchNodeType::SHARED_ATLAS && atlas) {
        // The copy gets its own atlas with the same texture and capacity. Quads are not copied;
        // the addChild calls below build the ranges anew.
        effect->atlas = new (std::nothrow) engine::TextureAtlas();
        if (effect->atlas && !effect->atlas->init(atlas->getTexture(), atlas->getCapacity())) {
            effect->atlas->release();
            effect->atlas = nullptr;
        }
        effect->blendFunc = blendFunc;
    }
    for (engine::Node* child : getChildren()) {
        ParticleEmitter* source = asEmitter(child);
        if (!source) continue;
        if (ParticleEmitter* emitter = source->copy(mode)) {
            emitter->setAutoRemoveOnFinish(autoRemoveOnFinish);
            // Keeping the source's z order keeps the emitters in the same order in the copy's
            // atlas.
            effect->addChild(emitter, source->getLocalZOrder());
            if (mode == BatchNodeType::SHARED_ATLAS) emitter->initTexCoordsWithRect();
        }
    }
    effect->autorelease();
    return effect;
}

void ParticleEffect::start()
{
    if (delayTime == 0.0f) {
        startAllEmitter();
        return;
    }
    // stop can cancel this wait through the key. Until it ends, the emitters are not started and
    // complete keeps its old value.
    scheduleOnce([this](float) { startAllEmitter(); }, delayTime, START_KEY);
}

void ParticleEffect::startAllEmitter()
{
    complete = false;
    for (engine::Node* child : getChildren()) static_cast<ParticleEmitter*>(child)->start();
    // Unscheduled first, so starting a running effect again does not register the update twice.
    unscheduleUpdate();
    scheduleUpdateWithPriority(1);
}

void ParticleEffect::update(float dt)
{
    // An effect without emitters counts as done at its first update.
    bool allDone = true;
    for (engine::Node* child : getChildren()) {
        ParticleEmitter* e = static_cast<ParticleEmitter*>(child);
        e->update(dt);
        if (!e->IsDone()) allDone = false;
    }
    complete = allDone;
    if (!autoRemoveOnFinish) return;
    // Removal waits for a second loop, since it would upset the iteration above. Going backwards
    // keeps the indexes valid: removing 1 of 0, 1, 2 moves the last child to 1, and it has been
    // checked already.
    for (size_t i = getChildrenCount(); i-- > 0;) {
        ParticleEmitter* e = static_cast<ParticleEmitter*>(getChildren()[i]);
        if (e->IsDone()) removeChild(e, true);
    }
}

void ParticleEffect::stop()
{
    // A start still waiting for its delay would otherwise bring the stopped effect back.
    unschedule(START_KEY);
    for (engine::Node* child : getChildren()) static_cast<ParticleEmitter*>(child)->stop();
    unscheduleUpdate();
}

void ParticleEffect::reset()
{
    for (engine::Node* child : getChildren()) static_cast<ParticleEmitter*>(child)->reset();
}

bool ParticleEffect::isComplete(const std::string& name) const
{
    for (engine::Node* child : getChildren()) {
        ParticleEmitter* e = static_cast<ParticleEmitter*>(child);
        // Names may repeat; the first match in child order decides.
        if (e->getEmitterName() == name) return e->IsDone();
    }
    // Emitters removed on finish are no longer found, so they too are reported as done.
    return true;
}

void ParticleEffect::setPositionType(EmitterPositionType type)
{
    // Kept as well as passed on, because addEmitter gives it to emitters added later.
    positionType = type;
    for (engine::Node* child : getChildren()) static_cast<ParticleEmitter*>(child)->setPositionType(type);
}

void ParticleEffect::setAutoRemoveOnFinish(bool value)
{
    autoRemoveOnFinish = value;
    for (engine::Node* child : getChildren()) static_cast<ParticleEmitter*>(child)->setAutoRemoveOnFinish(value);
}

void ParticleEffect::disableAllParticles()
{
    for (engine::Node* child : getChildren()) static_cast<ParticleEmitter*>(child)->disableAllParticles();
}

engine::Texture2D* ParticleEffect::getTexture() const
{
    return atlas ? atlas->getTexture() : nullptr;
}

void ParticleEffect::setTexture(engine::Texture2D* texture)
{
    if (!atlas) return;
    atlas->setTexture(texture);
    // Colours of such a texture still have to be multiplied by alpha when blending. Other modes,
    // such as an additive one, are left as they are.
    if (texture && !texture->hasPremultipliedAlpha() && blendFunc == engine::BlendFunc::ALPHA_PREMULTIPLIED)
        blendFunc = engine::BlendFunc::ALPHA_NON_PREMULTIPLIED;
}

void ParticleEffect::setBlendFunc(const engine::BlendFunc& f)
{
    if (f == blendFunc) return;
    blendFunc = f;
    updateBlendFunc();
}

void ParticleEffect::updateBlendFunc()
{
    if (atlas && atlas->getTexture() && !atlas->getTexture()->hasPremultipliedAlpha())
        blendFunc = engine::BlendFunc::ALPHA_NON_PREMULTIPLIED;
}

// --- Children ----------------------------------------------------------------------------------------

void ParticleEffect::addChild(engine::Node* child)
{
    addEmitter(child, child ? child->getLocalZOrder() : 0, child ? child->getTag() : engine::Node::INVALID_TAG,
               nullptr);
}

void ParticleEffect::addChild(engine::Node* child, int localZOrder)
{
    addEmitter(child, localZOrder, child ? child->getTag() : engine::Node::INVALID_TAG, nullptr);
}

void ParticleEffect::addChild(engine::Node* child, int localZOrder, int tag)
{
    addEmitter(child, localZOrder, tag, nullptr);
}

void ParticleEffect::addChild(engine::Node* child, int localZOrder, const std::string& name)
{
    // The name goes along as a pointer; a null one tells addEmitter to use the tag instead.
    addEmitter(child, localZOrder, engine::Node::INVALID_TAG, &name);
}

void ParticleEffect::addEmitter(engine::Node* child, int localZOrder, int tag, const std::string* name)
{
    ParticleEmitter* emitter = asEmitter(child);
    if (!emitter) {
        engine::log("ParticleEffect only supports ParticleEmitters as children");
        return;
    }
    if (emitter->getParent() == this) {
        // The named form of the engine's addChild comes back here through the tagged one.
        emitter->setPositionType(positionType);
        return;
    }
    // Checked before the engine's addChild, so a refused emitter does not become a child.
    if (batchNodeType == BatchNodeType::SHARED_ATLAS && atlas &&
        atlas->getTotalQuads() + emitter->getMaxParticleCount() > ParticleEmitter::MAX_QUADS) {
        engine::log("ParticleEffect: emitter %s refused, the atlas is full", emitter->getEmitterName().c_str());
        return;
    }
    if (name)
        engine::Node::addChild(emitter, localZOrder, *name);
    else
        engine::Node::addChild(emitter, localZOrder, tag);
    // If the engine did not take the child, no atlas range may be set aside for it.
    if (emitter->getParent() != this) return;

    if (batchNodeType != BatchNodeType::OWN_BUFFERS) {
        // The new emitter's range starts where the one before it in child order ends.
        sortAllChildren();
        const std::vector<engine::Node*>& children = getChildren();
        // Each pass overwrites the value, so the child just before the new one decides. If that
        // child starts at 10 and holds 20 quads, the new range starts at 30; with no child before
        // it, at 0.
        int position = 0;
        for (size_t i = 0; i < children.size() && children[i] != emitter; ++i)
            position = static_cast<int>(static_cast<ParticleEmitter*>(children[i])->getAtlasIndex()) +
                       static_cast<ParticleEmitter*>(children[i])->getMaxParticleCount();
        // In batch mode this returns at once; there the ranges come from BatchInitTexCoords.
        insertChild(emitter, position);
        emitter->setEffect(this);
    }
    emitter->setPositionType(positionType);
}

void ParticleEffect::insertChild(ParticleEmitter* emitter, int position)
{
    if (batchNodeType != BatchNodeType::SHARED_ATLAS || !atlas) return;
    emitter->setAtlasIndex(static_cast<unsigned>(position));
    const int max = emitter->getMaxParticleCount();
    const int total = atlas->getTotalQuads();
    // With 100 quads in use, a capacity of 120 and a new emitter of 50, the atlas grows to 150.
    if (total + max > atlas->getCapacity()) {
        const int old = atlas->getCapacity();
        if (!increaseAtlasCapacityTo(total + max)) return;
        // The added slots are emptied before the total below takes them in, so no undefined quads
        // get drawn.
        atlas->fillWithEmptyQuadsFromIndex(old, atlas->getCapacity() - old);
    }
    // An emitter placed between others needs a gap: with position 30 and max 50, the quads from 30
    // on move to 80 and on. At the end of the atlas nothing has to move.
    if (position != total) atlas->moveQuadsFromIndex(position, position + max);
    atlas->increaseTotalQuadsWith(max);
    // Emitters behind the gap now lie max quads further on, so their indexes must follow.
    updateAllAtlasIndexes();
}

void ParticleEffect::updateAllAtlasIndexes()
{
    if (batchNodeType != BatchNodeType::SHARED_ATLAS) return;
    // Ranges lie end to end in child order: emitters of 10, 20 and 5 quads start at 0, 10 and 30.
    // The quads must already lie in that order, as this changes the indexes alone.
    unsigned index = 0;
    for (engine::Node* child : getChildren()) {
        ParticleEmitter* e = static_cast<ParticleEmitter*>(child);
        e->setAtlasIndex(index);
        index += static_cast<unsigned>(e->getMaxParticleCount());
    }
}

bool ParticleEffect::increaseAtlasCapacityTo(int quads)
{
    if (batchNodeType != BatchNodeType::SHARED_ATLAS || !atlas) return false;
    // The limit is tested first, so a request past it leaves the atlas as it was.
    if (quads > ParticleEmitter::MAX_QUADS || !atlas->resizeCapacity(quads)) {
        engine::log("ParticleEffect: not enough memory to resize the atlas to %d quads", quads);
        return false;
    }
    return true;
}

void ParticleEffect::removeChild(engine::Node* child, bool cleanup)
{
    if (!child) return;
    ParticleEmitter* emitter = asEmitter(child);
    if (!emitter || child->getParent() != this) {
        engine::log("ParticleEffect: child is not an emitter of this effect");
        return;
    }
    engine::Node::removeChild(child, cleanup);
    if (batchNodeType != BatchNodeType::OWN_BUFFERS && atlas) {
        const int max = emitter->getMaxParticleCount();
        const int at = static_cast<int>(emitter->getAtlasIndex());
        // A range reaching past the total has no full set of quads to take out, so the atlas is
        // left alone.
        if (at + max <= atlas->getTotalQuads()) {
            // The quads behind the range slide down to close the gap. With a total of 35 and a
            // range of 20 at 10, quads 30 to 34 move to 10 to 14, and the 20 slots from 15 on are
            // then emptied.
            atlas->removeQuadsAtIndex(at, max);
            atlas->fillWithEmptyQuadsFromIndex(atlas->getTotalQuads(), max);
        }
    }
    if (batchNodeType != BatchNodeType::OWN_BUFFERS) emitter->setEffect(nullptr);
    // Emitters behind the removed range have moved down, so their indexes are counted again.
    updateAllAtlasIndexes();
}

void ParticleEffect::removeAllChildrenWithCleanup(bool cleanup)
{
    // The links back to this effect are cleared while the children can still be reached.
    if (batchNodeType != BatchNodeType::OWN_BUFFERS)
        for (engine::Node* child : getChildren()) static_cast<ParticleEmitter*>(child)->setEffect(nullptr);
    engine::Node::removeAllChildrenWithCleanup(cleanup);
    // All ranges go at once, so there is no need to close gaps one by one as removeChild does.
    if (atlas) atlas->removeAllQuads();
}

void ParticleEffect::reorderChild(engine::Node* child, int localZOrder)
{
    if (!child) {
        engine::log("Child must be non-nullptr");
        return;
    }
    ParticleEmitter* emitter = asEmitter(child);
    if (!emitter || child->getParent() != this) {
        engine::log("Child doesn't belong to batch");
        return;
    }
    // An unchanged z order returns early, so the child keeps its place among equals.
    if (localZOrder == child->getLocalZOrder()) return;
    // Read before the sort and the new count, because the emitter's quads still lie at this index.
    const int oldIndex = static_cast<int>(emitter->getAtlasIndex());
    engine::Node::reorderChild(child, localZOrder);
    sortAllChildren();
    if (batchNodeType == BatchNodeType::SHARED_ATLAS && atlas) {
        updateAllAtlasIndexes();
        const int newIndex = static_cast<int>(emitter->getAtlasIndex());
        // Indexes and quads must agree again. If an emitter of 10 moves behind one of 20, its old
        // index is 0 and its new one 20, and its 10 quads move there.
        if (newIndex != oldIndex) atlas->moveQuadsFromIndex(oldIndex, emitter->getMaxParticleCount(), newIndex);
    }
    emitter->updateWithNoTime();
}

// --- Drawing -------------------------------------------------------------------------------------

void ParticleEffect::visit(engine::Renderer* renderer, const engine::AffineTransform& parentTransform, bool parentDirty)
{
    if (batchNodeType != BatchNodeType::SHARED_ATLAS) {
        engine::Node::visit(renderer, parentTransform, parentDirty);
        return;
    }
    // The emitters write into the atlas from the update; only the atlas is drawn.
    if (!isVisible()) return;
    // The engine's visit is bypassed here, so the transform has to be brought up to date by hand
    // before draw uses it.
    updateModelTransform(parentTransform, parentDirty);
    draw(renderer, getModelTransform());
}

void ParticleEffect::draw(engine::Renderer* renderer, const engine::AffineTransform& transform)
{
    if (batchNodeType != BatchNodeType::SHARED_ATLAS || !atlas || atlas->getTotalQuads() == 0) return;
    // Queued like every other draw, so the effect keeps its place in the draw order.
    drawTransform = transform;
    // The command runs later and its callback takes no arguments, which is why the transform is
    // kept in a member.
    drawCommand.init(getGlobalZOrder());
    renderer->addCommand(&drawCommand);
}

void ParticleEffect::onDraw()
{
    // This runs when the renderer reaches the command, so the atlas is tested again rather than
    // relying on the check in draw.
    if (!atlas) return;
    if (!particlegl::useProgram(drawTransform)) return;
    engine::GLStateCache::blendFunc(blendFunc);
    atlas->drawQuads();
}

// --- Quads of the atlas modes ----------------------------------------------------------------------

engine::V3F_C4B_T2F_Quad* ParticleEffect::getEmitterQuads(const ParticleEmitter* emitter, int* capacity)
{
    // In batch mode each emitter index has its own atlas in the batch. With own buffers, or before
    // a batch is joined, there is no target.
    engine::TextureAtlas* target = nullptr;
    if (batchNodeType == BatchNodeType::SHARED_ATLAS)
        target = atlas;
    else if (batchNodeType == BatchNodeType::BATCH && batchEffect)
        target = batchEffect->getTextureAtlasByIndex(emitter->getEmitterIndex());
    if (!target) {
        *capacity = 0;
        // The capacity of 0 set with it tells the caller that nothing may be written.
        return nullptr;
    }
    // Marked before the caller writes, since the writes go through the returned pointer and the
    // atlas does not see them.
    target->setDirty(true);
    // Only quads within the total are drawn; the capacity bounds the writes.
    *capacity = target->getTotalQuads();
    // This is the start of the whole atlas; the emitter's own range begins at its atlas index.
    return target->getQuads();
}

void ParticleEffect::disableParticle(int index, int emitterIndex)
{
    engine::TextureAtlas* target =
        batchNodeType == BatchNodeType::SHARED_ATLAS ? atlas : getBatchTextureAtlas(emitterIndex);
    // The index counts from the start of the atlas, not of an emitter's range, and one past the
    // drawn total is ignored.
    if (!target || index < 0 || index >= target->getTotalQuads()) return;
    collapse(target->getQuads()[index]);
    target->setDirty(true);
}

// --- Batch membership --------------------------------------------------------------------------------

void ParticleEffect::setBatchEffect(ParticleBatchEffect* batch)
{
    batchEffect = batch;
    // Passing null keeps batch mode, but getEmitterQuads then finds no atlas and gives out no
    // quads.
    if (batch) batchNodeType = BatchNodeType::BATCH;
}

engine::TextureAtlas* ParticleEffect::getBatchTextureAtlas(int index) const
{
    return batchEffect ? batchEffect->getTextureAtlasByIndex(index) : nullptr;
}

void ParticleEffect::BatchInitTexCoords()
{
    if (!batchEffect) return;
    const int k = batchEffect->getIndexByEffect(this);
    // A negative index means that the batch does not know this effect, so it has no place to lay
    // out.
    if (k < 0) return;
    for (engine::Node* child : getChildren()) {
        ParticleEmitter* e = static_cast<ParticleEmitter*>(child);
        const int max = e->getMaxParticleCount();
        // An atlas of the batch holds the same emitter of each copy, in ranges of equal size. For
        // the copy at index 2 and an emitter of 30 quads, the range is 60 to 89.
        e->setAtlasIndex(static_cast<unsigned>(k * max));
        // getEmitterQuads bounds writes by the atlas's total, so the batch is told of the range
        // before the texture coordinates are set up.
        batchEffect->updateTotalQuads(e->getEmitterIndex(), max);
        e->initTexCoordsWithRect();
    }
}

void ParticleEffect::setEffectVisible(bool visible)
{
    if (visible == effectVisible) return;
    // Stored before the batch is told, so the batch can read the new state from this effect.
    effectVisible = visible;
    if (batchNodeType == BatchNodeType::BATCH && batchEffect) batchEffect->updateEffectVisible(this);
}
