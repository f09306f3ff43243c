// A skin article (kind 85): no data of its own, the extra record is not read.
#pragma once

#include "data/QuorGameObjArticle.h"

class QuorGameObjArticleSkin : public QuorGameObjArticle {
public:
    // Ignores the data.
    void setExtendData(const std::string& data) override;
};
