// An offscreen target: what is visited between begin() and end() is drawn into a texture
// (through a framebuffer, with an optional depth/stencil buffer) at that point of the frame,
// and the texture is shown by the node's sprite. The pixels can be read back after the frame.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Color.h"
#include "engine/nodes/Node.h"
#include "engine/render/GLHeaders.h"
#include "engine/render/Mat4.h"
#include "engine/render/RenderCommand.h"
#include "engine/render/Texture2D.h"

namespace engine {

class Sprite;

class RenderTexture : public Node {
public:
    // A target of w x h points. With depthStencil true it gets a 24-bit depth and 8-bit stencil
    // buffer (for clipping nodes drawn into it). Null (and a log line) when GL refuses it.
    static RenderTexture* create(int width, int height,
                                 Texture2D::PixelFormat format = Texture2D::PixelFormat::RGBA8888,
                                 bool depthStencil = false);

    RenderTexture() = default;
    ~RenderTexture() override;
    using Node::init;
    bool init(int width, int height, Texture2D::PixelFormat format, bool depthStencil);

    // Commands queued from here to end() draw into the texture, in the target's own space
    // (origin bottom left, one point per pixel). Visit nodes with Renderer::getInstance(). A target
    // may be begun more than once in a frame: what each pair queues is drawn, in order.
    void begin();
    void beginWithClear(float r, float g, float b, float a);
    void end();
    // Clears the texture at this point of the frame (a begin and end with nothing between).
    void clear(float r, float g, float b, float a);

    // The sprite that shows the texture (upright), drawn as this node's content.
    Sprite* getSprite() const { return m_sprite; }
    Texture2D* getTexture() const { return m_texture; }

    // Reads the texture's pixels now: rows of RGBA, top row first (after the frame that drew
    // them). False when the target is unusable.
    bool readPixels(std::vector<uint8_t>* rgba, int* width, int* height) const;

    void visit(Renderer* renderer, const AffineTransform& parentTransform, bool parentDirty) override;

private:
    void onBegin();
    void onEnd();
    void onClear();

    Texture2D* m_texture = nullptr;  // retained
    Sprite* m_sprite = nullptr;      // retained
    GLuint m_fbo = 0;
    GLuint m_depthStencil = 0;
    GLuint m_stencilOnly = 0;
    int m_width = 0;
    int m_height = 0;
    float m_clearColor[4] = {0, 0, 0, 0};
    int m_beginDepth = 0;  // begins run without their end yet, while the frame is drawn
    GLint m_oldFbo = 0;
    GLint m_oldViewport[4] = {0, 0, 0, 0};
    Mat4 m_oldProjection;
    GroupCommand m_group;
    CustomCommand m_beginCommand;
    CustomCommand m_endCommand;
    CustomCommand m_clearCommand;
};

}  // namespace engine
