// An article's picture with its count under it, as the rewards list, the box contents, mail and the
// check-in board show them: the sprite frame "<icon>.png" of the article's record ("null.png" when the
// icon is empty), scaled to a width, and the count "x%d" (size 22, outline (0, 100, 100) of width 2) at
// (0, -25 - label height / 2) from the picture's centre. The node stands at the picture's centre.
//
// How a screen uses it: ArticleIcon::create(articleId, count, fit) and place it; null for an article
// the catalogue does not know (the screen leaves that slot empty). The count and names are copied.
#pragma once

#include "engine/nodes/Node.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

class ArticleIcon : public engine::Node {
public:
    // How the picture is scaled: to exactly `width` wide, or down to `width` only when it is wider.
    enum class Fit { Exactly, AtMost };

    using engine::Node::init;
    static ArticleIcon* create(int articleId, int count, float width, Fit fit);
    bool init(int articleId, int count, float width, Fit fit);

    int getArticleId() const { return m_articleId; }
    engine::Sprite* getPicture() const { return m_picture; }
    engine::Label* getCountLabel() const { return m_count; }
    // The picture's width after scaling.
    float getPictureWidth() const;

private:
    int m_articleId = 0;
    engine::Sprite* m_picture = nullptr;
    engine::Label* m_count = nullptr;
};
