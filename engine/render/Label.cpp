/*
 * Turns a UTF-8 string and a text style into one textured quad. Setters that can alter the
 * measured size run relayout, which picks the font, measures the text, sets the content size and
 * marks the texture stale; colour and alignment changes just mark it stale. Drawing the glyphs
 * waits for getTexture, which draw calls and which rasterises into a texture the label owns.
 * Opacity and a parent's tint stay out of the texture: they go into the quad's vertex colours, so
 * fading a label does not rasterise it again.
 */
#include "engine/render/Label.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/FontFreeType.h"
#include "engine/render/GLProgramCache.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/Utf8.h"

namespace engine {

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, TextHAlignment hAlign, TextVAlignment vAlign)
{
    return createAutoreleased<Label>(text, fontFile, fontSize, dimensions, hAlign, vAlign);
}

Label::~Label()
{
    // The label made this texture with new in updateTexture, so it drops its own reference here.
    if (m_texture) m_texture->release();
}

bool Label::init()
{
    return init("", "", 12, Size(), TextHAlignment::LEFT, TextVAlignment::TOP);
}

bool Label::init(const std::string& text, const std::string& fontFile, float fontSize, const Size& dimensions,
                 TextHAlignment hAlign, TextVAlignment vAlign)
{
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    m_text = text;
    m_codePoints = decodeUtf8(text);
    m_fontFile = fontFile;
    m_fontSize = fontSize;
    m_style.dimensions = dimensions;
    m_style.hAlign = hAlign;
    m_style.vAlign = vAlign;
    // Must come before relayout, which passes the resolved m_fontPath on to the font lookup.
    resolveFont();
    relayout();
    return true;
}

void Label::resolveFont()
{
    m_fontPath = m_fontFile.empty() ? std::string() : FileUtils::getInstance()->fullPathForFilename(m_fontFile);
    if (m_fontPath.empty() && !m_fontFile.empty()) {
        // Said once per font name: every label of a missing font would say it again.
        static std::set<std::string> reported;
        if (reported.insert(m_fontFile).second) log("Label: font %s not found, using a fallback", m_fontFile.c_str());
    }
}

void Label::relayout()
{
    // Fonts are fetched at whole pixel sizes of at least 1: a size of 12.5 gives 13, and 0.4
    // rounds to 0 and is raised to 1.
    int pixelSize = std::max(1, static_cast<int>(std::lround(m_fontSize)));
    // The outline size is part of the font request, so a changed outline needs a relayout and not
    // just a redraw.
    m_style.font = FontFreeType::get(m_fontPath, pixelSize, m_style.outlineSize);
    m_layout.layout(m_codePoints, m_style);
    setContentSize(m_layout.getSize());
    m_textureDirty = true;
}

void Label::setString(const std::string& text)
{
    if (text == m_text) return;
    m_text = text;
    m_codePoints = decodeUtf8(text);
    relayout();
}

void Label::setFontFile(const std::string& fontFile)
{
    if (fontFile == m_fontFile) return;
    m_fontFile = fontFile;
    resolveFont();
    relayout();
}

void Label::setFontSize(float size)
{
    if (size == m_fontSize) return;
    m_fontSize = size;
    relayout();
}

void Label::setTextColor(const Color4B& color)
{
    if (color == m_style.textColor) return;
    m_style.textColor = color;
    // Node's version is called directly because m_style.textColor, alpha included, is already
    // stored. The node colour has to match the RGB baked into the texture, since updateQuadColor
    // divides by it.
    Node::setColor(Color3B(color.r, color.g, color.b));
    m_textureDirty = true;
}

void Label::setColor(const Color3B& color)
{
    Node::setColor(color);
    // A node colour has no alpha, so the text colour keeps the alpha it had.
    Color4B c(color, m_style.textColor.a);
    if (c == m_style.textColor) return;
    m_style.textColor = c;
    m_textureDirty = true;
}

void Label::setAlignment(TextHAlignment hAlign)
{
    setAlignment(hAlign, m_style.vAlign);
}

void Label::setAlignment(TextHAlignment hAlign, TextVAlignment vAlign)
{
    if (hAlign == m_style.hAlign && vAlign == m_style.vAlign) return;
    m_style.hAlign = hAlign;
    m_style.vAlign = vAlign;
    // The content size stays as it is; updateTexture lays the lines out again with the new
    // alignment before it rasterises.
    m_textureDirty = true;
}

void Label::setMaxLineWidth(float width)
{
    if (width == m_style.maxLineWidth) return;
    m_style.maxLineWidth = width;
    relayout();
}

