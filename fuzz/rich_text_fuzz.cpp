// Feeds arbitrary markup to the rich-text layout with a small width: it must end, stay inside the
// text, and hand out runs that are pieces of the input.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "Widget/WidgetRichTextLayout.h"

namespace {

// Measures runs as 8 points per byte; every third picture exists.
class CountingSink : public WidgetRichTextSink {
public:
    explicit CountingSink(size_t inputSize) : m_inputSize(inputSize) {}
    float addText(const std::string& text, float, float, const std::string& fontName, float fontSize,
                  const engine::Color3B&) override
    {
        m_bytes += text.size();
        if (m_bytes > m_inputSize || fontName.size() > WidgetRichTextLayout::FONT_NAME_MAX) std::abort();
        if (!(fontSize > 0) || fontSize > WidgetRichTextLayout::MAX_TAG_FONT_SIZE + 100) std::abort();
        return static_cast<float>(text.size() * 8);
    }
    bool makeImage(const std::string& file, float, engine::Size* size) override
    {
        if (file.size() > m_inputSize + 4) std::abort();
        if (++m_images % 3) return false;
        *size = engine::Size(static_cast<float>(file.size()), 12);
        return true;
    }
    void placeImage(const engine::Vec2&) override {}

private:
    size_t m_inputSize;
    size_t m_bytes = 0;
    int m_images = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) return 0;
    // The first byte picks the line width, so that both wide and tiny (even zero) widths run.
    float width = static_cast<float>(data[0] % 64);
    const char* text = reinterpret_cast<const char*>(data + 1);
    WidgetRichTextLayout layout;
    layout.begin(engine::Size(width, 1), 2, "fonts/FZY3JW.TTF", 20, engine::Color3B::WHITE, 1.0f);
    CountingSink sink(size - 1);
    layout.layout(text, size - 1, 1, &sink);
    if (layout.cursorY < 0 || layout.maxLineWidth < 0) std::abort();
    return 0;
}
