// The sprite article's extra record.
#include "data/QuorGameObjArticleSprite.h"

#include "obj_articles.pb.h"

// The bytes go through a local message, so a half-read record never reaches spriteid.
void QuorGameObjArticleSprite::setExtendData(const std::string& data)
{
    qv::obj_articles_spirite extra;
    if (extra.ParseFromString(data)) spriteid = extra.spiriteid();
}
