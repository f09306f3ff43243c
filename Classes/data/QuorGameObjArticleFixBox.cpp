// A fixed box (kind 88).
#include "data/QuorGameObjArticleFixBox.h"

void QuorGameObjArticleFixBox::setExtendData(const std::string& data)
{
    mergeArticleBoxItems(items, data);
}
