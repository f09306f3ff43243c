// The rewards list: its row of items and its OK button.
#include "dialog/reward/DialogShowAwards.h"

#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"

#include "app/GameFlowLinks.h"
#include "data/QuorGameObjItem.h"
#include "dialog/ArticleIcon.h"
#include "dialog/LobbyIds.h"
#include "scene/SceneUtil.h"

// Builds the rewards panel once: it copies the given items, lays one picture per item in a centred
// row, and adds an OK button that closes the dialog. The drawing works from the copies in m_items,
// and m_slots runs parallel to them, so one index names both an item and its picture. The panel
// has to be in place before the row is laid out, because positions are worked out from its size.
DialogShowAwards* DialogShowAwards::create(const std::vector<QuorGameObjItem*>& items)
{
    return engine::createAutoreleased<DialogShowAwards>(items);
}

// Frees the item copies made in initItem. The pictures and buttons are children of the panel and
// are not deleted here.
DialogShowAwards::~DialogShowAwards()
{
    for (QuorGameObjItem* item : m_items) delete item;
}

bool DialogShowAwards::initItem(const std::vector<QuorGameObjItem*>& items)
{
    if (!initModal(VEIL_ALPHA, BackKey::PassThrough)) return false;
    // Null entries are dropped, so onShowList can use every record without a check. The input {A,
    // null, B} gives slots 0 and 1.
    for (const QuorGameObjItem* item : items)
        if (item) m_items.push_back(new QuorGameObjItem(item->getId(), item->getCount()));
    const engine::Size win = getContentSize();
    engine::Sprite* panel = engine::Sprite::create("other/gxhd_bg.png");
    panel->setPosition(win.width / 2, win.height / 2);
    addChild(panel);
    m_panel = panel;
    onShowList(nullptr);
    closeOnTapOutside(m_panel);
    return true;
}

float DialogShowAwards::slotX(int index, int count, float panelWidth)
{
    // The row is centred on the panel. With width 600 and 3 items the centres are 300 - 135 + 45 =
    // 210, then 300 and 390.
    return panelWidth / 2 - count * SLOT_WIDTH / 2 + SLOT_WIDTH / 2 + SLOT_WIDTH * index;
}

engine::Node* DialogShowAwards::getSlot(int index) const
{
    return index >= 0 && index < static_cast<int>(m_slots.size()) ? m_slots[index] : nullptr;
}

void DialogShowAwards::onShowList(engine::Node* node)
{
    if (node) node->removeFromParentAndCleanup(true);
    GameFlowLinks::playEffect(SOUND_REWARDS);
    const engine::Size panel = m_panel->getContentSize();
    const int n = static_cast<int>(m_items.size());
    // Every slot starts null, so a skipped picture keeps its place and the later ones do not
    // shift.
    m_slots.assign(n, nullptr);
    for (int i = 0; i < n; ++i) {
        // An article the catalogue does not know leaves its slot empty.
        ArticleIcon* icon =
            ArticleIcon::create(m_items[i]->getId(), m_items[i]->getCount(), ICON_WIDTH, ArticleIcon::Fit::Exactly);
        if (!icon) continue;
        icon->setPosition(slotX(i, n, panel.width), panel.height / 2 + 20);
        m_panel->addChild(icon);
        m_slots[i] = icon;
    }

    engine::Menu* menu = engine::Menu::create();
    menu->setContentSize(panel);
    menu->setPosition(0, 0);
    m_panel->addChild(menu);
    engine::Label* label = SceneUtil::buttonLabel(SceneUtil::str(TEXT_OK), 30, engine::Color4B(47, 143, 3, 255));
    engine::MenuItem* ok = SceneUtil::scaleButton(
        "comm_img_1.png", [this](engine::Node* sender) { onClickClose(sender); }, label);
    ok->setPosition(panel.width / 2, ok->getContentSize().height / 2 + 15);
    menu->addChild(ok);
    m_ok = ok;
}

void DialogShowAwards::onClickClose(engine::Node*)
{
    close(SOUND_CLICK);
}
