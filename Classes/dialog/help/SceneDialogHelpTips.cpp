// The help pages' tip bubbles: their tables and how a bubble hangs off its pointer.
#include "dialog/help/SceneDialogHelp.h"

#include "engine/render/NineSliceSprite.h"
#include "engine/render/Sprite.h"

#include "Widget/WidgetRichText.h"
#include "scene/SceneUtil.h"

namespace {

// Keeps the tips of each help page in a table and turns an entry into a pointer and a text bubble
// on the page picture. initDesc clears the picture and calls createHelpTip for each entry, which
// measures the text, sizes the bubble around it and gets both positions from placeTip. placeTip
// only computes and touches no node. The outer index is the page, so the number of lists has to
// agree with PAGE_COUNT.
const std::vector<Help_Desc_Info> kPages[SceneDialogHelp::PAGE_COUNT] = {
    {{95, 535, 324, 0, 200},
     {513, 538, 325, 0, 200},
     {237, 102, 326, 2, 200},
     {762, 60, 327, 3, 200},
     {820, 425, 329, 3, 200},
     {833, 200, 328, 1, 200}},
    {{100, 432, 330, 0, 200}, {588, 483, 331, 0, 200}, {502, 226, 332, 0, 200}},
    {{250, 367, 333, 3, 200}, {479, 486, 334, 1, 300}, {762, 418, 335, 3, 200}, {805, 133, 336, 3, 200}},
};

constexpr const char* kFont = "fonts/FZY3JW.TTF";
constexpr float kTextHeight = 35;
constexpr int kLineSpacing = 2;
constexpr float kFontSize = 20;
constexpr float kBubblePadding = 60;

}  // namespace

const std::vector<Help_Desc_Info>& SceneDialogHelp::pageTips(int page)
{
    static const std::vector<Help_Desc_Info> none;
    // A page out of range yields a static empty list, so the returned reference stays valid and
    // initDesc simply adds no bubbles.
    return page >= 0 && page < PAGE_COUNT ? kPages[page] : none;
}

SceneDialogHelp::TipPlacement SceneDialogHelp::placeTip(const Help_Desc_Info& info, float h, const engine::Size& bubble)
{
    TipPlacement p;
    switch (info.direction) {
    case 1:  // bubble above the point
        // For the point (833, 200), h 60 and a bubble 95 high, the pointer's centre is at y 215
        // and its tip at 185, 15 past the point. The bubble's centre is at 273.5 and its lower
        // edge at 226, so it overlaps the pointer by 19.
        p.pointer = engine::Vec2(info.x, info.y + h / 2 - 15);
        p.bubble = engine::Vec2(info.x, p.pointer.y + h / 2 + bubble.height / 2 - 19);
        break;
    case 2:  // bubble right of the point
        p.pointerRotation = 90;
        // Turned by a quarter, the pointer's height lies along x, so h now moves x and y stays at
        // the point.
        p.pointer = engine::Vec2(info.x + h / 2 - 15, info.y);
        p.bubble = engine::Vec2(p.pointer.x + h / 2 + bubble.width / 2 - 20, info.y);
        break;
    case 3:  // bubble left of the point
        p.pointerRotation = -90;
        p.pointer = engine::Vec2(info.x - h / 2 + 15, info.y);
        p.bubble = engine::Vec2(p.pointer.x - h / 2 - bubble.width / 2 + 20, info.y);
        break;
    default:  // 0: bubble below the point
        // Mirrors case 1 downwards by flipping instead of rotating. A direction not listed above
        // is also placed this way.
        p.pointerFlippedY = true;
        p.pointer = engine::Vec2(info.x, info.y - h / 2 + 15);
        p.bubble = engine::Vec2(info.x, p.pointer.y - h / 2 - bubble.height / 2 + 19);
        break;
    }
    return p;
}

void SceneDialogHelp::initDesc(engine::Node* picture, int page)
{
    if (!picture) return;
    // The same picture node is reused when the page turns, so the old page's bubbles have to go
    // first.
    picture->removeAllChildren();
    for (const Help_Desc_Info& info : pageTips(page)) createHelpTip(picture, info);
}

void SceneDialogHelp::createHelpTip(engine::Node* picture, const Help_Desc_Info& info)
{
    WidgetRichText* text = WidgetRichText::create(SceneUtil::str(info.textId), engine::Size(info.width, kTextHeight),
                                                  kLineSpacing, kFont, kFontSize, engine::Color3B(255, 255, 255), 1);
    if (!text) return;
    const engine::Size ts = text->getContentSize();
    engine::NineSliceSprite* bubble =
        engine::NineSliceSprite::create("comm/guidebg.png", engine::Rect(0, 0, 87, 87), engine::Rect(40, 40, 7, 7));
    // The padding is shared by both sides: a text of 200 by 35 gets a bubble of 260 by 95 and
    // starts at (30, 30).
    const engine::Size bs(ts.width + kBubblePadding, ts.height + kBubblePadding);
    bubble->setContentSize(bs);
    text->setPosition((bs.width - ts.width) / 2, (bs.height - ts.height) / 2);
    bubble->addChild(text);
    picture->addChild(bubble);

    engine::Sprite* pointer = engine::Sprite::create("comm/guidept.png");
    const TipPlacement p = placeTip(info, pointer->getContentSize().height, bs);
    pointer->setFlippedY(p.pointerFlippedY);
    pointer->setRotation(p.pointerRotation);
    pointer->setPosition(p.pointer);
    // Drawn above the bubbles, so the pointer covers the strip where the two overlap.
    picture->addChild(pointer, 1);
    bubble->setPosition(p.bubble);
}
