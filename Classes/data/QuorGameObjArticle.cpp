// The plain article.
#include "data/QuorGameObjArticle.h"

void QuorGameObjArticle::setExtendData(const std::string&) {}
