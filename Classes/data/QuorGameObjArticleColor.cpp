// A colour article (kind 81).
#include "data/QuorGameObjArticleColor.h"

void QuorGameObjArticleColor::setExtendData(const std::string&) {}
