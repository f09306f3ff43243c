// A prop article (kind 84): no data of its own, the extra record is not read.
#pragma once

#include "data/QuorGameObjArticle.h"

class QuorGameObjArticleProp : public QuorGameObjArticle {
public:
    // Ignores the data.
    void setExtendData(const std::string& data) override;
};
