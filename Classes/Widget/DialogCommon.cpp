/*
 * Builds a message box whose panel grows with its text, and turns a press of either button into a
 * call of the delegate. create() runs initSelf(), which lays out the nodes and binds the touch and
 * key listeners to the box. Both button handlers end in press(), which reads `delegate` and the
 * user values at that moment, so a caller may set them at any time before the press. The
 * destructor deletes the delegate, so one delegate must not be given to two boxes.
 */
#include "Widget/DialogCommon.h"

#include "Widget/WidgetRichText.h"
#include "Widget/WidgetScaleMenuItem.h"
#include "core/CommStr.h"
#include "core/GameAudioManager.h"
#include "core/GameDelegateBase.h"
#include "engine/Log.h"
#include "engine/base/Director.h"
#include "engine/input/Event.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/render/Label.h"
#include "engine/render/NineSliceSprite.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/ui/Menu.h"

namespace {

constexpr const char* kFont = "fonts/FZY3JW.TTF";
constexpr float kPressScale = 0.95f;

// The frame comes from the shared cache, so its sheet has to be loaded before a box is built. A
// name that is not found is logged here, because a null frame no longer tells which one it was.
WidgetScaleMenuItem* frameButton(const char* frameName, const engine::MenuItem::Callback& callback)
{
    engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
    if (!frame) engine::log("DialogCommon: no sprite frame named %s", frameName);
    return WidgetScaleMenuItem::create(frame, callback, kPressScale, nullptr);
}

}  // namespace

DialogCommon* DialogCommon::create(const char* cancelFrame, engine::Node* cancelLabel, const char* okFrame,
                                   engine::Node* okLabel, const char* content, const engine::Size& size,
                                   engine::Node* title)
{
    // The box enters the autorelease pool only once initSelf() has succeeded. That leaves the
    // failure path free to delete it directly; with the box already in the pool, the pool would
    // later release freed memory.
    auto* box = new DialogCommon();
    if (box->initSelf(cancelFrame, cancelLabel, okFrame, okLabel, content, size, title)) {
        box->autorelease();
        return box;
    }
    delete box;
    return nullptr;
}

DialogCommon::DialogCommon()
{
    engine::log("create DialogCommon~~~~~~~~~~~~~~~~~");
}

DialogCommon::~DialogCommon()
{
    delete delegate;
    engine::log("destroy DialogCommon~~~~~~~~~~~~~~~~~");
}

