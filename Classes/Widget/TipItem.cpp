/*
 * Builds a self-removing text toast: the label is measured first, the background is sized around
 * it, and a delayed callback ends it. Once in a scene the toast needs no further calls from its
 * creator.
 */
#include "Widget/TipItem.h"

#include "engine/Log.h"
#include "engine/actions/Actions.h"
#include "engine/base/Director.h"
#include "engine/render/Label.h"
#include "engine/render/NineSliceSprite.h"

TipItem* TipItem::create(std::string text)
{
    TipItem* item = new TipItem();
    if (item->initSelf(std::move(text))) {
        item->autorelease();
        return item;
    }
    // Not yet autoreleased at this point, so a failed toast is deleted directly.
    delete item;
    return nullptr;
}

TipItem::~TipItem()
{
    stopAllActions();
    engine::log("Dialog TipItem Remove");
}

bool TipItem::initSelf(std::string text)
{
    if (!engine::Sprite::init()) return false;
    float wrapWidth = engine::Director::getInstance()->getWinSize().width - 100;
    engine::Label* label =
        engine::Label::createWithTTF(text, "fonts/FZY3JW.TTF", 22, engine::Size(), engine::TextHAlignment::CENTER);
    if (!label) return false;
    // Set before the size is read, so that the background fits the wrapped text and not one long
    // line.
    label->setMaxLineWidth(wrapWidth);
    engine::Size textSize = label->getContentSize();
    engine::NineSliceSprite* background =
        engine::NineSliceSprite::create("comm/tipbg.png", engine::Rect(), engine::Rect(11, 11, 1, 1));
    if (!background) return false;
    // A text of 200 x 26 gives a toast of 216 x 36, with both children centred at (108, 18).
    engine::Size size(textSize.width + 16, textSize.height + 10);
    background->setContentSize(size);
    background->setPosition(size.width / 2, size.height / 2);
    // The background goes in before the label so that the text is drawn on top.
    addChild(background);
    label->setPosition(size.width / 2, size.height / 2);
    addChild(label);
    setContentSize(size);
    // The delay starts counting once the toast is on stage.
    runAction(engine::Sequence::create(
        {engine::DelayTime::create(1.5f), engine::CallFunc::create([this] { destroySelf(); })}));
    return true;
}

void TipItem::destroySelf()
{
    stopAllActions();
    // Kept last, because leaving the parent may drop the final reference and delete this object.
    removeFromParentAndCleanup(true);
}
