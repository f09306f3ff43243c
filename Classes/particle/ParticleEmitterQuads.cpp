// The emitter's rendering side: quad and index arrays, GL buffers, texture coordinates, the quad of a
// particle, colours, blend functions and the one draw call of the own-buffer mode.
#include "particle/ParticleEmitter.h"

#include "core/GameResourceName.h"
#include "engine/Log.h"
#include "engine/render/GLError.h"
#include "engine/render/GLStateCache.h"
#include "engine/render/QuadBuffers.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "particle/ParticleEffect.h"
#include "particle/ParticleMath.h"
#include "particle/ParticleProgram.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <new>

using engine::V3F_C4B_T2F_Quad;

// Builds and draws an emitter's particle quads in the mode held by batchNodeType. In own-buffer
// mode the particle code fills the quads array, postStep copies the front part to the vertex
// buffer, and draw queues a command whose onDraw makes the GL call. In the other two modes the
// quads are written into storage supplied by effect, and draw does nothing. quadAt and quadFrame
// hide that difference from the code that writes corners, colours and texture coordinates. While
// buffersLost is set postStep uploads nothing, and the next onDraw rebuilds both buffers through
// setupVBO.
bool ParticleEmitter::prepareForMode()
{
    switch (batchNodeType) {
    case BatchNodeType::OWN_BUFFERS:
        setBlendAdditive(additive);
        // The quad and index arrays come with the particle slots (ensureStorage); the GL buffers are built by the first
        // draw, which runs with the GL context current.
        buffersLost = true;
        drawCommand.func = [this]() { onDraw(drawTransform); };
        break;
    case BatchNodeType::BATCH:
        setBlendAdditive(additive);
        break;
    case BatchNodeType::SHARED_ATLAS:
        break;
    }
    return true;
}

// Takes a frame rectangle from the sprite frame cache in shared-atlas mode, otherwise a texture
// loaded from dir. On failure the previous rectangle or texture stays, although imageName has
// already changed.
void ParticleEmitter::loadImage(const std::string& pathLine, const std::string& dir)
{
    std::string image = pathLine;
    // A drive-letter path written by a desktop tool: only its last component names the image.
    if (image.find(":\\") != std::string::npos) image = image.substr(image.rfind('\\') + 1);
    // D:\fx\star.png ends up as star.png, while fx/star.png has no drive letter and keeps its
    // folder.
    imageName = image;
    if (batchNodeType == BatchNodeType::SHARED_ATLAS) {
        engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(imageName);
        if (!frame) {
            engine::log("getSpriteFrameByName err m_imageName:%s", imageName.c_str());
            return;
        }
        rectInPixels = frame->getRectInPixels();
        rotated = frame->isRotated();
        return;
    }
    if (imageName.empty() || !GameResourceName::check(imageName, "particle image")) return;
    engine::Texture2D* tex = engine::TextureCache::getInstance()->addImage(dir + imageName);
    if (tex) setTexture(tex);
}

// Both arrays exist together or not at all: if either allocation fails, both are dropped and the
// result is false. It also returns false outside own-buffer mode, so batchNodeType has to be set
// first.
bool ParticleEmitter::allocMemory()
{
    if (batchNodeType != BatchNodeType::OWN_BUFFERS) return false;
    if (quads || indices) {
        engine::log("Memory already alloced");
        quads.reset();
        indices.reset();
    }
    const int n = maxParticleCount;
    // nothrow turns a failed allocation into null, which the test below handles. A count of zero
    // still gets one quad and six indices.
    quads.reset(new (std::nothrow) V3F_C4B_T2F_Quad[n > 0 ? n : 1]);
    indices.reset(new (std::nothrow) uint16_t[n > 0 ? n * 6 : 6]());
    if (!quads || !indices) {
        engine::log("Particle system: not enough memory");
        quads.reset();
        indices.reset();
        return false;
    }
    // Zero-filled: every quad starts collapsed and transparent.
    for (int i = 0; i < n; ++i) quads[i] = V3F_C4B_T2F_Quad{};
    for (int i = 0; i < n; ++i) {
        V3F_C4B_T2F_Quad& q = quads[i];
        q.tl.color = q.bl.color = q.tr.color = q.br.color = engine::Color4B(0, 0, 0, 0);
    }
    return true;
}

