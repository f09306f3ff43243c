// The welcome page: white background, three logos and three notice lines, 2 seconds.
#include "scene/SceneWelcome.h"

#include "engine/actions/ActionInstants.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Director.h"
#include "engine/base/Ref.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Scene.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"

#include "core/CommStr.h"
#include "scene/SceneLogin.h"
#include "scene/SceneUtil.h"

#include <cstdio>

// The layer is built in one pass: createScene wraps what create returns, and create runs init.
// Inside init the logos form a chain, each placed from the position and scaled box of an earlier
// one, so their order can't change freely. The last step queues a delay and a callback on the
// layer itself, and that callback, onActionEnd, swaps the running scene.
engine::Scene* SceneWelcome::createScene(bool loadSheets)
{
    return SceneUtil::wrapInScene(create(loadSheets), TAG_SCENE);
}

SceneWelcome* SceneWelcome::create(bool loadSheets)
{
    return engine::createAutoreleased<SceneWelcome>(loadSheets);
}

bool SceneWelcome::init(bool loadSheets)
{
    if (!engine::Layer::init()) return false;
    if (loadSheets) SceneUtil::loadStartSheets();
    engine::Size win = engine::Director::getInstance()->getWinSize();

    engine::LayerColor* white = engine::LayerColor::create(engine::Color4B(255, 255, 255, 255), win.width, win.height);
    white->setPosition(0, 0);
    addChild(white);

    engine::Sprite* logo0 = SceneUtil::frameSprite("logo_img_0.png");
    engine::Size size0 = logo0->getContentSize();
    logo0->setScale(1.2f);
    logo0->setPosition(330 + size0.width / 2, win.height - 250 - size0.height / 2);
    logo0->setName("logo_img_0");
    addChild(logo0);
    // Measured after setScale, so the boxes used to place the neighbours have the enlarged size.
    engine::Rect box0 = logo0->getBoundingBox();

    engine::Sprite* logo1 = SceneUtil::frameSprite("logo_img_1.png");
    logo1->setScale(1.2f);
    engine::Rect box1 = logo1->getBoundingBox();
    // Leaves 20 points between the two boxes: with widths 100 and 60 the centres are 50 + 20 + 30
    // = 100 apart. The bottom edge lands 25 below the centre of logo0.
    logo1->setPosition(logo0->getPosition().x + box0.size.width / 2 + 20 + box1.size.width / 2,
                       logo0->getPosition().y - 25 + box1.size.height / 2);
    logo1->setName("logo_img_1");
    addChild(logo1);

    engine::Sprite* logo2 = SceneUtil::frameSprite("logo_img_2.png");
    logo2->setScale(1.2f);
    engine::Rect box2 = logo2->getBoundingBox();
    // Lines up the left edge with that of logo1. The top edge is 35 below the centre of logo0, so
    // 10 points stay free under logo1.
    logo2->setPosition(logo1->getPosition().x - box1.size.width / 2 + box2.size.width / 2,
                       logo0->getPosition().y - 35 - box2.size.height / 2);
    logo2->setName("logo_img_2");
    addChild(logo2);

    // Stacked upwards from the bottom, 5 points apart whatever their heights.
    static const int kPairs[3][2] = {{244, 245}, {242, 243}, {240, 241}};
    float y = 25;
    for (const auto& pair : kPairs) {
        char text[1024];
        std::snprintf(text, sizeof(text), "%s %s", SceneUtil::str(pair[0]), SceneUtil::str(pair[1]));
        engine::Label* line = SceneUtil::label(text, 24);
        line->setTextColor(engine::Color4B(0, 0, 0, 200));
        float h = line->getContentSize().height;
        line->setPosition(win.width / 2, y + h / 2);
        addChild(line);
        y += h + 5;
    }

    runAction(engine::Sequence::create(
        {engine::DelayTime::create(SHOW_SECONDS), engine::CallFunc::create([this] { onActionEnd(); })}));
    return true;
}

void SceneWelcome::onActionEnd()
{
    // When no login scene can be made, the welcome page stays up and nothing tries again.
    if (engine::Scene* login = SceneLogin::createScene(false)) engine::Director::getInstance()->replaceScene(login);
}
