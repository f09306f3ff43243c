// A colour article (kind 81): no data of its own, the extra record is not read.
#pragma once

#include "data/QuorGameObjArticle.h"

class QuorGameObjArticleColor : public QuorGameObjArticle {
public:
    // Ignores the data.
    void setExtendData(const std::string& data) override;
};
