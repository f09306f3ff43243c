/*
 * Turns a text into child labels and sprites and sizes the node to fit them. The factories and
 * setters end in initRichText, which hands the text to m_layout; the layout calls back addText,
 * makeImage and placeImage as it walks the text, and those add the children. The settings of the
 * last run stay in m_layout, so a later change of text, size or colour starts from them.
 * initRichText removes no children itself, so a caller laying out again must clear them first.
 */
#include "Widget/WidgetRichText.h"

#include "engine/platform/FileUtils.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"

WidgetRichText* WidgetRichText::create(const char* text, const engine::Size& size, int lineSpacing,
                                       const char* fontFile, float fontSize, const engine::Color3B& color,
                                       float imageScale)
{
    if (!text) return nullptr;
    WidgetRichText* widget = create();
    if (!widget || !widget->initRichText(text, size, lineSpacing, fontFile, fontSize, color, imageScale)) {
        return nullptr;
    }
    return widget;
}

WidgetRichText* WidgetRichText::createPlain(const char* text, const engine::Size& size, int lineSpacing,
                                            const char* fontFile, float fontSize, const engine::Color3B& color)
{
    if (!text) return nullptr;
    WidgetRichText* widget = create();
    if (!widget) return nullptr;
    // Must be set before initRichText; begin() leaves it alone, so it also holds for each later
    // setText or relayout.
    widget->m_layout.markup = false;
    if (!widget->initRichText(text, size, lineSpacing, fontFile, fontSize, color, 1)) return nullptr;
    return widget;
}

WidgetRichText* WidgetRichText::create()
{
    return engine::createAutoreleased<WidgetRichText>();
}

std::string WidgetRichText::escapeMarkup(const std::string& text)
{
    std::string out;
    out.reserve(text.size() + 8);
    for (char c : text) {
        out += c;
        // Only the opening brace is doubled, since the layout gives a '}' outside a tag no
        // meaning: "{c}" becomes "{{c}".
        if (c == '{') out += '{';
    }
    return out;
}

bool WidgetRichText::init()
{
    return engine::Layer::init();
}

bool WidgetRichText::initRichText(const char* text, const engine::Size& requested, int lineSpacing,
                                  const char* fontFile, float fontSize, const engine::Color3B& color, float imageScale)
{
    if (!text) return false;
    // relayout passes textCopy's own buffer, which needs no copying.
    if (text != textCopy.c_str()) textCopy = text;
    hasText = true;
    engine::Size size = requested;
    // A positive width below the font size is raised to it; a width or height that truncates to 0
    // takes the node's present content size instead.
    if (size.width > 0 && size.width < fontSize) size.width = fontSize;
    if (static_cast<int>(size.width) == 0) size.width = getContentSize().width;
    if (static_cast<int>(size.height) == 0) size.height = getContentSize().height;
    m_layout.begin(size, lineSpacing, fontFile ? fontFile : "", fontSize, color, imageScale);
    setContentSize(size);

    float height = size.height;
    m_layout.layout(textCopy.data(), textCopy.size(), height, this);
    if (m_pendingImage) {
        m_pendingImage->release();
        m_pendingImage = nullptr;
    }
    // Keep the block's top at the top of its final box.
    float shift = m_layout.cursorY - height;
    // Runs were placed down from the top of the provisional box. With a box 100 high and a block
    // 40 high the shift is -60, so a label centred at 90 ends at 30, still 10 below the top. Every
    // child moves, which is why old ones must be gone by now.
    for (engine::Node* child : getChildren()) child->setPositionY(child->getPositionY() + shift);
    setContentSize(engine::Size(static_cast<float>(m_layout.maxLineWidth), m_layout.cursorY));
    return true;
}

void WidgetRichText::setText(const char* text)
{
    removeAllChildrenWithCleanup(true);
    // The stored copy is replaced, so a caller handing back getText() gets it copied first.
    std::string keep = text ? text : "";
    if (!text) return;
    initRichText(keep.c_str(), m_layout.layoutSize, m_layout.lineSpacing, m_layout.fontName.c_str(),
                 m_layout.curFontSize, m_layout.curColor, m_layout.imageScale);
}

void WidgetRichText::setFontSize(int size)
{
    m_layout.curFontSize = static_cast<float>(size);
    relayout();
}

void WidgetRichText::setFontColor(const engine::Color3B& color)
{
    // Before a first layout only the setting changes, because relayout then returns at once;
    // setText picks it up later.
    m_layout.curColor = color;
    relayout();
}

void WidgetRichText::relayout()
{
    if (!hasText) return;
    removeAllChildrenWithCleanup(true);
    std::string fontName = m_layout.fontName;
    initRichText(textCopy.c_str(), m_layout.layoutSize, m_layout.lineSpacing, fontName.c_str(), m_layout.curFontSize,
                 m_layout.curColor, m_layout.imageScale);
}

// The returned width moves the layout's cursor, so an empty run or a failed label gives 0 and the
// next run starts at the same place.
float WidgetRichText::addText(const std::string& text, float left, float centreY, const std::string& fontName,
                              float fontSize, const engine::Color3B& color)
{
    if (text.empty()) return 0;
    engine::Label* label = engine::Label::createWithTTF(text, fontName, fontSize, engine::Size(),
                                                        engine::TextHAlignment::LEFT, engine::TextVAlignment::TOP);
    if (!label) return 0;
    label->setColor(color);
    float width = label->getContentSize().width;
    label->setPosition(left + width / 2, centreY);
    addChild(label);
    return width;
}

bool WidgetRichText::makeImage(const std::string& file, float scale, engine::Size* size)
{
    if (!engine::FileUtils::getInstance()->isFileExist(file)) return false;
    engine::Sprite* sprite = engine::Sprite::create(file);
    if (!sprite) return false;
    if (scale != 1.0f) sprite->setScale(scale);
    // One picture at most is pending; a new one replaces it and is retained until placeImage gives
    // it a parent.
    if (m_pendingImage) m_pendingImage->release();
    m_pendingImage = sprite;
    m_pendingImage->retain();
    *size = sprite->getContentSize() * scale;
    return true;
}

void WidgetRichText::placeImage(const engine::Vec2& centre)
{
    if (!m_pendingImage) return;
    m_pendingImage->setPosition(centre);
    // Added before the release, so the parent holds the sprite when this reference goes.
    addChild(m_pendingImage);
    m_pendingImage->release();
    m_pendingImage = nullptr;
}
