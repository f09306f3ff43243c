// A quad atlas: a texture and a growable array of quads drawn with one call through its own
// vertex and index buffers. Particle effects and batches keep their quads here. The caller
// sets program, uniforms and blend function before drawing. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/render/GLHeaders.h"
#include "engine/render/VertexTypes.h"

namespace engine {

class Texture2D;

class TextureAtlas : public Ref {
public:
    // Quads are indexed with 16 bits, so one atlas holds at most this many.
    static constexpr int MAX_CAPACITY = 16384;

    static TextureAtlas* create(const std::string& file, int capacity);
    static TextureAtlas* createWithTexture(Texture2D* texture, int capacity);

    TextureAtlas() = default;
    ~TextureAtlas() override;
    bool init(Texture2D* texture, int capacity);

    Texture2D* getTexture() const { return m_texture; }
    void setTexture(Texture2D* texture);
    int getTotalQuads() const { return m_totalQuads; }
    int getCapacity() const { return static_cast<int>(m_quads.size()); }
    // The quads (capacity of them); after writing into them call setDirty(true).
    V3F_C4B_T2F_Quad* getQuads() { return m_quads.data(); }
    const V3F_C4B_T2F_Quad* getQuads() const { return m_quads.data(); }
    void setDirty(bool dirty) { m_dirty = dirty; }
    bool isDirty() const { return m_dirty; }

    // Index arguments outside the valid range are refused with a log line and change nothing.
    // Replaces quad `index` (< capacity); the total grows to cover it.
    void updateQuad(const V3F_C4B_T2F_Quad& quad, int index);
    // Inserts before `index` (<= total), moving later quads up; refused when full.
    void insertQuad(const V3F_C4B_T2F_Quad& quad, int index);
    void insertQuads(const V3F_C4B_T2F_Quad* quads, int index, int amount);
    void removeQuadAtIndex(int index);
    void removeQuadsAtIndex(int index, int amount);
    void removeAllQuads() { m_totalQuads = 0; }
    // Moves `amount` quads starting at `oldIndex` to start at `newIndex`, shifting the others.
    void moveQuadsFromIndex(int oldIndex, int amount, int newIndex);
    // Moves the quads from `index` to the end so that they start at `newIndex`.
    void moveQuadsFromIndex(int index, int newIndex);
    // Zeroes `amount` quads from `index` (within capacity).
    void fillWithEmptyQuadsFromIndex(int index, int amount);
    // Grows the total by `amount` quads (within capacity).
    void increaseTotalQuadsWith(int amount);
    // New capacity (quads past it are dropped). False (and a log line) beyond MAX_CAPACITY.
    bool resizeCapacity(int capacity);

    // Draws quads [start, start + count) with the current program; uploads changes first.
    void drawNumberOfQuads(int count, int start = 0);
    void drawQuads() { drawNumberOfQuads(m_totalQuads, 0); }

private:
    bool checkRange(int index, int amount, int limit, const char* what) const;
    void setupBuffers();

    Texture2D* m_texture = nullptr;  // retained
    std::vector<V3F_C4B_T2F_Quad> m_quads;
    int m_totalQuads = 0;
    bool m_dirty = true;
    GLuint m_vbo = 0;
    GLuint m_ibo = 0;
    int m_bufferCapacity = 0;
};

}  // namespace engine
