// A fighter card and its star rows.
#include "dialog/SpriteCard.h"

#include "engine/render/Label.h"
#include "engine/render/Sprite.h"

#include "scene/SceneUtil.h"

#include <algorithm>
#include <string>

// Builds a card once from a spec: init() settles the size, then adds the plate, the portrait and
// the stars, each placed from that size. An empty frame name or suffix, or a star count of zero,
// leaves its part out, and the matching getter then returns null or an empty list. addStarRows()
// is static and uses no card state, so other nodes can call it too.
SpriteCard* SpriteCard::create(const SpriteCardSpec& spec)
{
    return engine::createAutoreleased<SpriteCard>(spec);
}

// Leaves stars at 0 and the row heights at their defaults, so a caller that wants stars must set
// the count and both heights before create().
SpriteCardSpec SpriteCard::shopCard(int spriteId, const std::string& name, int element)
{
    SpriteCardSpec spec;
    spec.spriteId = spriteId;
    spec.cardFrame = "shop_img_2.png";
    spec.plateFrame = "comm_img_30.png";
    spec.name = name;
    spec.element = element;
    spec.portraitSuffix = "_big.png";
    spec.portraitBottom = 120;
    return spec;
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
    // Must come before addPlate() and addPortrait(), which read the size back through
    // getContentSize().
    setContentSize(size);
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    addPlate(spec);
    addPortrait(spec);
    m_stars = addStarRows(this, spec.stars, spec.starFrame, size.width / 2, spec.firstRowY, spec.secondRowY,
                          spec.spacing, spec.perRow);
    return true;
}

void SpriteCard::addPlate(const SpriteCardSpec& spec)
{
    // Without a plate the name and the badge are left out too, even if the spec gives them.
    if (spec.plateFrame.empty()) return;
    const engine::Size c = getContentSize();
    m_plate = SceneUtil::frameSprite(spec.plateFrame);
    const engine::Size p = m_plate->getContentSize();
    // On a card 400 high, a plate 50 high is centred at 365, so its top edge is at 390.
    m_plate->setPosition(c.width / 2, c.height - 10 - p.height / 2);
    addChild(m_plate);
    m_name = SceneUtil::label(spec.name, 26);
    m_name->enableOutline(engine::Color4B(0, 0, 0, 255), 1);
    // In the plate's coordinates, because the label is the plate's child; the badge below is a
    // child of the card and uses the card's.
    m_name->setPosition(p.width / 2, p.height / 2);
    m_plate->addChild(m_name);
    if (spec.element <= 0) return;
    engine::Sprite* badge = SceneUtil::frameSprite("wuxing_img_" + std::to_string(spec.element) + ".png");
    const engine::Size b = badge->getContentSize();
    // Lines up the badge's left edge with the plate's and puts its top 3 points below the plate's
    // bottom edge.
    badge->setPosition(m_plate->getPositionX() - p.width / 2 + b.width / 2,
                       m_plate->getPositionY() - p.height / 2 - 3 - b.height / 2);
    addChild(badge);
}

void SpriteCard::addPortrait(const SpriteCardSpec& spec)
{
    if (spec.portraitSuffix.empty()) return;
    const engine::Size c = getContentSize();
    m_portrait = SceneUtil::frameSprite("role" + std::to_string(spec.spriteId) + spec.portraitSuffix);
    float y = spec.portraitY > 0 ? spec.portraitY : c.height / 2;
    // Overrides portraitY when both are set. With a bottom of 120 and a picture 300 high, the
    // centre lies at 270.
    if (spec.portraitBottom >= 0) y = spec.portraitBottom + m_portrait->getContentSize().height / 2;
    m_portrait->setPosition(c.width / 2, y);
    addChild(m_portrait);
}

std::vector<engine::Sprite*> SpriteCard::addStarRows(engine::Node* parent, int stars, const std::string& frame,
                                                     float centreX, float firstRowY, float secondRowY, float spacing,
                                                     int perRow)
{
    std::vector<engine::Sprite*> placed;
    // Nothing is added to the parent in these cases, and the caller gets an empty list.
    if (!parent || stars <= 0 || perRow <= 0) return placed;
    // The count comes from the server: the two rows are all the card has room for.
    stars = std::min(stars, 2 * perRow);
    auto row = [&](int count, float y) {
        // Centre of the leftmost star. With centreX 100 and spacing 30, three stars stand at 70,
        // 100 and 130, and two at 85 and 115.
        const float first = centreX - spacing * static_cast<float>(count) / 2 + spacing / 2;
        for (int k = 0; k < count; ++k) {
            engine::Sprite* star = SceneUtil::frameSprite(frame);
            star->setPosition(first + spacing * static_cast<float>(k), y);
            parent->addChild(star, 2);
            placed.push_back(star);
        }
    };
    row(std::min(stars, perRow), firstRowY);
    // With perRow 5, 7 stars give rows of 5 and 2, and a count of 20, already cut to 10, gives 5
    // and 5. The list holds the first row from left to right, then the second.
    if (stars > perRow) row(stars - perRow, secondRowY);
    return placed;
}
