// The player cards of the sprite choices.
#include "dialog/select/SelectRoleCard.h"

#include "engine/Log.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/ui/MenuItem.h"

#include "data/GamePresenceManager.h"
#include "data/QuorGameObjTeamChoseInfo.h"
#include "scene/SceneUtil.h"

#include <cmath>

namespace SelectRoleCard {

namespace {

// Builds the player cards and later fills in their head pictures. create() stacks the pictures and
// leaves an empty sprite for the head, which head() finds again by its name and showSprite() fills
// and scales. showSeatPick() ties these together: it looks up the seat's pick by user id and
// passes it on to the card's head sprite. The name and the tag set in create() are all that links
// the steps, so both must stay in line with the code that reads them.
engine::Sprite* stretchedTo(const std::string& frame, float height)
{
    engine::Sprite* picture = SceneUtil::frameSprite(frame);
    const float h = picture->getContentSize().height;
    if (h > 0) picture->setScaleY(height / h);
    return picture;
}

}  // namespace

engine::MenuItem* create(float height, bool highlighted, const std::string& name, float headTopGap)
{
    engine::MenuItem* card = engine::MenuItem::create();
    engine::Sprite* picture = stretchedTo("select_img_8.png", height);
    // The picture was only scaled, which leaves its content size as it was, so the width is the
    // picture's own and the height has to come from the parameter.
    const engine::Size size(picture->getContentSize().width, height);
    card->setContentSize(size);
    picture->setPosition(size.width / 2, size.height / 2);
    card->addChild(picture);
    if (highlighted) {
        engine::Sprite* light = stretchedTo("select_img_4.png", height);
        light->setPosition(size.width / 2, size.height / 2);
        light->setName("light");
        card->addChild(light);
    }
    engine::Sprite* frame = SceneUtil::frameSprite("select_img_7.png");
    const engine::Size f = frame->getContentSize();
    // With a card 200 high, a gap of 10 and a frame 80 high, the frame's centre is at 200 - 10 -
    // 40 = 150. The name below then stands at (150 - 40) / 2 = 55, halfway between the card's
    // bottom and the frame's lower edge.
    frame->setPosition(size.width / 2, size.height - headTopGap - f.height / 2);
    card->addChild(frame);
    engine::Sprite* inner = SceneUtil::frameSprite("select_img_9.png");
    inner->setPosition(f.width / 2, f.height / 2);
    frame->addChild(inner);
    engine::Sprite* headSprite = engine::Sprite::create();
    headSprite->setName("head");
    headSprite->setTag(static_cast<int>(f.height));
    headSprite->setPosition(frame->getPosition());
    // The head is a child of the card, not of the frame, so that head() finds it directly; order 1
    // draws it above the frame.
    card->addChild(headSprite, 1);
    if (!name.empty()) {
        engine::Label* label = SceneUtil::label(name, 24);
        label->setPosition(frame->getPositionX(), (frame->getPositionY() - f.height / 2) / 2);
        label->setName("name");
        card->addChild(label, 1);
    }
    return card;
}

engine::Sprite* head(const engine::Node* card)
{
    return card ? dynamic_cast<engine::Sprite*>(card->getChildByName("head")) : nullptr;
}

bool showSprite(engine::Sprite* head, int spriteId, float margin)
{
    if (!head) return false;
    const std::string name = "role" + std::to_string(spriteId) + ".png";
    engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (!frame) {
        engine::log("sprite choice: no picture %s", name.c_str());
        return false;
    }
    // This returns before the scale is set, so a new margin has no effect while the picture stays
    // the same.
    if (head->isFrameDisplayed(frame)) return false;
    head->setSpriteFrame(frame);
    const float h = head->getContentSize().height;
    // A tag of 80, a margin of 10 and a picture 140 high give a scale of 0.5.
    if (h > 0) head->setScale((static_cast<float>(head->getTag()) - margin) / h);
    return true;
}

void showSeatPick(engine::MenuItem* card, int userId, float margin)
{
    if (!card || userId == 0) return;
    const QuorGameObjTeamChoseInfo* seat = GamePresenceManager::getInstance()->getTeamChoseInfoByUserId(userId);
    // Without a seat or a pick nothing is cleared: a picture shown earlier stays on the card.
    if (seat && seat->spriteid > 0) showSprite(head(card), seat->spriteid, margin);
}

}  // namespace SelectRoleCard
