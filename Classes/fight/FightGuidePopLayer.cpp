// A tutorial picture pop-up.
#include "fight/FightGuidePopLayer.h"

#include "engine/base/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/nodes/LayerColor.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"

#include "core/GameDelegateBase.h"
#include "fight/FightUtil.h"

#include <cstdio>

// Shows a picture and caption over a dimmed window and waits for one tap. Creation runs init and
// then initItem, which builds the nodes and the touch listener. The end of a touch leads to
// close(), which hands the result to the opener and takes the layer away.
FightGuidePopLayer* FightGuidePopLayer::create(int index, GameDelegateBase* callback)
{
    return engine::createAutoreleased<FightGuidePopLayer>(index, callback);
}

FightGuidePopLayer::~FightGuidePopLayer()
{
    delete callback;
}

bool FightGuidePopLayer::init(int value, GameDelegateBase* cb)
{
    // Stored before the base init can fail, so the destructor has it to delete on that path.
    callback = cb;
    if (!engine::Layer::init()) return false;
    index = value;
    initItem();
    return true;
}

void FightGuidePopLayer::initItem()
{
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    setContentSize(win);
    engine::LayerColor* dim = engine::LayerColor::create(engine::Color4B(0, 0, 0, 125), win.width, win.height);
    dim->setPosition(0, 0);
    addChild(dim);
    char file[48];
    std::snprintf(file, sizeof file, "other/guide_loading%d.png", index);
    engine::Sprite* picture = engine::Sprite::create(file);
    picture->setPosition(win.width / 2, win.height / 2);
    dim->addChild(picture);
    engine::Label* caption = FightUtil::label(FightUtil::str(CAPTION_TEXT), 34);
    caption->setPosition(win.width / 2, 80);
    dim->addChild(caption);

    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // Returning true claims the touch; without it neither the swallowing nor onTouchEnded would
    // apply.
    listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    listener->onTouchEnded = [this](engine::Touch*, engine::Event*) { close(); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

void FightGuidePopLayer::close()
{
    // The member is emptied before Invoke, so a nested close() or the destructor can't invoke or
    // delete the callback a second time.
    GameDelegateBase* done = callback;
    callback = nullptr;
    if (done) {
        done->Invoke(this);
        delete done;
    }
    removeFromParent();
}
