// A fighter's card as the star list, the shop and the sprite choices show it: a card picture, the
// fighter's picture (sprite frame "role%d.png" of its id) and its star row. Stars stand `spacing`
// apart: up to `perRow` in one row centred on the card, more as a full first row and the rest in a
// second row below, each row centred the same way.
//
// How a screen uses it: SpriteCard::create(spec) with the screen's frames and heights, place it
// (the node's origin is the card's bottom left), add buttons on top. addStarRows() alone lays out a
// star row on any node. The card copies the id and stars: it keeps no record.
#pragma once

#include "engine/nodes/Node.h"

#include <string>
#include <vector>

namespace engine {
class Sprite;
}

struct SpriteCardSpec {
    int spriteId = 0;
    int stars = 0;
    std::string cardFrame;  // the card's own picture; the card's size is its size (none when empty)
    engine::Size size;      // the card's size when there is no card picture
    float portraitY = 0;    // centre height of the fighter's picture; the card's middle when 0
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
    bool init(const SpriteCardSpec& spec);

    // Adds `stars` pictures of `frame` to `parent`, rows centred on centreX at the given heights.
    static std::vector<engine::Sprite*> addStarRows(engine::Node* parent, int stars, const std::string& frame,
                                                    float centreX, float firstRowY, float secondRowY,
                                                    float spacing = 30, int perRow = 5);

    int getSpriteId() const { return m_spriteId; }
    engine::Sprite* getPortrait() const { return m_portrait; }
    const std::vector<engine::Sprite*>& getStars() const { return m_stars; }

private:
    int m_spriteId = 0;
    engine::Sprite* m_portrait = nullptr;
    std::vector<engine::Sprite*> m_stars;
};