bool DialogCommon::initSelf(const char* cancelFrame, engine::Node* cancelLabel, const char* okFrame,
                            engine::Node* okLabel, const char* content, const engine::Size& size, engine::Node* title)
{
    if (!engine::LayerColor::init(engine::Color4B(0, 0, 0, 150))) return false;
    engine::Director* director = engine::Director::getInstance();
    float width = size.width, height = size.height;
    // Height of the inner frame: what the panel has left after 62 points of title strip, a gap of
    // 30 and 112 points for the buttons. A panel 400 high gives 196.
    float area = height - 62 - 30 - 112;

    // The text is built before the panel because its laid-out height decides how tall the panel
    // must be.
    WidgetRichText* text = nullptr;
    if (content && *content) {
        text = WidgetRichText::create(content, engine::Size(width - 130, 1), 7, kFont, 28,
                                      engine::Color3B(43, 130, 172), 1.0f);
        // A long text grows the panel instead of overflowing it.
        if (text && text->getContentSize().height + 50 > area) {
            // Growing keeps the same margins: 174 + 30 equals 62 + 30 + 112. A text 250 high in a
            // panel of 400 needs 300, more than 196, so the area becomes 300 and the panel 504.
            area = text->getContentSize().height + 50;
            height = area + 174 + 30;
        }
    }

    engine::Size visible = director->getVisibleSize();
    engine::NineSliceSprite* panel =
        engine::NineSliceSprite::createWithSpriteFrameName("new_dialogbg.png", engine::Rect(90, 188, 1, 1));
    if (!panel) return false;
    panel->setContentSize(engine::Size(width, height));
    panel->setPosition(visible.width / 2, visible.height / 2);
    addChild(panel);
    m_panel = panel;

    engine::NineSliceSprite* frame =
        engine::NineSliceSprite::createWithSpriteFrameName("comm_img_15.png", engine::Rect(35, 35, 5, 5));
    if (!frame) return false;
    frame->setContentSize(engine::Size(width - 50, area));
    frame->setPosition(width / 2, height - 62 - 30 - area / 2);
    panel->addChild(frame);

    engine::Sprite* ornament = engine::Sprite::createWithSpriteFrameName("comm_img_13.png");
    ornament->setPosition(width / 2, height - 31 + 10);
    panel->addChild(ornament);

    if (!title) title = engine::Label::createWithTTF(CommStr::getCommStr()->getStr(45, 0), kFont, 34);
    title->setPosition(width / 2, height - 31);
    panel->addChild(title);

    engine::Menu* menu = engine::Menu::create();
    menu->setContentSize(engine::Size(width, height));
    menu->setPosition(0, 0);
    panel->addChild(menu);

    WidgetScaleMenuItem* close = frameButton("comm_img_3.png", [this](engine::Ref* s) { onCloseCallBack(s); });
    close->setPosition(width - 20 - close->getContentSize().width / 2, height - 31);
    menu->addChild(close);
    close->setVisible(false);

    // Adds a button without placing it, since its x depends on whether the other button exists,
    // which is known only after both calls. The caption is centred in the button's own
    // coordinates.
    auto addButton = [&](const char* frameName, engine::Node* label, const engine::MenuItem::Callback& callback) {
        WidgetScaleMenuItem* item = frameButton(frameName, callback);
        menu->addChild(item);
        if (label) {
            label->setPosition(item->getContentSize().width / 2, item->getContentSize().height / 2);
            item->addChild(label);
        }
        return item;
    };
    WidgetScaleMenuItem* cancel = nullptr;
    WidgetScaleMenuItem* ok = nullptr;
    if (cancelFrame) cancel = addButton(cancelFrame, cancelLabel, [this](engine::Ref* s) { onMenuCancelClick(s); });
    if (okFrame) ok = addButton(okFrame, okLabel, [this](engine::Ref* s) { onMenuOkClick(s); });
    // Two buttons stand 18 points either side of the middle: with width 500 and buttons 160 wide,
    // OK is centred at 348 and cancel at 152. A single button takes the middle. The height 56 is
    // half of the 112-point button strip.
    if (ok && cancel) {
        ok->setPosition(width / 2 + 18 + ok->getContentSize().width / 2, 56);
        cancel->setPosition(width / 2 - 18 - cancel->getContentSize().width / 2, 56);
    } else if (ok || cancel) {
        (ok ? ok : cancel)->setPosition(width / 2, 56);
    }

    if (text) {
        text->setPosition((width - 50) / 2 - text->getContentSize().width / 2,
                          area / 2 - text->getContentSize().height / 2);
        frame->addChild(text);
        m_text = text;
    }

    auto* touch = engine::EventListenerTouchOneByOne::create();
    touch->setSwallowTouches(true);
    touch->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    touch->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { onTouchMoved(t, e); };
    touch->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    // Registered by scene-graph order, so the buttons drawn above the layer get a touch before the
    // layer swallows it.
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touch, this);
    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](engine::KeyCode code, engine::Event* e) { onKeyReleased(code, e); };
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);
    return true;
}

void DialogCommon::onMenuOkClick(engine::Ref*)
{
    press(1, 11);
}

void DialogCommon::onMenuCancelClick(engine::Ref*)
{
    press(2, 5);
}

void DialogCommon::press(int button, int soundId)
{
    GameAudioManager::getInstance()->playEffect(soundId, false);
    // The delegate may remove (and so release) the box; it lives until this press is over.
    retain();
    if (delegate) {
        // The result lives on the stack, so the delegate must copy what it wants to keep; the
        // pointer is dead once this block ends.
        DialogCommonResult result;
        result.button = button;
        result.userValue1 = userValue1;
        result.userValue2 = userValue2;
        result.userValue3 = userValue3;
        result.userValue4 = userValue4;
        delegate->Invoke(&result);
    }
    if (getParent()) removeFromParentAndCleanup(true);
    // This may destroy the box, so no member may be used after it.
    release();
}

// The delegate is not told of this way out; it is just deleted with the box.
void DialogCommon::onCloseCallBack(engine::Ref*)
{
    GameAudioManager::getInstance()->playEffect(1, false);
    removeFromParentAndCleanup(true);
}

// At opacity 0 the layer still swallows touches, so the box stays modal without the dimming.
void DialogCommon::setBlackBg(bool black)
{
    setOpacity(black ? 150 : 0);
}

engine::Node* DialogCommon::getBg() const
{
    return getChildByTag(TAG_BG);
}

bool DialogCommon::onTouchBegan(engine::Touch*, engine::Event*)
{
    return true;
}

void DialogCommon::onTouchMoved(engine::Touch*, engine::Event*) {}

void DialogCommon::onTouchEnded(engine::Touch*, engine::Event*) {}

void DialogCommon::onKeyReleased(engine::KeyCode code, engine::Event* event)
{
    if (event) event->stopPropagation();
    if (code == engine::KeyCode::Back) removeFromParentAndCleanup(true);
}
