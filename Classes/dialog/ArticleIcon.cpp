// An article picture with its count.
#include "dialog/ArticleIcon.h"

#include "engine/render/Label.h"
#include "engine/render/Sprite.h"

#include "data/GameArticleManager.h"
#include "data/QuorGameObjArticle.h"
#include "scene/SceneUtil.h"

#include <string>

// Builds the icon from an article's catalogue record, with the picture at the node's origin and
// the count label below it. create() hands its arguments to init(), which stops before adding
// children when the article is unknown.
ArticleIcon* ArticleIcon::create(int articleId, int count, float width, Fit fit)
{
    return engine::createAutoreleased<ArticleIcon>(articleId, count, width, fit);
}

bool ArticleIcon::init(int articleId, int count, float width, Fit fit)
{
    if (!engine::Node::init()) return false;
    const QuorGameObjArticle* article = GameArticleManager::getInstance()->getArticleById(articleId);
    if (!article) return false;
    m_articleId = articleId;
    m_picture = SceneUtil::frameSprite(article->icon.empty() ? std::string("null.png") : article->icon + ".png");
    const float w = m_picture->getContentSize().width;
    // For width 80, a picture 100 wide gets scale 0.8 under either fit; one 50 wide gets 1.6 under
    // Exactly and stays unscaled under AtMost. The test w > 0 guards the division.
    if (w > 0 && (fit == Fit::Exactly || w > width)) m_picture->setScale(width / w);
    addChild(m_picture);

    m_count = SceneUtil::label("x" + std::to_string(count), 22);
    m_count->enableOutline(engine::Color4B(0, 100, 100, 255), 2);
    m_count->setPosition(0, -25 - m_count->getContentSize().height / 2);
    addChild(m_count);
    return true;
}

float ArticleIcon::getPictureWidth() const
{
    // The bounding box includes the scale set in init(), which the content size does not.
    return m_picture ? m_picture->getBoundingBox().size.width : 0;
}
