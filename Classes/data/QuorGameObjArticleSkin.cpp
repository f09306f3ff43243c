// A skin article (kind 85).
#include "data/QuorGameObjArticleSkin.h"

void QuorGameObjArticleSkin::setExtendData(const std::string&) {}
