// A tutorial picture pop-up over the tutorial battle; its close calls the callback back.
#pragma once

#include "engine/nodes/Layer.h"

class GameDelegateBase;

class FightGuidePopLayer : public engine::Layer {
public:
    // Takes `callback`, invoked with this layer when the pop-up closes.
    static FightGuidePopLayer* create(int index, GameDelegateBase* callback);
    ~FightGuidePopLayer() override;
    using engine::Layer::init;
    bool init(int index, GameDelegateBase* callback);
    void close();

    int index = 0;
    GameDelegateBase* callback = nullptr;  // owned
};
