// A text label drawn with a TTF font through FreeType: size, colour, alignment, maximum line
// width with wrapping (CJK text wraps without spaces), outline and shadow. The text is laid
// out at once (the content size is the measured size) and drawn into a texture of its own
// when next drawn. The font file is found through the search paths; when it is missing the
// installed CJK font stands in, then DejaVu.
#pragma once

#include <string>

#include "engine/nodes/Node.h"
#include "engine/render/RenderCommand.h"
#include "engine/render/TextLayout.h"
#include "engine/render/VertexTypes.h"

namespace engine {

class Texture2D;

class Label : public Node {
public:
    // Dimensions 0 x 0 fit the box to the text; a width wraps lines at it.
    static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                const Size& dimensions = Size(), TextHAlignment hAlign = TextHAlignment::LEFT,
                                TextVAlignment vAlign = TextVAlignment::TOP);

    Label() = default;
    ~Label() override;
    bool init() override;
    bool init(const std::string& text, const std::string& fontFile, float fontSize, const Size& dimensions,
              TextHAlignment hAlign, TextVAlignment vAlign);

    // Text in UTF-8; bad bytes show as replacement characters.
    void setString(const std::string& text);
    const std::string& getString() const { return m_text; }
    void setFontFile(const std::string& fontFile);
    const std::string& getFontFile() const { return m_fontFile; }
    void setFontSize(float size);
    float getFontSize() const { return m_fontSize; }

    // The colour of the glyphs; the node colour (setColor) is the same colour's RGB.
    void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const { return m_style.textColor; }
    void setColor(const Color3B& color) override;

    void setAlignment(TextHAlignment hAlign);
    void setAlignment(TextHAlignment hAlign, TextVAlignment vAlign);
    TextHAlignment getHorizontalAlignment() const { return m_style.hAlign; }
    TextVAlignment getVerticalAlignment() const { return m_style.vAlign; }
    // Lines longer than this wrap (0: no limit).
    void setMaxLineWidth(float width);
    float getMaxLineWidth() const { return m_style.maxLineWidth; }
    void setDimensions(float width, float height);
    const Size& getDimensions() const { return m_style.dimensions; }

    // An outline of `width` pixels around each glyph.
    void enableOutline(const Color4B& color, int width);
    // A copy of the text (or of its outline) shifted by `offset` points, under the text.
    void enableShadow(const Color4B& color, const Size& offset);
    void disableEffect();

    // Laid-out lines (for tests and rich text).
    int getStringNumLines() const { return static_cast<int>(m_layout.getLines().size()); }
    // The texture holding the drawn text (made on demand); null for empty text.
    Texture2D* getTexture();

    void updateDisplayedOpacity(uint8_t parentOpacity) override;
    // A tint cascading from a parent scales the baked colours.
    void updateDisplayedColor(const Color3B& parentColor) override;
    void draw(Renderer* renderer, const AffineTransform& transform) override;

private:
    // The font file is looked up once per name, not on every text change.
    void resolveFont();
    void relayout();
    void updateTexture();
    void updateQuadColor();

    std::string m_text;
    std::u32string m_codePoints;
    std::string m_fontFile;
    std::string m_fontPath;
    float m_fontSize = 12;
    TextStyle m_style;
    TextLayout m_layout;
    bool m_textureDirty = true;
    Texture2D* m_texture = nullptr;
    V3F_C4B_T2F_Quad m_quad;
    QuadCommand m_quadCommand;
};

}  // namespace engine
