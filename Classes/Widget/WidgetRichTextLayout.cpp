/*
 * Walks the text once, byte position by byte position, gathering characters into a run from
 * runStart to pos. A tag, a line break, a full line or the end of the text sends the run to the
 * sink with the colour and size then in force. Two measures run side by side: lineWidth adds up
 * estimated widths and decides where to wrap, while cursorX follows the widths the sink reports
 * and decides where things are drawn. begin() must come before layout(), which changes the state
 * begin() sets. Each pass of the main loop moves pos forward or stops, so malformed markup cannot
 * hang it.
 */
#include "Widget/WidgetRichTextLayout.h"

#include <algorithm>
#include <cstring>

#include "core/GameResourceName.h"

namespace {

// Upper-case digits are refused, so hexValue needs to handle only the two ranges accepted here.
bool isLowerHex(unsigned char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}

int hexValue(unsigned char c)
{
    return c <= '9' ? c - '0' : c - 'a' + 10;
}

// Bytes of a line break at `pos`: LF, CR LF, the four characters \r\n, or the six characters
// \\r\\n; 0 for none.
size_t lineBreakLength(const char* text, size_t pos, size_t end)
{
    // Needs pos < end. Each longer form checks the bytes left before comparing, so nothing past
    // the end is read. A lone CR is no break and passes as an ordinary character.
    size_t left = end - pos;
    if (text[pos] == '\n') return 1;
    if (left >= 2 && text[pos] == '\r' && text[pos + 1] == '\n') return 2;
    if (left >= 4 && std::memcmp(text + pos, "\\r\\n", 4) == 0) return 4;
    if (left >= 6 && std::memcmp(text + pos, "\\\\r\\\\n", 6) == 0) return 6;
    return 0;
}

// "{c #rrggbb}" at `pos`, with lower-case hexadecimal digits only.
bool checkColourTag(const char* text, size_t pos, size_t end, engine::Color3B* colour)
{
    // The tag is exactly 11 bytes, with digits at offsets 4 to 9; #ff8000 gives 255, 128, 0. The
    // length test comes first because the others read up to offset 10.
    if (end - pos < 11 || text[pos + 2] != ' ' || text[pos + 3] != '#' || text[pos + 10] != '}') return false;
    for (size_t k = pos + 4; k < pos + 10; ++k) {
        if (!isLowerHex(static_cast<unsigned char>(text[k]))) return false;
    }
    auto byteAt = [&](size_t k) {
        return static_cast<uint8_t>(hexValue(static_cast<unsigned char>(text[k])) * 16 +
                                    hexValue(static_cast<unsigned char>(text[k + 1])));
    };
    *colour = engine::Color3B(byteAt(pos + 4), byteAt(pos + 6), byteAt(pos + 8));
    return true;
}

// The attribute of a tag from `pos`: up to the next '}' or the end, leading blanks dropped.
// `next` is the position after the closing brace (the end when there is none).
std::string attribute(const char* text, size_t pos, size_t end, size_t* next)
{
    const void* brace = pos < end ? std::memchr(text + pos, '}', end - pos) : nullptr;
    size_t close = brace ? static_cast<size_t>(static_cast<const char*>(brace) - text) : end;
    *next = brace ? close + 1 : end;
    // Trailing blanks stay: "{i  coin}" yields "coin", "{f}" an empty string.
    size_t start = std::min(pos, close);
    while (start < close && (text[start] == ' ' || text[start] == '\t')) ++start;
    return std::string(text + start, close - start);
}

// A decimal integer the way atoi reads one, saturating instead of overflowing.
long parseSize(const std::string& s)
{
    size_t k = 0;
    while (k < s.size() && (s[k] == ' ' || s[k] == '\t')) ++k;
    bool negative = false;
    if (k < s.size() && (s[k] == '+' || s[k] == '-')) negative = s[k++] == '-';
    long value = 0;
    // " 24px" gives 24 and a text without leading digits gives 0. Capping at 1000000 on each digit
    // keeps the next multiplication within a 32-bit long.
    for (; k < s.size() && s[k] >= '0' && s[k] <= '9'; ++k) value = std::min(value * 10 + (s[k] - '0'), 1000000L);
    return negative ? -value : value;
}

}  // namespace

