// Shared helpers of the flow's screens.
#include "scene/SceneUtil.h"

#include "engine/Log.h"
#include "engine/base/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/nodes/Scene.h"
#include "engine/render/Label.h"
#include "engine/render/NineSliceSprite.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemSprite.h"

#include "Widget/DialogTip.h"
#include "Widget/WidgetScaleMenuItem.h"
#include "app/GameFlowLinks.h"
#include "core/CommStr.h"

namespace SceneUtil {

// The fixed root tag is what runningRootLayer searches for, so a screen not wrapped here has no
// layer for toast to use unless it sets that tag itself.
engine::Scene* wrapInScene(engine::Node* layer, int sceneTag)
{
    if (!layer) return nullptr;
    engine::Scene* scene = engine::Scene::create();
    scene->setTag(sceneTag);
    scene->addChild(layer, 0, TAG_ROOT_LAYER);
    return scene;
}

void addSheetToCache(const std::string& base)
{
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(base + ".plist", base + ".png");
}

// Takes the same base name as addSheetToCache, but only the plist is needed, because it lists the
// frames to drop.
void removeSheetFromCache(const std::string& base)
{
    engine::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(base + ".plist");
}

engine::Sprite* frameSprite(const std::string& frameName)
{
    return engine::Sprite::createWithSpriteFrameName(frameName);
}

engine::Label* label(const std::string& text, float size)
{
    return engine::Label::createWithTTF(text, FONT, size);
}

engine::Label* buttonLabel(const std::string& text, float size, const engine::Color4B& color)
{
    engine::Label* l = label(text, size);
    l->setTextColor(color);
    l->enableShadow(engine::Color4B(255, 255, 255, 255), engine::Size(2, -2));
    return l;
}

const char* str(int id, int table)
{
    const char* text = CommStr::getCommStr()->getStr(id, table);
    // Callers turn the result straight into a std::string, which must not be built from a null
    // pointer.
    return text ? text : "";
}

engine::Node* runningRootLayer()
{
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    return scene ? scene->getChildByTag(TAG_ROOT_LAYER) : nullptr;
}

void toast(const std::string& text)
{
    // With no running scene or no root layer, the text is dropped silently.
    if (engine::Node* layer = runningRootLayer()) DialogTip::getInstance()->addTip(text, layer);
}

engine::MenuItem* scaleButtonFile(const std::string& file, std::function<void(engine::Node*)> callback)
{
    return WidgetScaleMenuItem::create(
        file.c_str(),
        [callback](engine::Ref* sender) {
            // The sender is the menu item that was pressed, which is a node, so the downcast
            // holds. An empty callback makes the press do nothing.
            if (callback) callback(static_cast<engine::Node*>(sender));
        },
        0.95f, nullptr);
}

// Tries the named frame first and falls back to an empty item, so the caller gets a button either
// way and can position it or add it to a menu without a check.
engine::MenuItem* scaleButton(const std::string& frameName, std::function<void(engine::Node*)> callback,
                              engine::Node* label, const std::string& disabledFrame)
{
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    engine::SpriteFrame* frame = cache->getSpriteFrameByName(frameName);
    // An empty name means no separate disabled picture, and the cache is not asked for it.
    engine::SpriteFrame* disabled = disabledFrame.empty() ? nullptr : cache->getSpriteFrameByName(disabledFrame);
    auto onClick = [callback](engine::Ref* sender) {
        if (callback) callback(static_cast<engine::Node*>(sender));
    };
    engine::MenuItem* item =
        frame ? static_cast<engine::MenuItem*>(WidgetScaleMenuItem::create(frame, onClick, 0.95f, disabled)) : nullptr;
    if (!item) {
        // A missing frame still gives a pressable (empty) button, as a missing picture draws nothing.
        engine::log("Sprite: no sprite frame named %s", frameName.c_str());
        item = engine::MenuItemSprite::create(engine::Sprite::create(), nullptr, onClick);
    }
    if (label) {
        // Children are placed in the item's own coordinates, so half the content size is its
        // centre.
        engine::Size size = item->getContentSize();
        label->setPosition(size.width / 2, size.height / 2);
        item->addChild(label, 1);
    }
    return item;
}

void makeModal(engine::Node* node, std::function<void()> began)
{
    engine::EventListenerTouchOneByOne* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [began](engine::Touch*, engine::Event*) {
        if (began) began();
        // Returning true claims the touch; together with swallowing, this keeps it from listeners
        // of lower priority, such as the buttons beneath the node.
        return true;
    };
    // Scene-graph priority follows the draw order, so controls drawn above the node still get
    // their touches first.
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
}

engine::Menu* fullMenu()
{
    engine::Menu* menu = engine::Menu::create();
    menu->setPosition(0, 0);
    return menu;
}

int runningSceneTag()
{
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    return scene ? scene->getTag() : -1;
}

void loadStartSheets()
{
    // The login sheet goes in as an ordinary sheet that removeSheetFromCache can drop, while the
    // two common ones are handed over to be kept.
    addSheetToCache("res/login_res");
    GameFlowLinks::addKeptSheet("res/comm_res");
    GameFlowLinks::addKeptSheet("res/comm1_res");
}

engine::Node* dialogFrame(engine::Node* parent, float width, float height)
{
    engine::Director* director = engine::Director::getInstance();
    engine::Size visible = director->getVisibleSize();
    engine::Vec2 origin = director->getVisibleOrigin();
    engine::NineSliceSprite* panel =
        engine::NineSliceSprite::createWithSpriteFrameName("new_dialogbg.png", engine::Rect(90, 188, 1, 1));
    panel->setContentSize(engine::Size(width, height));
    // The visible area need not start at (0, 0), so its origin is added. With origin (0, 60) and a
    // size of 1280 x 600, the centre is (640, 360).
    panel->setPosition(origin.x + visible.width / 2, origin.y + visible.height / 2);
    parent->addChild(panel);
    return panel;
}

engine::Node* framedPanel(engine::Node* parent, float width, float height, engine::Node** innerOut)
{
    // Reserves 62 + 30 above the inner panel and 112 below it. A height of 600 leaves 396, so
    // height must be more than 204 for any inner area to remain.
    const float innerHeight = height - 62 - 30 - 112;
    engine::Node* panel = dialogFrame(parent, width, height);

    engine::NineSliceSprite* inner =
        engine::NineSliceSprite::createWithSpriteFrameName("comm_img_15.png", engine::Rect(35, 35, 5, 5));
    inner->setContentSize(engine::Size(width - 50, innerHeight));
    // Centres the inner panel between those margins. For height 600 it is 600 - 92 - 198 = 310, so
    // the panel spans 112 to 508.
    inner->setPosition(width / 2, height - 62 - 30 - innerHeight / 2);
    panel->addChild(inner);
    if (innerOut) *innerOut = inner;
    engine::Sprite* deco = frameSprite("comm_img_13.png");
    // The middle of the 62 high top strip, raised by 10; at height 600 this is 579.
    deco->setPosition(width / 2, height - 31 + 10);
    panel->addChild(deco);
    return panel;
}

}  // namespace SceneUtil
