// A fighter card and its star rows.
#include "dialog/SpriteCard.h"

#include "engine/render/Sprite.h"

#include "scene/SceneUtil.h"

#include <algorithm>
#include <string>

SpriteCard* SpriteCard::create(const SpriteCardSpec& spec)
{
    return engine::createAutoreleased<SpriteCard>(spec);
}

bool SpriteCard::init(const SpriteCardSpec& spec)
{
    if (!engine::Node::init()) return false;
    m_spriteId = spec.spriteId;
    engine::Size size = spec.size;
    if (!spec.cardFrame.empty()) {
        engine::Sprite* card = SceneUtil::frameSprite(spec.cardFrame);
        size = card->getContentSize();
        card->setPosition(size.width / 2, size.height / 2);
        addChild(card);
    }
    setContentSize(size);
    m_portrait = SceneUtil::frameSprite("role" + std::to_string(spec.spriteId) + ".png");
    m_portrait->setPosition(size.width / 2, spec.portraitY > 0 ? spec.portraitY : size.height / 2);
    addChild(m_portrait, 1);
    m_stars = addStarRows(this, spec.stars, spec.starFrame, size.width / 2, spec.firstRowY, spec.secondRowY,
                          spec.spacing, spec.perRow);
    return true;
}

std::vector<engine::Sprite*> SpriteCard::addStarRows(engine::Node* parent, int stars, const std::string& frame,
                                                     float centreX, float firstRowY, float secondRowY, float spacing,
                                                     int perRow)
{
    std::vector<engine::Sprite*> placed;
    if (!parent || stars <= 0 || perRow <= 0) return placed;
    auto row = [&](int count, float y) {
        const float first = centreX - spacing * static_cast<float>(count) / 2 + spacing / 2;
        for (int k = 0; k < count; ++k) {
            engine::Sprite* star = SceneUtil::frameSprite(frame);
            star->setPosition(first + spacing * static_cast<float>(k), y);
            parent->addChild(star, 2);
            placed.push_back(star);
        }
    };
    row(std::min(stars, perRow), firstRowY);
    if (stars > perRow) row(stars - perRow, secondRowY);
    return placed;
}
