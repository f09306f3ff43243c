// A sprite article (kind 82): the sprite that owning it gives.
#pragma once

#include "data/QuorGameObjArticle.h"

class QuorGameObjArticleSprite : public QuorGameObjArticle {
public:
    // Parses the data as obj_articles_spirite; spriteid takes its spiriteid, or stays on failure.
    void setExtendData(const std::string& data) override;

    int spriteid = 0;
};