// Resets the cursor, line and style state, but leaves maxLineWidth and markup as they were.
void WidgetRichTextLayout::begin(const engine::Size& size, int spacing, const std::string& fontFile, float fontSize,
                                 const engine::Color3B& color, float scale)
{
    cursorX = cursorY = 0;
    fontName = fontFile.substr(0, FONT_NAME_MAX);
    curFontSize = lineHeight = baseSize = fontSize;
    lineWidth = 0;
    curColor = defaultColor = color;
    lineSpacing = spacing;
    imageScale = scale;
    layoutSize = size;
}

void WidgetRichTextLayout::setMaxLen()
{
    // Uses the estimated width, so it must run before advanceLine clears lineWidth.
    maxLineWidth = std::max(maxLineWidth, static_cast<int>(lineWidth));
}

void WidgetRichTextLayout::advanceLine()
{
    // With size 20 and spacing 2 the next line starts 22 lower. A larger size or picture raises
    // lineHeight for its own line, and the base size applies again afterwards.
    cursorY += static_cast<float>(lineSpacing) + lineHeight;
    cursorX = 0;
    lineWidth = 0;
    lineHeight = baseSize;
}

void WidgetRichTextLayout::layout(const char* text, size_t length, float contentHeight, WidgetRichTextSink* sink)
{
    if (!text || !sink) return;
    const void* nul = std::memchr(text, '\0', length);
    size_t end = nul ? static_cast<size_t>(static_cast<const char*>(nul) - text) : length;
    size_t pos = 0;
    size_t runStart = 0;
    // Counts ordinary characters since the start or the last wrap, not since the last run.
    int measured = 0;

    // Draws the pending run at the cursor and returns its real width. It moves neither the cursor
    // nor runStart; the caller does that, and only after the call, since both are read here.
    auto flush = [&]() {
        setMaxLen();
        return sink->addText(std::string(text + runStart, pos - runStart), cursorX,
                             contentHeight - cursorY - curFontSize / 2, fontName, curFontSize, curColor);
    };
    // One ordinary character at `pos`; false when it ends the layout (a four-byte or broken
    // sequence).
    auto ordinary = [&]() {
        unsigned char lead = static_cast<unsigned char>(text[pos]);
        size_t bytes;
        float width;
        if (lead < 0x80) {
            bytes = 1;
            width = baseSize / 2;
        } else if (lead >= 0xC0 && lead <= 0xDF) {
            bytes = 2;
            width = baseSize;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            bytes = 3;
            width = curFontSize;
        } else {
            return false;
        }
        // A sequence cut off by the end of the text stops the layout with pos before it, so the
        // run so far is still drawn.
        if (end - pos < bytes) return false;
        // A character wider than the whole line stays on a line of its own instead of wrapping
        // for ever.
        if (lineWidth > 0 && lineWidth + width > layoutSize.width) {
            flush();
            advanceLine();
            measured = 0;
            runStart = pos;
        }
        ++measured;
        lineWidth += width;
        pos += bytes;
        return true;
    };

    bool stopped = false;
    while (pos < end && !stopped) {
        unsigned char c = static_cast<unsigned char>(text[pos]);
        if (c == '\t') {
            // A tab stays in the run and widens the estimate, but does not wrap by itself; the
            // next ordinary character may.
            lineWidth += curFontSize;
            ++pos;
            continue;
        }
        if (size_t breakLength = lineBreakLength(text, pos, end)) {
            if (measured > 0 && pos > runStart) {
                flush();
                // When no run is pending, the line is blank or a tag has already drawn its text,
                // and the break still moves down: "a", two breaks, "b" puts b on the third line.
                advanceLine();
            } else if (pos == runStart) {
                advanceLine();
            }
            pos += breakLength;
            runStart = pos;
            continue;
        }
        if (c != '{' || !markup) {
            stopped = !ordinary();
            continue;
        }
        // The text before a tag is drawn first, so that it keeps the old colour and size.
        if (measured > 0 && pos > runStart) {
            cursorX += static_cast<float>(static_cast<int>(flush()));
            runStart = pos;
        }
        unsigned char kind = pos + 1 < end ? static_cast<unsigned char>(text[pos + 1]) : 0;
        if (kind == '{') {
            // A doubled brace is one literal brace: text that players wrote shows as they typed it.
            pos += 1;
            runStart = pos;
            stopped = !ordinary();
        } else if (kind == 'c') {
            engine::Color3B colour;
            if (!checkColourTag(text, pos, end, &colour)) {
                // A malformed tag stays as text: runStart does not move, so the brace remains in
                // the run without adding to the estimated width, and the rest is read as ordinary
                // characters. The size and picture tags do the same.
                pos += 1;
                continue;
            }
            curColor = colour;
            pos += 11;
            runStart = pos;
            // The byte after a colour tag is always an ordinary character, even a line feed.
            if (pos < end && text[pos] != '{' && text[pos] != '\t') stopped = !ordinary();
        } else if (kind == '/') {
            unsigned char what = pos + 2 < end ? static_cast<unsigned char>(text[pos + 2]) : 0;
            if (what != 'c' && what != 'f') {
                pos += 2;
                continue;
            }
            if (what == 'c') {
                // Closing tags return to the values given to begin(); there is no stack, so an
                // outer colour or size does not come back.
                curColor = defaultColor;
            } else {
                curFontSize = baseSize;
            }
            pos = std::min(pos + 4, end);
            runStart = pos;
            // The run is already drawn and runStart equals pos, so the closing step after the loop
            // would not end this line.
            if (pos >= end) advanceLine();
        } else if (kind == 'f') {
            size_t next;
            long size = parseSize(attribute(text, pos + 2, end, &next));
            if (size <= 0) {
                pos += 1;
                continue;
            }
            // {f 250} is held to 100. The line grows to the larger size but never shrinks for a
            // smaller one.
            curFontSize = static_cast<float>(std::min<long>(size, MAX_TAG_FONT_SIZE));
            lineHeight = std::max(lineHeight, curFontSize);
            pos = next;
            runStart = pos;
        } else if (kind == 'i') {
            size_t next;
            std::string name = attribute(text, pos + 2, end, &next);
            std::string file = name + ".png";
            engine::Size size;
            // The name is checked before it reaches the sink, and the picture must exist before
            // the layout changes anything for it.
            if (!GameResourceName::check(file, "rich-text picture") || !sink->makeImage(file, imageScale, &size)) {
                pos += 1;
                continue;
            }
            imageName = name.substr(0, IMAGE_NAME_MAX);
            // With 80 of 100 used, a picture 30 wide goes to the start of the next line.
            if (lineWidth + size.width > layoutSize.width) {
                cursorY += static_cast<float>(lineSpacing) + lineHeight;
                cursorX = lineWidth = 0;
            }
            // The picture hangs from the top of the line, as text does, so its centre is half its
            // height below cursorY.
            sink->placeImage(engine::Vec2(cursorX + size.width / 2, contentHeight - cursorY - size.height / 2));
            lineHeight = std::max(lineHeight, size.height);
            cursorX += size.width;
            lineWidth += size.width;
            pos = next;
            runStart = pos;
        } else {
            pos += 1;
        }
    }
    // Draws what is left when the text ends or an unsupported character stops the loop.
    if (measured > 0 && pos > runStart) {
        flush();
        advanceLine();
    }
    // An empty text still takes one line: 22 high for size 20 and spacing 2.
    cursorY = std::max(cursorY, static_cast<float>(lineSpacing) + lineHeight);
}
