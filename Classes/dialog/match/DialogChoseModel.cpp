// The two-button team-mode picker.
#include "dialog/match/DialogChoseModel.h"

#include "engine/render/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"

#include "Widget/DialogWaiting.h"
#include "core/GameComm.h"
#include "data/GamePresenceManager.h"
#include "data/PlayerInviteManager.h"
#include "scene/SceneUtil.h"

// Shows two mode buttons and turns a press into a request for a team room. create hands back an
// autoreleased picker, which the caller must add to a parent to keep it alive, or null after
// deleting one whose modal setup failed. Both click handlers only supply a mode number;
// requestRoom checks it, sends the request and closes the picker.
DialogChoseModel* DialogChoseModel::create(const engine::Vec2& position)
{
    auto* picker = new DialogChoseModel();
    if (!picker->initItem(position)) {
        delete picker;
        return nullptr;
    }
    picker->autorelease();
    return picker;
}

bool DialogChoseModel::initItem(const engine::Vec2& position)
{
    if (!initModal(-1, BackKey::PassThrough)) return false;
    engine::Sprite* panel = SceneUtil::frameSprite("blackbg.png");
    panel->setPosition(position);
    addChild(panel);
    m_panel = panel;
    const engine::Size ps = panel->getContentSize();
    engine::Menu* menu = engine::Menu::create();
    menu->setContentSize(ps);
    menu->setPosition(0, 0);
    panel->addChild(menu);

    m_3v3 = SceneUtil::scaleButton("main_model_3v3.png", [this](engine::Node* s) { onClick3V3(s); });
    m_3v3->setContentSize(engine::Size(ps.width, ps.height / 2));
    // Each button covers half the panel. In a panel 200 high the centres would be 150 and 50; the
    // offsets move them up to 161 and 74.
    m_3v3->setPosition(ps.width / 2 + 11, ps.height * 3 / 4 + 11);
    menu->addChild(m_3v3);
    m_5v5 = SceneUtil::scaleButton("main_model_5v5.png", [this](engine::Node* s) { onClick5V5(s); });
    m_5v5->setContentSize(engine::Size(ps.width, ps.height / 2));
    m_5v5->setPosition(ps.width / 2 + 11, ps.height / 4 + 24);
    menu->addChild(m_5v5);
    closeOnTapOutside(panel);
    return true;
}

void DialogChoseModel::requestRoom(int modeId)
{
    if (GameComm::canEnterMode(modeId)) {
        DialogWaiting::show();
        GamePresenceManager* presence = GamePresenceManager::getInstance();
        // Cleared before the request goes out, so the ids of an earlier room do not linger while
        // the new one is being created.
        presence->modelId = presence->roomId = presence->teamId = 0;
        PlayerInviteManager::getInstance()->onReqOptTeamRoom(PlayerInviteManager::kActionCreate, modeId);
    }
    close();
}

void DialogChoseModel::onClick3V3(engine::Node*)
{
    requestRoom(81);
}

void DialogChoseModel::onClick5V5(engine::Node*)
{
    requestRoom(91);
}
