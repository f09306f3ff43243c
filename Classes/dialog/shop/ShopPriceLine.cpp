// Price lines of the shop's screens.
#include "dialog/shop/ShopPriceLine.h"

#include "engine/nodes/LayerColor.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"

#include "data/QuorGameObjShopItem.h"
#include "dialog/shop/ShopPrice.h"
#include "scene/SceneUtil.h"

// Works in two passes: the pieces are created first, because the group can only be centred once
// their total width is known, and then they are placed from left to right.
ShopPriceLine ShopPriceLine::add(engine::Node* card, const QuorGameObjShopItem& item, float y, int factor,
                                 const engine::Color4B& colour, const Style& style)
{
    ShopPriceLine line;
    line.group = engine::Node::create();
    std::vector<engine::Node*> parts;
    for (const ShopPrice::Piece& piece : ShopPrice::pieces(item, factor)) {
        if (piece.kind == ShopPrice::Piece::DIAMOND_ICON || piece.kind == ShopPrice::Piece::GOLD_ICON) {
            engine::Sprite* icon = SceneUtil::frameSprite(
                piece.kind == ShopPrice::Piece::DIAMOND_ICON ? "comm_img_22.png" : "comm_img_21.png");
            icon->setScale(style.iconScale);
            parts.push_back(icon);
            continue;
        }
        const std::string text =
            piece.kind == ShopPrice::Piece::SEPARATOR ? SceneUtil::str(ShopPrice::SEPARATOR_TEXT) : piece.text;
        engine::Label* label = SceneUtil::label(text, style.fontSize);
        label->setTextColor(colour);
        // The separator is a label too, but only amounts are recorded, so callers find one entry
        // per currency shown.
        if (piece.kind == ShopPrice::Piece::AMOUNT) line.amounts.push_back(label);
        parts.push_back(label);
    }
    float width = 0;
    // Widths are taken after scaling: an icon 40 wide at scale 0.5 counts as 20, and with a
    // 30-wide label the line is 50 wide.
    for (engine::Node* part : parts) width += part->getContentSize().width * part->getScaleX();
    const float height = 0;
    line.group->setContentSize(engine::Size(width, height));
    const float cardWidth = card->getContentSize().width;
    line.group->setPosition(cardWidth / 2 - width / 2, y);
    float x = 0;
    for (engine::Node* part : parts) {
        const float w = part->getContentSize().width * part->getScaleX();
        const bool isText = dynamic_cast<engine::Label*>(part) != nullptr;
        // Each piece is placed by its middle: in that 50-wide line the icon sits at 10 and the
        // label at 20 + 15 = 35.
        part->setPosition(x + w / 2, isText ? -3.0f : 0.0f);
        line.group->addChild(part);
        x += w;
    }
    card->addChild(line.group, 1);
    if (ShopPrice::struckThrough(item, factor)) {
        // The strike is 5 wider than the text, 2.5 on each side. It is a child of the card, not of
        // the group, so moving the group later leaves it behind.
        line.strike = engine::LayerColor::create(engine::Color4B(0, 0, 0, 255), width + 5, 2);
        line.strike->setPosition(cardWidth / 2 - (width + 5) / 2, y);
        card->addChild(line.strike, 2);
    }
    return line;
}