void Label::setDimensions(float width, float height)
{
    if (Size(width, height) == m_style.dimensions) return;
    m_style.dimensions = Size(width, height);
    relayout();
}

void Label::enableOutline(const Color4B& color, int width)
{
    m_style.outlineColor = color;
    // A negative width counts as no outline.
    m_style.outlineSize = std::max(0, width);
    relayout();
}

void Label::enableShadow(const Color4B& color, const Size& offset)
{
    m_style.shadow = true;
    m_style.shadowColor = color;
    m_style.shadowOffset = Vec2(offset.width, offset.height);
    relayout();
}

void Label::disableEffect()
{
    // Shadow colour and offset and the outline colour stay stored; clearing the flag and the size
    // is what turns the effects off.
    m_style.shadow = false;
    m_style.outlineSize = 0;
    relayout();
}

Texture2D* Label::getTexture()
{
    if (m_textureDirty) updateTexture();
    return m_texture;
}

void Label::updateTexture()
{
    // Cleared before the work, so after an empty or failed result getTexture returns null without
    // trying again until a setter marks the texture stale.
    m_textureDirty = false;
    // Colours and alignment may have changed since the last layout; laying out again is cheap.
    m_layout.layout(m_codePoints, m_style);
    int w = 0, h = 0;
    std::vector<uint8_t> px = m_layout.rasterise(&w, &h);
    // No pixels means nothing to show, as with empty text. Dropping the old texture makes draw
    // skip the label instead of showing the previous string.
    if (px.empty()) {
        if (m_texture) m_texture->release();
        m_texture = nullptr;
        return;
    }
    if (!m_texture) m_texture = new Texture2D();
    if (!m_texture->initWithData(px.data(), Texture2D::PixelFormat::RGBA8888, w, h, true)) {
        m_texture->release();
        m_texture = nullptr;
        return;
    }
    // The picture covers the content box; row 0 (v = 0) is the top.
    float cw = static_cast<float>(w), ch = static_cast<float>(h);
    // Node space has y upwards while v runs down the picture, so the top corners take y = ch with
    // v = 0. The colours left blank here are filled by updateQuadColor below.
    m_quad.tl = V3F_C4B_T2F{0, ch, 0, {}, 0, 0};
    m_quad.bl = V3F_C4B_T2F{0, 0, 0, {}, 0, 1};
    m_quad.tr = V3F_C4B_T2F{cw, ch, 0, {}, 1, 0};
    m_quad.br = V3F_C4B_T2F{cw, 0, 0, {}, 1, 1};
    updateQuadColor();
}

void Label::updateQuadColor()
{
    // Colours are in the texture; the node's opacity scales the premultiplied texels, and a
    // parent's tint (displayed against own colour) scales their colour.
    unsigned o = getDisplayedOpacity();
    const Color3B& shown = getDisplayedColor();
    const Color3B& own = getColor();
    auto tint = [o](uint8_t shownC, uint8_t ownC) {
        // The texels already hold the own colour, so the vertex carries just the ratio. With own
        // 200, shown 100 and opacity 128, t = 127 and the result is 63. An own channel of 0 has no
        // ratio and counts as 255.
        unsigned t = ownC ? std::min(255u, shownC * 255u / ownC) : 255u;
        return static_cast<uint8_t>(t * o / 255);
    };
    Color4B c(tint(shown.r, own.r), tint(shown.g, own.g), tint(shown.b, own.b), static_cast<uint8_t>(o));
    m_quad.tl.color = m_quad.bl.color = m_quad.tr.color = m_quad.br.color = c;
}

void Label::updateDisplayedOpacity(uint8_t parentOpacity)
{
    Node::updateDisplayedOpacity(parentOpacity);
    updateQuadColor();
}

void Label::updateDisplayedColor(const Color3B& parentColor)
{
    Node::updateDisplayedColor(parentColor);
    updateQuadColor();
}

void Label::draw(Renderer* renderer, const AffineTransform& transform)
{
    if (!renderer) return;
    Texture2D* texture = getTexture();
    if (!texture) return;
    GLProgram* program = GLProgramCache::getInstance()->getGLProgram(GLProgramCache::SHADER_POSITION_TEXTURE_COLOR);
    // Quad and command are members, so the pointers handed to the renderer stay valid after this
    // call returns.
    m_quadCommand.init(getGlobalZOrder(), texture->getName(), program, BlendFunc::ALPHA_PREMULTIPLIED, &m_quad, 1,
                       transform);
    renderer->addCommand(&m_quadCommand);
}

}  // namespace engine
