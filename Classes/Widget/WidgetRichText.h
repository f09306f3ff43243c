// A block of rich text: labels and inline pictures laid out from a UTF-8 text with a small
// markup ({c #rrggbb} ... {/c}, {f N} ... {/f}, {i name}, line breaks; "{{" is one literal brace),
// wrapping at a maximum width. Its content size is the laid-out block; its position is its lower-left corner.
#pragma once

#include <string>

#include "Widget/WidgetRichTextLayout.h"
#include "engine/nodes/Layer.h"

namespace engine {
class Sprite;
}

// Main thread only; nothing runs per frame.
class WidgetRichText : public engine::Layer, private WidgetRichTextSink {
public:
    // Lays `text` out at most `size.width` wide (a box `size.height` high while laying out),
    // with `lineSpacing` extra points between lines, in `fontFile` at `fontSize` and `color`,
    // pictures scaled by `imageScale`. Autoreleased; null for a null text.
    static WidgetRichText* create(const char* text, const engine::Size& size, int lineSpacing, const char* fontFile,
                                  float fontSize, const engine::Color3B& color, float imageScale);
    // An empty block of the window's size; setText lays it out later.
    static WidgetRichText* create();
    // As create(text, ...), with the markup read as plain characters (text a person typed).
    static WidgetRichText* createPlain(const char* text, const engine::Size& size, int lineSpacing,
                                       const char* fontFile, float fontSize, const engine::Color3B& color);
    // `text` with every brace doubled: laid out, it shows as written, its markup as plain characters.
    static std::string escapeMarkup(const std::string& text);

    WidgetRichText() = default;
    bool init() override;

    // The layout; false only for a null text.
    bool initRichText(const char* text, const engine::Size& size, int lineSpacing, const char* fontFile, float fontSize,
                      const engine::Color3B& color, float imageScale);
    // Removes every child and lays `text` out again with the settings of the last layout.
    void setText(const char* text);
    // Change the size or colour the next layout starts from, and lay the stored text out again.
    void setFontSize(int size);
    void setFontColor(const engine::Color3B& color);

    // The state of the last layout (cursor, sizes, widest line).
    const WidgetRichTextLayout& getLayout() const { return m_layout; }
    const std::string& getText() const { return textCopy; }

private:
    // WidgetRichTextSink: one label per run, one sprite per picture.
    float addText(const std::string& text, float left, float centreY, const std::string& fontName, float fontSize,
                  const engine::Color3B& color) override;
    bool makeImage(const std::string& file, float scale, engine::Size* size) override;
    void placeImage(const engine::Vec2& centre) override;
    void relayout();

    WidgetRichTextLayout m_layout;
    std::string textCopy;
    bool hasText = false;
    engine::Sprite* m_pendingImage = nullptr;  // made, not yet placed; retained
};
