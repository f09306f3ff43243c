// Reading an effect file into emitters, copies, the per-frame drive and the children of an effect.
#include "particle/ParticleEffect.h"

#include "engine/Log.h"
#include "particle/ParticleBufferReader.h"
#include "particle/ParticleEmitter.h"

#include <new>
#include <vector>

namespace {

const char* const START_KEY = "ParticleEffect.startAllEmitter";

ParticleEmitter* asEmitter(engine::Node* node)
{
    return dynamic_cast<ParticleEmitter*>(node);
}

}  // namespace

ParticleEffect::ParticleEffect() = default;

ParticleEffect::~ParticleEffect() = default;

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
    if (!effect->init() || !effect->initWithFile(path, plist, atlasImage, false)) {
        delete effect;
        return nullptr;
    }
    effect->autorelease();
    return effect;
}

bool ParticleEffect::initWithFile(const char* path, const char* plist, const char* atlasImage, bool batch)
{
    (void)atlasImage;
    ParticleBufferReader reader;
    if (!reader.InitWithFile(path)) return false;
    batchNodeType = plist ? BatchNodeType::SHARED_ATLAS : (batch ? BatchNodeType::BATCH : BatchNodeType::OWN_BUFFERS);

    std::vector<ParticleEmitter*> emitters;
    std::string name = reader.readLine();
    for (int index = 0; !name.empty(); ++index) {
        if (ParticleEmitter* emitter = ParticleEmitter::create(name, &reader, batchNodeType, index)) {
            emitter->retain();
            emitters.push_back(emitter);
        }
        reader.readLine();
        reader.readLine();
        name = reader.readLine();
    }
    for (size_t i = 0; i < emitters.size(); ++i) {
        addChild(emitters[i], static_cast<int>(i));
        emitters[i]->release();
    }
    return true;
}

ParticleEffect* ParticleEffect::copy()
{
    return copy(batchNodeType);
}

ParticleEffect* ParticleEffect::copy(BatchNodeType mode)
{
    ParticleEffect* effect = new (std::nothrow) ParticleEffect();
    if (!effect || !effect->init()) {
        delete effect;
        return nullptr;
    }
    effect->positionType = positionType;
    effect->batchNodeType = mode;
    effect->autoRemoveOnFinish = autoRemoveOnFinish;
    for (engine::Node* child : getChildren()) {
        ParticleEmitter* source = asEmitter(child);
        if (!source) continue;
        if (ParticleEmitter* emitter = source->copy(mode)) {
            emitter->setAutoRemoveOnFinish(autoRemoveOnFinish);
            effect->addChild(emitter, source->getLocalZOrder());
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
    scheduleOnce([this](float) { startAllEmitter(); }, delayTime, START_KEY);
}

void ParticleEffect::startAllEmitter()
{
    complete = false;
    for (engine::Node* child : getChildren())
        if (ParticleEmitter* e = asEmitter(child)) e->start();
    unscheduleUpdate();
    scheduleUpdateWithPriority(1);
}

void ParticleEffect::update(float dt)
{
    bool allDone = true;
    for (engine::Node* child : getChildren()) {
        ParticleEmitter* e = static_cast<ParticleEmitter*>(child);
        e->update(dt);
        if (!e->IsDone()) allDone = false;
    }
    complete = allDone;
    if (!autoRemoveOnFinish) return;
    for (size_t i = getChildrenCount(); i-- > 0;) {
        ParticleEmitter* e = static_cast<ParticleEmitter*>(getChildren()[i]);
        if (e->IsDone()) removeChild(e, true);
    }
}

void ParticleEffect::stop()
{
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
        if (e->getEmitterName() == name) return e->IsDone();
    }
    return true;
}

void ParticleEffect::setPositionType(EmitterPositionType type)
{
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
    return nullptr;
}

void ParticleEffect::setTexture(engine::Texture2D* texture)
{
    (void)texture;
}

void ParticleEffect::setBlendFunc(const engine::BlendFunc& f)
{
    if (f == blendFunc) return;
    blendFunc = f;
    updateBlendFunc();
}

void ParticleEffect::updateBlendFunc() {}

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
    addEmitter(child, localZOrder, engine::Node::INVALID_TAG, &name);
}

void ParticleEffect::addEmitter(engine::Node* child, int localZOrder, int tag, const std::string* name)
{
    ParticleEmitter* emitter = asEmitter(child);
    if (!emitter) {
        engine::log("ParticleEffect only supports ParticleEmitters as children");
        return;
    }
    if (name)
        engine::Node::addChild(emitter, localZOrder, *name);
    else
        engine::Node::addChild(emitter, localZOrder, tag);
    if (emitter->getParent() != this) return;
    emitter->setPositionType(positionType);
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
}

void ParticleEffect::removeAllChildrenWithCleanup(bool cleanup)
{
    engine::Node::removeAllChildrenWithCleanup(cleanup);
}

void ParticleEffect::updateDisplayedOpacity(uint8_t parentOpacity)
{
    engine::Node::updateDisplayedOpacity(parentOpacity);
}

engine::V3F_C4B_T2F_Quad* ParticleEffect::getEmitterQuads(const ParticleEmitter* emitter, int* capacity)
{
    (void)emitter;
    if (capacity) *capacity = 0;
    return nullptr;
}

void ParticleEffect::disableParticle(const ParticleEmitter* emitter, int index)
{
    (void)emitter;
    (void)index;
}
