// The attachment pictures of the mail screens.
#include "dialog/mail/MailAttachments.h"

#include "engine/render/Label.h"
#include "engine/render/Sprite.h"

#include "data/GameArticleManager.h"
#include "data/QuorGameObjArticle.h"
#include "data/QuorGameObjItem.h"
#include "data/QuorGameObjMail.h"
#include "scene/SceneUtil.h"

#include <string>

namespace MailAttachments {

// Turns a mail's items into pictures with count labels while the caller decides on position and
// label style. layOut gets each sprite from picture, hands it to place, and then sets the label
// from countStyle against the placed sprite. So place must position the sprite and add it to a
// parent before it returns. An article without an icon name is shown with null.png.
std::string pictureName(const std::string& icon)
{
    return icon.empty() ? std::string("null.png") : icon + ".png";
}

engine::Sprite* picture(int articleId)
{
    const QuorGameObjArticle* article = GameArticleManager::getInstance()->getArticleById(articleId);
    if (!article) return nullptr;
    engine::Sprite* sprite = SceneUtil::frameSprite(pictureName(article->icon));
    const float width = sprite->getContentSize().width;
    // Shrinks both axes alike, so proportions are kept; narrower pictures are not enlarged.
    if (width > MAX_PICTURE_WIDTH) sprite->setScale(MAX_PICTURE_WIDTH / width);
    return sprite;
}

int layOut(const QuorGameObjMail& mail, const std::function<void(int slot, engine::Sprite* picture)>& place,
           const std::function<engine::Label*(int count)>& countStyle)
{
    int slot = 0;
    for (int i = 0; i < mail.items.size(); ++i) {
        const QuorGameObjItem* item = mail.items.at(i);
        if (!item) continue;
        engine::Sprite* sprite = picture(item->getId());
        if (!sprite) continue;
        // The slot advances only for a picture that was made: if the second of three items has no
        // article, the third takes slot 1 and the result is 2.
        place(slot++, sprite);
        engine::Label* count = countStyle(item->getCount());
        if (!count || !sprite->getParent()) continue;
        // Beside the picture, so that it keeps its size whatever the picture's scale.
        const float w = sprite->getContentSize().width * sprite->getScale();
        const float h = sprite->getContentSize().height * sprite->getScale();
        // Anchored at its bottom right, the label grows leftwards with longer numbers and ends 5
        // inside the picture's right edge.
        count->setAnchorPoint(engine::Vec2(1, 0));
        count->setPosition(sprite->getPositionX() + w / 2 - 5, sprite->getPositionY() - h / 2);
        sprite->getParent()->addChild(count, sprite->getLocalZOrder() + 1);
    }
    return slot;
}

}  // namespace MailAttachments
