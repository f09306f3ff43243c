// The battle's result dialog.
#include "fight/DialogFightResult.h"

#include "engine/base/Director.h"
#include "engine/nodes/LayerColor.h"
#include "engine/render/Label.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemLabel.h"

#include "core/GameManager.h"
#include "data/GameUser.h"
#include "fight/FightUtil.h"

DialogFightResult* DialogFightResult::create()
{
    return engine::createAutoreleased<DialogFightResult>();
}

bool DialogFightResult::init()
{
    if (!engine::Layer::init()) return false;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    setContentSize(win);
    addChild(engine::LayerColor::create(engine::Color4B(0, 0, 0, 150), win.width, win.height));
    engine::MenuItemLabel* back = engine::MenuItemLabel::create(FightUtil::label(FightUtil::str(47), 36),
                                                                [this](engine::Ref*) { leaveBattle(); });
    back->setPosition(win.width / 2, win.height / 2);
    back->setTag(TAG_BACK);
    engine::Menu* menu = engine::Menu::createWithItem(back);
    menu->setPosition(0, 0);
    addChild(menu);
    return true;
}

void DialogFightResult::leaveBattle()
{
    GameUser* user = GameManager::getInstance()->getGameUser();
    user->targetServerId = user->hallServerId;
    engine::Director::getInstance()->popScene();
}