void ParticleEmitter::initIndices()
{
    if (indices) engine::fillQuadIndices(indices.get(), maxParticleCount);
}

// These indices are relative to the emitter's first quad; in the atlas modes quadAt and quadFrame
// add the emitter's own atlasIndex on top.
void ParticleEmitter::initAtlasIndex()
{
    for (int i = 0; particles && i < maxParticleCount; ++i) particles[i].atlasIndex = i;
}

// Deletes buffers by name, so the context that created them must be current. After a context loss
// listenBackToForeground has zeroed the names and the delete is skipped.
void ParticleEmitter::releaseOwnBuffers()
{
    if (buffersVBO[0] || buffersVBO[1]) {
        glDeleteBuffers(2, buffersVBO);
        buffersVBO[0] = buffersVBO[1] = 0;
    }
    quads.reset();
    indices.reset();
}

void ParticleEmitter::setupVBO()
{
    if (!quads || !indices) return;
    if (buffersVBO[0] || buffersVBO[1]) glDeleteBuffers(2, buffersVBO);
    glGenBuffers(2, buffersVBO);
    // Sized for every slot, not just the living ones, so postStep can later overwrite any front
    // part without reallocating.
    const GLsizeiptr quadBytes = static_cast<GLsizeiptr>(sizeof(V3F_C4B_T2F_Quad)) * maxParticleCount;
    engine::GLStateCache::bindVertexBuffer(buffersVBO[0]);
    glBufferData(GL_ARRAY_BUFFER, quadBytes, quads.get(), GL_DYNAMIC_DRAW);
    // The whole array goes up, but the draw stops after the last living quad: with liveQuadEnd 30
    // and 100 slots, 30 quads are drawn.
    uploadedQuads = std::min(liveQuadEnd, maxParticleCount);
    engine::GLStateCache::bindVertexBuffer(0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffersVBO[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(sizeof(uint16_t)) * maxParticleCount * 6,
                 indices.get(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    buffersLost = false;
    ENGINE_CHECK_GL_ERROR();
}

void ParticleEmitter::listenBackToForeground()
{
    // The old names died with the old context; deleting them now could hit the new context's objects.
    buffersVBO[0] = buffersVBO[1] = 0;
    buffersLost = true;
}

void ParticleEmitter::postStep()
{
    // While the buffers are lost there is nothing to update, and setupVBO will upload the current
    // array in full.
    if (buffersLost || !quads || maxParticleCount == 0) return;
    // Slot i writes quad i here, and every quad past the last living particle's is collapsed.
    uploadedQuads = std::min(liveQuadEnd, maxParticleCount);
    if (uploadedQuads == 0) return;
    engine::GLStateCache::bindVertexBuffer(buffersVBO[0]);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(sizeof(V3F_C4B_T2F_Quad)) * uploadedQuads, quads.get());
    engine::GLStateCache::bindVertexBuffer(0);
    ENGINE_CHECK_GL_ERROR();
}

void ParticleEmitter::draw(engine::Renderer* renderer, const engine::AffineTransform& transform)
{
    if (!texture || batchNodeType != BatchNodeType::OWN_BUFFERS || !quads || maxParticleCount == 0) return;
    // The command runs later, when the caller's transform may be gone, so a copy is kept in the
    // emitter for the lambda to read.
    drawTransform = transform;
    drawCommand.init(getGlobalZOrder());
    renderer->addCommand(&drawCommand);
}

void ParticleEmitter::onDraw(const engine::AffineTransform& t)
{
    if (!texture || !quads) return;
    // Has to come before the zero test, because setupVBO also sets uploadedQuads.
    if (buffersLost) setupVBO();
    if (uploadedQuads == 0) return;
    if (!particlegl::useProgram(t)) return;
    engine::GLStateCache::bindTexture2D(texture->getName());
    engine::GLStateCache::blendFunc(blendFunc);
    engine::GLStateCache::bindVertexBuffer(buffersVBO[0]);
    engine::pointQuadVertexAttribs();
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffersVBO[1]);
    // Two triangles take six indices per quad, so 30 quads draw 180 indices; nullptr means offset
    // zero in the bound index buffer.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(uploadedQuads * 6), GL_UNSIGNED_SHORT, nullptr);
    engine::GLStateCache::bindVertexBuffer(0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    if (engine::Renderer* renderer = engine::Renderer::peekInstance()) renderer->addDrawnBatch(uploadedQuads);
    ENGINE_CHECK_GL_ERROR();
}

// Resets the rectangle to the whole texture, so a sub-rectangle must be set after this call.
// Setting the same texture again returns early and leaves the rectangle alone.
void ParticleEmitter::setTexture(engine::Texture2D* tex)
{
    if (tex == texture) return;
    // The new texture is retained before the old one is released, and null is accepted as a way to
    // drop the texture.
    if (tex) tex->retain();
    if (texture) texture->release();
    texture = tex;
    updateBlendFunc();
    rectInPixels =
        tex ? engine::Rect(0, 0, static_cast<float>(tex->getPixelsWide()), static_cast<float>(tex->getPixelsHigh()))
            : engine::Rect::ZERO;
    rotated = false;
    if (batchNodeType == BatchNodeType::OWN_BUFFERS) initTexCoordsWithRect();
}

// Only stores the values; coordinates already in the quads change when initTexCoordsWithRect next
// runs.
void ParticleEmitter::setSpriteFrameRect(const engine::Rect& rect, bool isRotated)
{
    rectInPixels = rect;
    rotated = isRotated;
}

void ParticleEmitter::setBlendFunc(const engine::BlendFunc& f)
{
    if (f == blendFunc) return;
    blendFunc = f;
    updateBlendFunc();
}

// Premultiplied blending adds the source colour unscaled, so opacity must be multiplied into RGB
// as well, which opacityModifyRGB requests. If the texture's alpha is not premultiplied, the blend
// function is replaced instead, so blendFunc can differ from what setBlendFunc was given.
void ParticleEmitter::updateBlendFunc()
{
    if (batchNodeType != BatchNodeType::OWN_BUFFERS || !texture) return;
    opacityModifyRGB = false;
    if (blendFunc == engine::BlendFunc::ALPHA_PREMULTIPLIED) {
        if (texture->hasPremultipliedAlpha())
            opacityModifyRGB = true;
        else
            blendFunc = engine::BlendFunc::ALPHA_NON_PREMULTIPLIED;
    }
}

void ParticleEmitter::setBlendAdditive(bool isAdditive)
{
    if (isAdditive) {
        blendFunc = engine::BlendFunc::ADDITIVE;
        return;
    }
    blendFunc.dst = GL_ONE_MINUS_SRC_ALPHA;
    // With no texture yet, premultiplied alpha is assumed and the source factor is GL_ONE.
    blendFunc.src = !texture || texture->hasPremultipliedAlpha() ? GL_ONE : GL_SRC_ALPHA;
}

bool ParticleEmitter::isBlendAdditive() const
{
    return blendFunc == engine::BlendFunc::ADDITIVE;
}

engine::BlendFunc ParticleEmitter::optionsBlendFunc() const
{
    // Premultiplied alpha wins when both flags are set.
    if (premultipliedAlpha) return engine::BlendFunc::ALPHA_PREMULTIPLIED;
    if (additive) return engine::BlendFunc::ADDITIVE;
    return engine::BlendFunc::ALPHA_NON_PREMULTIPLIED;
}

// Returns null for an index out of range or when the mode's storage is absent, so callers must
// test the result.
V3F_C4B_T2F_Quad* ParticleEmitter::quadAt(int index)
{
    if (index < 0 || index >= maxParticleCount) return nullptr;
    if (batchNodeType == BatchNodeType::OWN_BUFFERS) return quads ? &quads[index] : nullptr;
    if (!effect) return nullptr;
    int capacity = 0;
    V3F_C4B_T2F_Quad* base = effect->getEmitterQuads(this, &capacity);
    // Summed in 64 bits so it cannot overflow. With atlasIndex 100 and capacity 120, index 19
    // gives quad 119 and index 20 gives null.
    const long long at = static_cast<long long>(atlasIndex) + index;
    if (!base || at >= capacity) return nullptr;
    return &base[at];
}

void ParticleEmitter::initTexCoordsWithRect()
{
    engine::Texture2D* tex = texture;
    if (batchNodeType == BatchNodeType::SHARED_ATLAS && effect) tex = effect->getTexture();
    if (!tex || tex->getPixelsWide() <= 0 || tex->getPixelsHigh() <= 0) return;
    const float wide = static_cast<float>(tex->getPixelsWide());
    const float high = static_cast<float>(tex->getPixelsHigh());
    const engine::Rect& r = rectInPixels;
    float left, right, top, bottom;
    // A rotated frame lies on its side in the texture, so width and height swap axes. A 32x16
    // rectangle at (64, 0) in a 128x128 texture spans u 0.5 to 0.625 and v 0 to 0.25; unrotated it
    // spans u 0.5 to 0.75 and v 0 to 0.125.
    if (rotated) {
        left = r.origin.x / wide;
        right = (r.origin.x + r.size.height) / wide;
        top = r.origin.y / high;
        bottom = (r.origin.y + r.size.width) / high;
    } else {
        left = r.origin.x / wide;
        right = left + r.size.width / wide;
        top = r.origin.y / high;
        bottom = top + r.size.height / high;
    }
    for (int i = 0; i < maxParticleCount; ++i) {
        V3F_C4B_T2F_Quad* q = quadAt(i);
        // Quads are contiguous, so once one is missing the later ones are too.
        if (!q) break;
        if (rotated) {
            // Quarter turn: the quad's bottom edge reads the left column of the texture area, and
            // its left edge reads the top row.
            q->bl.u = left, q->bl.v = top;
            q->br.u = left, q->br.v = bottom;
            q->tl.u = right, q->tl.v = top;
            q->tr.u = right, q->tr.v = bottom;
        } else {
            q->bl.u = left, q->bl.v = bottom;
            q->br.u = right, q->br.v = bottom;
            q->tl.u = left, q->tl.v = top;
            q->tr.u = right, q->tr.v = top;
        }
    }
}

// Resolves the same storage as quadAt, but once for a whole loop. The result holds a raw pointer,
// so it must not outlive a change of arrays, atlas or atlasIndex.
ParticleQuadFrame ParticleEmitter::quadFrame()
{
    ParticleQuadFrame f;
    if (batchNodeType == BatchNodeType::OWN_BUFFERS) {
        f.base = quads.get();
        f.limit = quads ? maxParticleCount : 0;
    } else if (effect) {
        int capacity = 0;
        V3F_C4B_T2F_Quad* base = effect->getEmitterQuads(this, &capacity);
        // With capacity 120, atlasIndex 100 and 50 slots, room is 20 and only slots 0 to 19 can be
        // written.
        const long long room = static_cast<long long>(capacity) - static_cast<long long>(atlasIndex);
        if (base && room > 0) {
            f.base = base + atlasIndex;
            f.limit = static_cast<int>(std::min<long long>(room, maxParticleCount));
        }
    }
    if (batchNodeType != BatchNodeType::OWN_BUFFERS) {
        f.offsetX = getPositionX();
        f.offsetY = getPositionY();
    }
    if (batchNodeType == BatchNodeType::BATCH && effect) {
        f.collapse = !effect->isEffectVisible();
        f.mirror = true;
        const engine::Vec2& at = effect->getPosition();
        f.atX = at.x;
        f.atY = at.y;
        f.flipX = effect->IsFlipX();
        f.flipY = effect->IsFlipY();
    }
    f.opacity = static_cast<float>(getDisplayedOpacity());
    f.opacityModifyRGB = opacityModifyRGB;
    // Unrotated sizes serve turned frames too, since the texture coordinates undo the turn. A
    // 64x32 rectangle gives 32 and 16.
    f.halfWide = rectInPixels.size.width * 0.5f;
    f.halfHigh = rectInPixels.size.height * 0.5f;
    return f;
}

void ParticleEmitter::noteMissingQuad()
{
    if (batchNodeType == BatchNodeType::SHARED_ATLAS && !missingAtlasLogged) {
        // Once per emitter: this runs for every particle of every frame.
        engine::log("updateQuadWithParticle err. atlas nullptr");
        missingAtlasLogged = true;
    }
}

void ParticleEmitter::updateQuadWithParticle(const Particle& p, const engine::Vec2& centre)
{
    // Storage must exist before quadFrame copies its pointer and limit.
    if (batchNodeType == BatchNodeType::OWN_BUFFERS && !quads) ensureStorage();
    const ParticleQuadFrame frame = quadFrame();
    if (V3F_C4B_T2F_Quad* quad = frame.quad(p.atlasIndex)) {
        frame.write(*quad, p, centre.x, centre.y);
    } else {
        noteMissingQuad();
    }
}

void ParticleEmitter::updateColor(const Particle& p)
{
    const ParticleQuadFrame frame = quadFrame();
    if (V3F_C4B_T2F_Quad* quad = frame.quad(p.atlasIndex)) frame.writeColor(*quad, p);
}

// Visits every slot and skips inactive ones. In own-buffer mode the new colours reach the GPU with
// the next upload.
void ParticleEmitter::updateColor()
{
    if (!activeFlags || activeCount == 0) return;
    const ParticleQuadFrame frame = quadFrame();
    for (int i = 0; i < maxParticleCount; ++i) {
        if (!activeFlags[i]) continue;
        if (V3F_C4B_T2F_Quad* quad = frame.quad(particles[i].atlasIndex)) frame.writeColor(*quad, particles[i]);
    }
}

void ParticleEmitter::updateDisplayedOpacity(uint8_t parentOpacity)
{
    // The base call comes first because quadFrame reads the displayed opacity it updates.
    engine::Node::updateDisplayedOpacity(parentOpacity);
    updateColor();
}

// Four corners on one point have no area, so nothing is drawn; colour and texture coordinates stay
// in the quad.
void ParticleEmitter::disableParticle(int i)
{
    V3F_C4B_T2F_Quad* q = quadAt(i);
    if (!q) return;
    q->tl.x = q->tl.y = q->bl.x = q->bl.y = q->tr.x = q->tr.y = q->br.x = q->br.y = 0.0f;
}

void ParticleEmitter::disableAllParticles()
{
    for (int i = 0; i < maxParticleCount; ++i) {
        V3F_C4B_T2F_Quad* q = quadAt(i);
        if (!q) break;
        q->tl.x = q->tl.y = q->bl.x = q->bl.y = q->tr.x = q->tr.y = q->br.x = q->br.y = 0.0f;
    }
}

// Attaches the emitter to an effect and adopts its modes, or with null detaches it and returns it
// to own buffers.
void ParticleEmitter::setEffect(ParticleEffect* owner)
{
    if (owner) {
        batchNodeType = owner->getBatchNodeType();
        positionType = owner->getPositionType();
        // Mode and effect are set before the copy so that quadAt resolves to the atlas while
        // quads[i] still reads the own array.
        effect = owner;
        if (batchNodeType == BatchNodeType::SHARED_ATLAS) {
            // Quads already written move into the atlas; the own arrays and buffers go.
            for (int i = 0; quads && i < maxParticleCount; ++i)
                if (V3F_C4B_T2F_Quad* q = quadAt(i)) *q = quads[i];
            releaseOwnBuffers();
        }
        return;
    }
    // Read before effect is cleared, as the pointer is the only way to the atlas texture here.
    engine::Texture2D* atlasTexture = effect ? effect->getTexture() : nullptr;
    effect = nullptr;
    if (batchNodeType == BatchNodeType::OWN_BUFFERS) return;
    // Must precede allocMemory, which refuses any other mode.
    batchNodeType = BatchNodeType::OWN_BUFFERS;
    initAtlasIndex();
    atlasIndex = 0;
    // An emitter that has not played yet gets its own arrays when it first does.
    if (particles) {
        if (!allocMemory()) return;
        initIndices();
        buffersLost = true;
    }
    drawCommand.func = [this]() { onDraw(drawTransform); };
    if (atlasTexture) setTexture(atlasTexture);
    // setTexture returns early for an unchanged texture, which would leave newly allocated quads
    // with zero coordinates.
    initTexCoordsWithRect();
}
