// The world-chat name pop-up: add friend or invite.
#include "dialog/team/DialogPopInvite.h"

#include "engine/Log.h"
#include "engine/render/Label.h"
#include "engine/render/NineSliceSprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"

#include "app/GameFlowLinks.h"
#include "data/PlayerFriendManager.h"
#include "data/PlayerInviteManager.h"
#include "dialog/LobbyIds.h"
#include "dialog/team/FriendRequestRoad.h"
#include "scene/SceneUtil.h"

namespace {

// Scales the button evenly so that it ends 10 narrower than `width`: a 220 wide frame in the 120
// panel gets 110 / 220 = 0.5. The label is a child, so it shrinks along, and its position is given
// in the unscaled size.
engine::MenuItem* sizedButton(const char* frame, float width, std::function<void(engine::Node*)> onClick, int textId)
{
    engine::MenuItem* button = SceneUtil::scaleButton(frame, std::move(onClick));
    const engine::Size s = button->getContentSize();
    // A frame without width would divide by zero, so it keeps its scale.
    if (s.width > 0) button->setScale((width - 10) / s.width);
    engine::Label* label = SceneUtil::label(SceneUtil::str(textId), 30);
    label->setTextColor(engine::Color4B(0, 0, 0, 255));
    label->setPosition(s.width / 2, s.height / 2);
    button->addChild(label, 1);
    return button;
}

}  // namespace

DialogPopInvite* DialogPopInvite::create(int userId, const char* name)
{
    auto* popUp = new DialogPopInvite();
    if (!popUp->initItem(userId, name)) {
        delete popUp;
        return nullptr;
    }
    popUp->autorelease();
    return popUp;
}

bool DialogPopInvite::initItem(int userId, const char* name)
{
    if (!initModal(-1, BackKey::PassThrough)) return false;
    m_userId = userId;
    m_userName = name ? name : "";
    const float pw = PANEL_WIDTH, ph = PANEL_HEIGHT;
    engine::NineSliceSprite* panel =
        engine::NineSliceSprite::createWithSpriteFrameName("select_img_7.png", engine::Rect(30, 30, 10, 10));
    if (!panel) return false;
    panel->setContentSize(engine::Size(pw, ph));
    setContentSize(engine::Size(pw, ph));
    panel->setPosition(pw / 2, ph / 2);
    addChild(panel);
    m_panel = panel;

    engine::Menu* menu = engine::Menu::create();
    menu->setContentSize(engine::Size(pw, ph));
    menu->setPosition(0, 0);
    panel->addChild(menu);
    m_addFriend = sizedButton(
        "comm_img_2.png", pw, [this](engine::Node* s) { onClickAddFriend(s); }, TEXT_ADD_FRIEND);
    // The two buttons sit in the middle of the upper and the lower half: 82.5 and 27.5 of 110.
    m_addFriend->setPosition(pw / 2, ph * 3 / 4);
    menu->addChild(m_addFriend);
    m_invite = sizedButton(
        "comm_img_1.png", pw, [this](engine::Node* s) { onClickInvite(s); }, TEXT_INVITE);
    m_invite->setPosition(pw / 2, ph / 4);
    menu->addChild(m_invite);
    // Taps are measured against the panel, which has its final size and parent by now.
    closeOnTapOutside(panel);
    return true;
}

void DialogPopInvite::onClickAddFriend(engine::Node*)
{
    GameFlowLinks::playEffect(SOUND_CLICK);
    const QuorGameObjFriend* known = PlayerFriendManager::getInstance()->getFriendByUid(m_userId);
    // A record alone is not enough: one with another relation still leads on to the confirmation.
    if (known && known->relation == 2) {
        SceneUtil::toast(SceneUtil::str(TEXT_ALREADY_FRIEND));
        return;
    }
    // Runs before close() because it reads the id and name this pop-up holds.
    FriendRequestRoad::openConfirmation(m_userId, m_userName);
    close();
}

void DialogPopInvite::onClickInvite(engine::Node*)
{
    GameFlowLinks::playEffect(SOUND_CLICK);
    // The request takes a list of ids, so a single invitation is a list of one; the team room's
    // invite-all button sends its many through the same call.
    PlayerInviteManager::getInstance()->onReqIniviteGame({m_userId});
    close();
}
