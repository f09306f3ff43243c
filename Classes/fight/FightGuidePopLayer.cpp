// A tutorial picture pop-up.
#include "fight/FightGuidePopLayer.h"

#include "core/GameDelegateBase.h"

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
    callback = cb;
    if (!engine::Layer::init()) return false;
    index = value;
    return true;
}

void FightGuidePopLayer::close()
{
    GameDelegateBase* done = callback;
    callback = nullptr;
    if (done) {
        done->Invoke(this);
        delete done;
    }
    removeFromParent();
}
