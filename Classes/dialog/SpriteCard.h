// A fighter's (or an article's) card as the star list and the shop show it: the card picture, a name
// plate near its top with the name outlined, the element badge under the plate's left end, the
// fighter's picture and its star rows. Stars stand `spacing` apart: up to `perRow` in one row centred
// on the card, more as a full first row and the rest in a second row below (two rows at most: a
// larger count shows two full rows), each row centred the same way.
//
// How a screen uses it: SpriteCard::create(spec) with the screen's frames and heights, place it
// (anchor at the card's middle), add prices and buttons on top in the card's own coordinates.
// addStarRows() alone lays out a star row on any node. The card copies what it shows: it keeps no
// record.
#pragma once

#include "engine/nodes/Node.h"

#include <string>
#include <vector>

namespace engine {
class Label;
class Sprite;
}  // namespace engine

struct SpriteCardSpec {
    int spriteId = 0;
    int stars = 0;
    std::string cardFrame;  // the card's own picture; the card's size is its size (none when empty)
    engine::Size size;      // the card's size when there is no card picture
    // The name plate 10 points below the card's top (none when empty), the name on it, and the
    // element badge 3 points under the plate's left end (none when 0).
    std::string plateFrame;
    std::string name;
    int element = 0;
    // The fighter's picture "role<id><portraitSuffix>" (none when the suffix is empty), its centre at
    // portraitY (the card's middle when 0) or, when portraitBottom is set (not below 0), its bottom
    // edge there.
    std::string portraitSuffix = ".png";
    float portraitY = 0;
    float portraitBottom = -1;
    std::string starFrame = "up_img_3.png";
    float firstRowY = 0;   // centre height of the first star row
    float secondRowY = 0;  // centre height of the second
    float spacing = 30;
    int perRow = 5;
};

class SpriteCard : public engine::Node {
public:
    using engine::Node::init;
    static SpriteCard* create(const SpriteCardSpec& spec);
    // The large card of the shop and the star list: "shop_img_2.png" with the "comm_img_30.png"
    // plate, `name`, the badge of `element` and "role<id>_big.png" standing 120 points above the
    // card's bottom; no stars yet.
    static SpriteCardSpec shopCard(int spriteId, const std::string& name, int element);
    bool init(const SpriteCardSpec& spec);

    // Adds `stars` pictures of `frame` to `parent` (at most two rows of `perRow`), rows centred on
    // centreX at the given heights.
    static std::vector<engine::Sprite*> addStarRows(engine::Node* parent, int stars, const std::string& frame,
                                                    float centreX, float firstRowY, float secondRowY,
                                                    float spacing = 30, int perRow = 5);

    int getSpriteId() const { return m_spriteId; }
    engine::Sprite* getPlate() const { return m_plate; }
    engine::Label* getNameLabel() const { return m_name; }
    engine::Sprite* getPortrait() const { return m_portrait; }
    const std::vector<engine::Sprite*>& getStars() const { return m_stars; }

private:
    void addPlate(const SpriteCardSpec& spec);
    void addPortrait(const SpriteCardSpec& spec);

    int m_spriteId = 0;
    engine::Sprite* m_plate = nullptr;
    engine::Label* m_name = nullptr;
    engine::Sprite* m_portrait = nullptr;
    std::vector<engine::Sprite*> m_stars;
};
