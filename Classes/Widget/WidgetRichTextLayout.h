// The layout of rich text: a UTF-8 text with inline colour, size, picture and line-break markup
// broken into runs and pictures on lines no wider than a maximum width. Line breaks follow
// estimated character widths; runs are placed by the widths the sink reports. Safe for any
// bytes: it always ends and never reads past the text.
#pragma once

#include <cstddef>
#include <string>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

// What the layout draws with: a TTF label per run, a sprite per inline picture.
class WidgetRichTextSink {
public:
    virtual ~WidgetRichTextSink() = default;
    // Draws one run with its left edge at `left` and its centre at `centreY`; returns its width.
    virtual float addText(const std::string& text, float left, float centreY, const std::string& fontName,
                          float fontSize, const engine::Color3B& color) = 0;
    // Makes the picture `file` (a checked resource name) scaled by `scale` if the file exists,
    // and gives its scaled size; false when it does not exist.
    virtual bool makeImage(const std::string& file, float scale, engine::Size* size) = 0;
    // Places the picture made last with its centre at `centre`.
    virtual void placeImage(const engine::Vec2& centre) = 0;
};

struct WidgetRichTextLayout {
    // {f N} sizes are kept within this range, whatever the text asks for.
    static constexpr int MAX_TAG_FONT_SIZE = 100;
    static constexpr size_t FONT_NAME_MAX = 31;
    static constexpr size_t IMAGE_NAME_MAX = 15;

    // Starts a layout: the cursor at the top left, the base size and default colour given.
    void begin(const engine::Size& size, int spacing, const std::string& fontFile, float fontSize,
               const engine::Color3B& color, float scale);
    // Lays out `length` bytes of `text` (it ends at the first NUL) into a box `contentHeight`
    // high, drawing through `sink`. Afterwards cursorY is the block's height and maxLineWidth
    // its width.
    void layout(const char* text, size_t length, float contentHeight, WidgetRichTextSink* sink);

    float cursorX = 0;
    float cursorY = 0;
    std::string fontName = "Arail";  // at most FONT_NAME_MAX characters
    float curFontSize = 15;
    float lineWidth = 0;
    float lineHeight = 15;
    engine::Color3B curColor{255, 255, 255};
    std::string imageName;  // at most IMAGE_NAME_MAX characters
    int lineSpacing = 1;
    float imageScale = 1.0f;
    engine::Size layoutSize;
    // The widest line of every layout so far (never reset), truncated.
    int maxLineWidth = 0;
    // False: every '{' is an ordinary character, so text from a person is shown as typed.
    bool markup = true;

    // Of the layout under way.
    float baseSize = 15;
    engine::Color3B defaultColor{255, 255, 255};

private:
    void setMaxLen();
    void advanceLine();
};
