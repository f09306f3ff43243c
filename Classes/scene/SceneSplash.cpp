// The alternative start page.
#include "scene/SceneSplash.h"

#include "engine/actions/ActionInstants.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Director.h"
#include "engine/base/Ref.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Scene.h"
#include "engine/render/Sprite.h"

#include "scene/SceneLogin.h"
#include "scene/SceneUtil.h"

// The flag travels through create to init, which builds the page and starts the timer that ends in
// onActionEnd. If create fails, wrapInScene passes the null on.
engine::Scene* SceneSplash::createScene(bool loadSheets)
{
    return SceneUtil::wrapInScene(create(loadSheets), TAG_SCENE);
}

SceneSplash* SceneSplash::create(bool loadSheets)
{
    return engine::createAutoreleased<SceneSplash>(loadSheets);
}

bool SceneSplash::init(bool loadSheets)
{
    if (!engine::Layer::init()) return false;
    // Has to come before the tip sprite, which looks its frame up in the sheets; with false, the
    // caller must have loaded them.
    if (loadSheets) SceneUtil::loadStartSheets();
    engine::Size win = engine::Director::getInstance()->getWinSize();
    engine::LayerColor* black = engine::LayerColor::create(engine::Color4B(0, 0, 0, 255), win.width, win.height);
    black->setPosition(0, 0);
    addChild(black);
    engine::Sprite* tip = SceneUtil::frameSprite("login_longtip.png");
    tip->setScale(1.5f);
    tip->setPosition(win.width / 2, win.height / 2);
    addChild(tip);
    // The timer runs on this layer itself, so the captured pointer is used only while the layer
    // runs its actions.
    runAction(engine::Sequence::create(
        {engine::DelayTime::create(SHOW_SECONDS), engine::CallFunc::create([this] { onActionEnd(); })}));
    return true;
}

void SceneSplash::onActionEnd()
{
    // If no login scene can be made, the splash simply stays.
    if (engine::Scene* login = SceneLogin::createScene(false)) engine::Director::getInstance()->replaceScene(login);
}
