// A random box (kind 89) and its contents.
#pragma once

#include "data/QuorGameObjArticle.h"
#include "data/QuorGameObjArticleBoxItem.h"

class QuorGameObjArticleRandBox : public QuorGameObjArticle {
public:
    // Merges the box's extra record into its entries (see mergeArticleBoxItems).
    void setExtendData(const std::string& data) override;

    // The box's entries, owned, in the order they were first listed.
    QuorGameObjArticleBoxItems items;
};
