// A prop article (kind 84).
#include "data/QuorGameObjArticleProp.h"

void QuorGameObjArticleProp::setExtendData(const std::string&) {}
