/*
 * Edits an array of quads in memory and copies it to GL only when drawing. The array is as long as
 * the capacity, and its first m_totalQuads entries are the live ones. Edits of live quads set
 * m_dirty; drawNumberOfQuads then builds the buffers if they are absent or of another capacity,
 * uploads if dirty, and issues one indexed draw.
 */
#include "engine/render/TextureAtlas.h"

#include <algorithm>
#include <cstring>

#include "engine/Log.h"
#include "engine/render/GLError.h"
#include "engine/render/GLStateCache.h"
#include "engine/render/QuadBuffers.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

namespace engine {

TextureAtlas* TextureAtlas::create(const std::string& file, int capacity)
{
    Texture2D* texture = TextureCache::getInstance()->addImage(file);
    if (!texture) return nullptr;
    return createWithTexture(texture, capacity);
}

TextureAtlas* TextureAtlas::createWithTexture(Texture2D* texture, int capacity)
{
    return createAutoreleased<TextureAtlas>(texture, capacity);
}

TextureAtlas::~TextureAtlas()
{
    if (m_texture) m_texture->release();
    if (m_vbo) glDeleteBuffers(1, &m_vbo);
    if (m_ibo) glDeleteBuffers(1, &m_ibo);
}

bool TextureAtlas::init(Texture2D* texture, int capacity)
{
    if (capacity < 0 || capacity > MAX_CAPACITY) {
        log("TextureAtlas: capacity %d is out of range", capacity);
        return false;
    }
    setTexture(texture);
    m_quads.assign(static_cast<size_t>(capacity), V3F_C4B_T2F_Quad{});
    return true;
}

// Null is accepted and drops the current texture; drawNumberOfQuads then draws nothing.
void TextureAtlas::setTexture(Texture2D* texture)
{
    if (texture == m_texture) return;
    if (texture) texture->retain();
    if (m_texture) m_texture->release();
    m_texture = texture;
}

// The end of the range may touch the limit: with a limit of 5, index 5 passes with amount 0 but
// not with amount 1. insertQuads relies on this to append at the end.
bool TextureAtlas::checkRange(int index, int amount, int limit, const char* what) const
{
    if (index < 0 || amount < 0 || index + amount > limit) {
        log("TextureAtlas: %s index %d amount %d outside 0..%d", what, index, amount, limit);
        return false;
    }
    return true;
}

void TextureAtlas::updateQuad(const V3F_C4B_T2F_Quad& quad, int index)
{
    if (!checkRange(index, 1, getCapacity(), "updateQuad")) return;
    m_quads[static_cast<size_t>(index)] = quad;
    // Writing past the end makes the gap live as well: with 3 quads, updating index 7 gives a
    // total of 8, and entries 3 to 6 are drawn with whatever they hold.
    m_totalQuads = std::max(m_totalQuads, index + 1);
    m_dirty = true;
}

void TextureAtlas::insertQuad(const V3F_C4B_T2F_Quad& quad, int index)
{
    insertQuads(&quad, index, 1);
}

void TextureAtlas::insertQuads(const V3F_C4B_T2F_Quad* quads, int index, int amount)
{
    if (!quads || !checkRange(index, 0, m_totalQuads, "insertQuads")) return;
    if (amount <= 0) return;
    if (m_totalQuads + amount > getCapacity()) {
        log("TextureAtlas: insertQuads of %d exceeds capacity %d", amount, getCapacity());
        return;
    }
    auto at = m_quads.begin() + index;
    // Copies from the last quad down because the ranges overlap. With 5 quads, inserting 2 at
    // index 1 moves quads 1 to 4 up to 3 to 6.
    std::move_backward(at, m_quads.begin() + m_totalQuads, m_quads.begin() + m_totalQuads + amount);
    std::copy(quads, quads + amount, at);
    m_totalQuads += amount;
    m_dirty = true;
}

void TextureAtlas::removeQuadAtIndex(int index)
{
    removeQuadsAtIndex(index, 1);
}

void TextureAtlas::removeQuadsAtIndex(int index, int amount)
{
    if (!checkRange(index, amount, m_totalQuads, "removeQuadsAtIndex")) return;
    // Closes the gap from the front: with 5 quads, removing 2 at index 1 moves quads 3 and 4 to 1
    // and 2. The entries past the new total keep their old contents.
    std::move(m_quads.begin() + index + amount, m_quads.begin() + m_totalQuads, m_quads.begin() + index);
    m_totalQuads -= amount;
    m_dirty = true;
}

void TextureAtlas::moveQuadsFromIndex(int oldIndex, int amount, int newIndex)
{
    if (!checkRange(oldIndex, amount, m_totalQuads, "moveQuadsFromIndex") ||
        !checkRange(newIndex, amount, m_totalQuads, "moveQuadsFromIndex")) {
        return;
    }
    if (oldIndex == newIndex || amount == 0) return;
    auto first = m_quads.begin();
    // newIndex is the block's position after the move. Moving 2 quads from 4 to 1 rotates entries
    // 1 to 5, so the former 1 to 3 end up at 3 to 5.
    if (newIndex < oldIndex) {
        std::rotate(first + newIndex, first + oldIndex, first + oldIndex + amount);
    } else {
        std::rotate(first + oldIndex, first + oldIndex + amount, first + newIndex + amount);
    }
    m_dirty = true;
}

void TextureAtlas::moveQuadsFromIndex(int index, int newIndex)
{
    // The target is checked against the capacity and the total stays as it was, so quads that land
    // past it are not drawn until increaseTotalQuadsWith covers them.
    if (!checkRange(index, 0, m_totalQuads, "moveQuadsFromIndex")) return;
    int amount = m_totalQuads - index;
    if (!checkRange(newIndex, amount, getCapacity(), "moveQuadsFromIndex")) return;
    std::copy(m_quads.begin() + index, m_quads.begin() + m_totalQuads, m_quads.begin() + newIndex);
    m_dirty = true;
}

void TextureAtlas::fillWithEmptyQuadsFromIndex(int index, int amount)
{
    if (!checkRange(index, amount, getCapacity(), "fillWithEmptyQuadsFromIndex")) return;
    std::fill(m_quads.begin() + index, m_quads.begin() + index + amount, V3F_C4B_T2F_Quad{});
    for (int i = index; i < index + amount; ++i) {
        V3F_C4B_T2F_Quad& q = m_quads[static_cast<size_t>(i)];
        q.tl.color = q.bl.color = q.tr.color = q.br.color = Color4B(0, 0, 0, 0);
    }
    m_dirty = true;
}

void TextureAtlas::increaseTotalQuadsWith(int amount)
{
    if (!checkRange(m_totalQuads, amount, getCapacity(), "increaseTotalQuadsWith")) return;
    m_totalQuads += amount;
    m_dirty = true;
}

bool TextureAtlas::resizeCapacity(int capacity)
{
    if (capacity < 0 || capacity > MAX_CAPACITY) {
        log("TextureAtlas: cannot resize to %d quads", capacity);
        return false;
    }
    // Only the array changes here. The next draw finds m_bufferCapacity different and sets the GL
    // buffers up again.
    m_quads.resize(static_cast<size_t>(capacity), V3F_C4B_T2F_Quad{});
    m_totalQuads = std::min(m_totalQuads, capacity);
    m_dirty = true;
    return true;
}

void TextureAtlas::setupBuffers()
{
    if (!m_vbo) glGenBuffers(1, &m_vbo);
    if (!m_ibo) glGenBuffers(1, &m_ibo);
    m_bufferCapacity = getCapacity();
    setupQuadBuffers(m_vbo, m_ibo, m_bufferCapacity);
    m_dirty = true;
}

void TextureAtlas::drawNumberOfQuads(int count, int start)
{
    if (count <= 0 || !m_texture) return;
    if (!checkRange(start, count, m_totalQuads, "drawNumberOfQuads")) return;
    if (!m_vbo || m_bufferCapacity != getCapacity()) setupBuffers();
    GLStateCache::bindTexture2D(m_texture->getName());
    GLStateCache::bindVertexBuffer(m_vbo);
    // Uploads the whole live range, not just the part being drawn, because clearing the flag also
    // speaks for later draws of other quads.
    if (m_dirty) {
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(sizeof(V3F_C4B_T2F_Quad) * m_totalQuads),
                        m_quads.data());
        m_dirty = false;
    }
    pointQuadVertexAttribs();
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_ibo);
    // Each quad takes six 16-bit indices, and the last argument is a byte offset into the bound
    // index buffer: start 10 gives 120 bytes, and count 5 gives 30 indices.
    glDrawElements(GL_TRIANGLES, count * 6, GL_UNSIGNED_SHORT,
                   reinterpret_cast<void*>(static_cast<uintptr_t>(start) * 6 * sizeof(uint16_t)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    ENGINE_CHECK_GL_ERROR();
    if (Renderer* r = Renderer::peekInstance()) r->addDrawnBatch(count);
}

}  // namespace engine
