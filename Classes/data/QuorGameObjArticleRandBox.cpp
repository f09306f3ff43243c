// A random box (kind 89).
#include "data/QuorGameObjArticleRandBox.h"

void QuorGameObjArticleRandBox::setExtendData(const std::string& data)
{
    mergeArticleBoxItems(items, data);
}
