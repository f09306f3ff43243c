// Line breaks follow the estimated widths (half the base size per ASCII byte, the base size per
// two-byte character, the current size per three-byte one), so none of these depends on the
// font's real metrics.
#include "Widget/WidgetRichText.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "Classes/Widget/WidgetTestFixture.h"
#include "engine/render/Label.h"

namespace {

struct Line {
    std::string text;
    float top;  // distance of the run's line from the block's top
    bool operator==(const Line& o) const { return text == o.text && top == o.top; }
};

std::ostream& operator<<(std::ostream& os, const Line& l)
{
    return os << testing::PrintToString(l.text) << "@" << l.top;
}

std::vector<engine::Label*> labelsOf(WidgetRichText* block)
{
    std::vector<engine::Label*> out;
    for (engine::Node* child : block->getChildren()) {
        if (auto* label = dynamic_cast<engine::Label*>(child)) out.push_back(label);
    }
    return out;
}

// Every run hangs from the top of its line.
std::vector<Line> linesOf(WidgetRichText* block)
{
    std::vector<Line> out;
    float height = block->getContentSize().height;
    for (engine::Label* label : labelsOf(block)) {
        out.push_back({label->getString(), height - label->getPositionY() - label->getFontSize() / 2});
    }
    return out;
}

class WidgetRichTextTest : public WidgetTest {
protected:
    static WidgetRichText* make(const char* text, float width, int spacing = 1, float size = 20)
    {
        return WidgetRichText::create(text, engine::Size(width, 1), spacing, "fonts/FZY3JW.TTF", size,
                                      engine::Color3B::WHITE, 1.0f);
    }
};

}  // namespace

TEST_F(WidgetRichTextTest, LinesAndBlockSizeForMarkup)
{
    struct Case {
        const char* text;
        float width;
        std::vector<Line> lines;
        engine::Size size;
    };
    const Case cases[] = {
        {"abc", 100, {{"abc", 0}}, {30, 21}},
        {"abc", 25, {{"ab", 0}, {"c", 21}}, {20, 42}},
        {"abc", 5, {{"ab", 0}, {"c", 21}}, {20, 42}},  // a width below the font size becomes the font size
        {"ab\ncd", 100, {{"ab", 0}, {"cd", 21}}, {20, 42}},
        {"ab\n\ncd", 100, {{"ab", 0}, {"cd", 42}}, {20, 63}},
        {"x\r\ny", 100, {{"x", 0}, {"y", 21}}, {10, 42}},
        {"x\\r\\ny", 100, {{"x", 0}, {"y", 21}}, {10, 42}},
        {"x\\\\r\\\\ny", 100, {{"x", 0}, {"y", 21}}, {10, 42}},
        {"a\tb", 100, {{"a\tb", 0}}, {40, 21}},
        {"\xc3\xa9\xc3\xa9", 100, {{"\xc3\xa9\xc3\xa9", 0}}, {40, 21}},
        // A size tag raises its line; the wrapped line starts at the base height again.
        {"{f 30}aaaa", 30, {{"aaa", 0}, {"a", 31}}, {30, 52}},
        {"{f 30}\xe4\xb8\xad\xe4\xb8\xad", 50, {{"\xe4\xb8\xad", 0}, {"\xe4\xb8\xad", 31}}, {30, 52}},
        {"{f 30}a{/f}b", 100, {{"a", 0}, {"b", 0}}, {20, 31}},
        // A line feed right after a colour tag is a character of the next run.
        {"{c #ff0000}\nab", 100, {{"\nab", 0}}, {30, 21}},
        // Not tags: drawn as text, the brace unmeasured.
        {"{c #FF0000}x", 500, {{"{c #FF0000}x", 0}}, {110, 21}},
        {"{f 0}x", 500, {{"{f 0}x", 0}}, {50, 21}},
        {"{x}", 500, {{"{x}", 0}}, {20, 21}},
        {"{/x}y", 500, {{"{/x}y", 0}}, {30, 21}},
        // A doubled brace is one measured brace, so escaped tags show as typed.
        {"{{c #ff0000}x", 500, {{"{c #ff0000}x", 0}}, {120, 21}},
        {"a{{i pic}", 500, {{"a", 0}, {"{i pic}", 0}}, {80, 21}},
        // A closing tag at the end counts the last line; another tag does not.
        {"ab\ncd{/c}", 100, {{"ab", 0}, {"cd", 21}}, {20, 42}},
        {"ab\ncd{c #ff0000}", 100, {{"ab", 0}, {"cd", 21}}, {20, 21}},
        // A four-byte or broken sequence ends the text there.
        {"a\xf0\x9f\x98\x80"
         "b",
         100,
         {{"a", 0}},
         {10, 21}},
        {"ab\xc3", 100, {{"ab", 0}}, {20, 21}},
        {"a\x80z", 100, {{"a", 0}}, {10, 21}},
        // Cut-off tags end quietly.
        {"ab{f 20", 100, {{"ab", 0}}, {20, 21}},
        {"ab{i name", 100, {{"ab", 0}, {"{i name", 0}}, {80, 21}},
        {"ab{/c", 100, {{"ab", 0}}, {20, 21}},
        {"ab{c #ff00", 100, {{"ab", 0}, {"{c #ff00", 0}}, {90, 21}},
        {"", 100, {}, {0, 21}},
    };
    for (const Case& c : cases) {
        WidgetRichText* block = make(c.text, c.width);
        ASSERT_NE(block, nullptr) << c.text;
        std::vector<Line> lines = linesOf(block);
        // Runs after a closed tag on the same line start where the earlier run's label ended.
        EXPECT_EQ(lines, c.lines) << testing::PrintToString(std::string(c.text));
        EXPECT_EQ(block->getContentSize(), c.size) << testing::PrintToString(std::string(c.text));
    }
}

