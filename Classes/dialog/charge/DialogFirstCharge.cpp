// The first top-up promotion.
#include "dialog/charge/DialogFirstCharge.h"

#include "engine/render/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"

#include "app/GameFlowLinks.h"
#include "dialog/LobbyIds.h"
#include "dialog/LobbyScreenTable.h"
#include "dialog/charge/SceneDialogCharge.h"
#include "scene/SceneUtil.h"

// Puts one picture in the middle of the window and hangs a menu with two buttons on it, so the
// buttons are laid out in the picture's coordinates. Both button handlers end in close; the charge
// handler first plays the buy sound and hands a new top-up list to LobbyScreenTable.
DialogFirstCharge* DialogFirstCharge::create()
{
    return engine::createAutoreleased<DialogFirstCharge>();
}

bool DialogFirstCharge::initItem()
{
    // No veil: the offer's picture stands over the lobby.
    if (!initModal(-1, BackKey::CloseSilently)) return false;
    // The promotion's picture goes with it, texture included.
    useSheet("res/first_charge", true);
    const engine::Size win = getContentSize();
    engine::Sprite* picture = SceneUtil::frameSprite("first_bg.png");
    picture->setPosition(win.width / 2, win.height / 2);
    addChild(picture);
    m_picture = picture;
    const engine::Size p = picture->getContentSize();

    engine::Menu* menu = engine::Menu::create();
    // With the picture's size and its origin at (0, 0), the menu shares the picture's coordinates,
    // and p can be used directly for the buttons below.
    menu->setContentSize(p);
    menu->setPosition(0, 0);
    picture->addChild(menu);
    m_back = SceneUtil::scaleButton("first_btn1.png", [this](engine::Node* s) { onClickBackBtn(s); });
    const engine::Size b = m_back->getContentSize();
    // Keeps 10 points to the picture's left and top edges: a 60 by 60 button in a picture 400 high
    // is centred at (40, 360).
    m_back->setPosition(b.width / 2 + 10, p.height - 10 - b.height / 2);
    menu->addChild(m_back);
    m_charge = SceneUtil::scaleButton("first_btn0.png", [this](engine::Node* s) { onClickChargeBtn(s); });
    m_charge->setPosition(p.width / 2, m_charge->getContentSize().height / 2 + 2);
    menu->addChild(m_charge);
    return true;
}

void DialogFirstCharge::onClickBackBtn(engine::Node*)
{
    close();
}

void DialogFirstCharge::onClickChargeBtn(engine::Node*)
{
    GameFlowLinks::playEffect(SOUND_BUY);
    LobbyScreenTable::addDialog(SceneDialogCharge::create());
    close();
}
