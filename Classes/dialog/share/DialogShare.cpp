// The share picker's layout and its delayed close.
#include "dialog/share/DialogShare.h"

#include "engine/actions/ActionInstants.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Director.h"
#include "engine/render/Label.h"
#include "engine/render/NineSliceSprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"

#include "dialog/LobbyIds.h"
#include "scene/SceneUtil.h"

// Lays out a modal panel with one button for each row of the target table, then waits for a press.
// The constructor fills the table, initItem() turns each row into a button with a caption, and
// every button leads to onClickBtn(), which starts the delay that ends in onShareEnd() and
// close().
DialogShare::DialogShare()
    : m_targets{{"share_wxpy.png", 353}, {"share_wxpyq.png", 354}, {"share_qq.png", 356}, {"share_qqkj.png", 355}}
{
}

DialogShare* DialogShare::create()
{
    return engine::createAutoreleased<DialogShare>();
}

bool DialogShare::initItem()
{
    if (!initModal(125, BackKey::CloseSilently)) return false;
    const engine::Size win = getContentSize();

    engine::NineSliceSprite* panel =
        engine::NineSliceSprite::createWithSpriteFrameName("share_bg.png", engine::Rect(30, 30, 40, 40));
    panel->setContentSize(engine::Size(PANEL_WIDTH, PANEL_HEIGHT));
    panel->setPosition(win.width / 2, win.height / 2);
    addChild(panel);
    m_panel = panel;
    engine::Menu* menu = engine::Menu::create();
    menu->setContentSize(panel->getContentSize());
    // The menu has the panel's size and origin, so the button positions below are panel
    // coordinates.
    menu->setPosition(0, 0);
    panel->addChild(menu);

    for (int i = 0; i < TARGET_COUNT; ++i) {
        engine::MenuItem* button =
            SceneUtil::scaleButton(m_targets[i].frame, [this](engine::Node* sender) { onClickBtn(sender); });
        // The tag is the row in m_targets, the same index that getTarget() takes.
        button->setTag(i);
        // Three buttons fit in a row, with columns 200 apart and rows 250 apart. Button 0 lands at
        // (100, 420); button 3 starts the second row at (100, 170).
        button->setPosition(100 + 200 * (i % 3), PANEL_HEIGHT - 250 * (i / 3) - 125);
        engine::Label* label = SceneUtil::label(SceneUtil::str(m_targets[i].text), 28);
        label->setTextColor(engine::Color4B(0, 0, 0, 255));
        // The caption is a child of the button, whose origin is its lower left corner, so the
        // negative y hangs the text below it with its top edge 20 points under the button.
        label->setPosition(button->getContentSize().width / 2, -20 - label->getContentSize().height / 2);
        button->addChild(label);
        menu->addChild(button);
    }

    engine::Label* note = SceneUtil::label(SceneUtil::str(TEXT_SHARE_NOTE), 20);
    note->setTextColor(engine::Color4B(255, 0, 0, 255));
    note->setPosition(PANEL_WIDTH / 2, note->getContentSize().height / 2 + 2);
    panel->addChild(note);

    closeOnTapOutside(panel);
    return true;
}

// The sender is not used: all targets act alike.
void DialogShare::onClickBtn(engine::Node*)
{
    // Each press starts its own delay; the first to end closes the picker and its clean-up stops the rest.
    runAction(engine::Sequence::create(
        {engine::DelayTime::create(CLOSE_DELAY), engine::CallFunc::create([this] { onShareEnd(); })}));
}

void DialogShare::onShareEnd()
{
    close();
}