TEST_F(WidgetRichTextTest, EscapedMarkupShowsAsWrittenInTheDefaultColour)
{
    for (const char* typed : {"{c #ff0000}red{/c}", "{i head1001}", "{f 90}big", "{{", "plain"}) {
        WidgetRichText* block = make(WidgetRichText::escapeMarkup(typed).c_str(), 1000);
        std::string shown;
        for (engine::Label* label : labelsOf(block)) {
            shown += label->getString();
            EXPECT_EQ(label->getColor(), engine::Color3B::WHITE) << typed;
            EXPECT_EQ(label->getFontSize(), 20) << typed;
        }
        EXPECT_EQ(shown, typed);
        EXPECT_EQ(block->getChildrenCount(), labelsOf(block).size()) << "no picture for " << typed;
    }
}

TEST_F(WidgetRichTextTest, ColourTagsColourTheirRunAndTheNextRunStartsWhereTheLabelEnded)
{
    WidgetRichText* block = make("{c #ff0000}red{/c} plain", 500);
    std::vector<engine::Label*> labels = labelsOf(block);
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_EQ(labels[0]->getString(), "red");
    EXPECT_EQ(labels[0]->getColor(), engine::Color3B(255, 0, 0));
    EXPECT_EQ(labels[1]->getString(), " plain");
    EXPECT_EQ(labels[1]->getColor(), engine::Color3B::WHITE);
    float firstLeft = labels[0]->getPositionX() - labels[0]->getContentSize().width / 2;
    float secondLeft = labels[1]->getPositionX() - labels[1]->getContentSize().width / 2;
    EXPECT_FLOAT_EQ(firstLeft, 0);
    EXPECT_FLOAT_EQ(secondLeft, static_cast<float>(static_cast<int>(labels[0]->getContentSize().width)));
}

TEST_F(WidgetRichTextTest, OversizedTextEndsWithOneCharacterPerLine)
{
    // {f N} is clamped, and a character wider than the line stays on a line of its own.
    WidgetRichText* block = make("{f 5000}\xe4\xb8\xad\xe4\xb8\xad", 50);
    std::vector<engine::Label*> labels = labelsOf(block);
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_FLOAT_EQ(labels[0]->getFontSize(), WidgetRichTextLayout::MAX_TAG_FONT_SIZE);
    EXPECT_EQ(block->getContentSize(), engine::Size(100, 101 + 21));

    // A zero width falls back to the block's current width (the window's when new).
    WidgetRichText* wide =
        WidgetRichText::create("abc", engine::Size(0, 0), 1, "fonts/FZY3JW.TTF", 20, engine::Color3B::WHITE, 1.0f);
    EXPECT_EQ(wide->getLayout().layoutSize.width, 960);
    EXPECT_EQ(linesOf(wide).size(), 1u);
}

TEST_F(WidgetRichTextTest, SetTextRelaysOutAndNeverNarrows)
{
    EXPECT_EQ(
        WidgetRichText::create(nullptr, engine::Size(100, 1), 1, "fonts/FZY3JW.TTF", 20, engine::Color3B::WHITE, 1.0f),
        nullptr);
    WidgetRichText* block = make("abcdefgh", 200, 4);
    EXPECT_EQ(block->getContentSize(), engine::Size(80, 24));
    block->setText("ab\ncd");
    EXPECT_EQ(linesOf(block), (std::vector<Line>{{"ab", 0}, {"cd", 24}}));
    EXPECT_EQ(block->getContentSize(), engine::Size(80, 48)) << "the earlier, wider layout keeps its width";
    block->setText(block->getText().c_str());
    EXPECT_EQ(linesOf(block).size(), 2u);

    block->setFontColor(engine::Color3B(1, 2, 3));
    for (engine::Label* label : labelsOf(block)) EXPECT_EQ(label->getColor(), engine::Color3B(1, 2, 3));
    block->setFontSize(30);
    EXPECT_EQ(linesOf(block), (std::vector<Line>{{"ab", 0}, {"cd", 34}}));

    WidgetRichText* empty = WidgetRichText::create();
    empty->setFontSize(12);  // nothing stored yet: nothing to lay out
    EXPECT_EQ(empty->getChildrenCount(), 0u);
    empty->setText("x");
    EXPECT_EQ(linesOf(empty).size(), 1u);
    EXPECT_EQ(empty->getLayout().fontName, "Arail");
}
