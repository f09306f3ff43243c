// The add-friend confirmation: layout and the request.
#include "dialog/friends/DialogNewAddFriend.h"

#include "engine/render/Label.h"
#include "engine/render/NineSliceSprite.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"

#include "app/GameFlowLinks.h"
#include "data/PlayerFriendManager.h"
#include "dialog/LobbyIds.h"
#include "dialog/friends/SocialRules.h"
#include "scene/SceneUtil.h"

#include <cstdio>

namespace {
// Asks the player to confirm a friend request to someone whose id is already known. Set-up stores
// the id and builds the question from the name, so the name serves for display only and the
// request depends on the id alone. Confirming sends the request and closes the panel, while the
// close and cancel buttons share one handler that just closes it.
constexpr int kTextBefore = 303;
constexpr int kTextAfter = 304;
}  // namespace

DialogNewAddFriend* DialogNewAddFriend::create(int userId, const char* name)
{
    return engine::createAutoreleased<DialogNewAddFriend>(userId, name);
}

bool DialogNewAddFriend::initItem(int userId, const char* name)
{
    if (!initModal(150, BackKey::PassThrough)) return false;
    m_userId = userId;
    const float w = PANEL_WIDTH, h = PANEL_HEIGHT;
    m_panel = SceneUtil::dialogFrame(this, w, h);

    engine::Sprite* plate = SceneUtil::frameSprite("chat_titlebg.png");
    plate->setPosition(w / 2, h - plate->getContentSize().height / 2);
    m_panel->addChild(plate);
    engine::Sprite* title = SceneUtil::frameSprite("new_addfriend.png");
    title->setPosition(plate->getContentSize().width / 2, plate->getContentSize().height / 2);
    plate->addChild(title);

    auto* white = engine::NineSliceSprite::createWithSpriteFrameName("new_whitebg.png", engine::Rect(30, 30, 10, 10));
    white->setContentSize(engine::Size(515, 197));
    // The centre lies at 362 - 70 - 98.5 = 193.5, so the white area runs from 95 to 292 and leaves
    // the strip below it to the buttons, which are centred at 52.5.
    white->setPosition(w / 2, h - 70 - 197.0f / 2);
    m_panel->addChild(white);
    m_white = white;
    char text[512];
    // A null name shows as empty brackets, since passing null to %s is not allowed. Text beyond
    // 511 bytes is cut.
    std::snprintf(text, sizeof(text), "%s [%s] %s", SceneUtil::str(kTextBefore), name ? name : "",
                  SceneUtil::str(kTextAfter));
    m_question = SceneUtil::label(text, 26);
    m_question->setTextColor(engine::Color4B(68, 133, 233, 255));
    m_question->setPosition(515.0f / 2, 197.0f / 2);
    white->addChild(m_question);

    engine::Menu* menu = engine::Menu::create();
    menu->setContentSize(m_panel->getContentSize());
    menu->setPosition(0, 0);
    m_panel->addChild(menu, 1);
    auto closeSelf = [this](engine::Node* sender) { onClickClose(sender); };
    engine::MenuItem* close = SceneUtil::scaleButton("comm_img_3.png", closeSelf);
    close->setPosition(w - close->getContentSize().width / 2, h - 35);
    menu->addChild(close);
    m_close = close;
    engine::MenuItem* sure =
        SceneUtil::scaleButton("new_sure.png", [this](engine::Node* sender) { onClickSure(sender); });
    // Half the button's width plus 50 puts its inner edge 50 right of the middle; the cancel
    // button mirrors this, so 100 stay free between the two.
    sure->setPosition(w / 2 + sure->getContentSize().width / 2 + 50, 52.5f);
    menu->addChild(sure);
    m_sure = sure;
    engine::MenuItem* cancel = SceneUtil::scaleButton("new_cancel.png", closeSelf);
    cancel->setPosition(w / 2 - cancel->getContentSize().width / 2 - 50, 52.5f);
    menu->addChild(cancel);
    m_cancel = cancel;
    return true;
}

void DialogNewAddFriend::onClickSure(engine::Node*)
{
    GameFlowLinks::playEffect(SOUND_OK_FRIEND);
    PlayerFriendManager::getInstance()->onReqOptFriend(m_userId, SocialRules::kOptAsk);
    // Closes without a sound of its own, because the confirm effect has already been started
    // above.
    close();
}

void DialogNewAddFriend::onClickClose(engine::Node*)
{
    close(SOUND_CLOSE);
}
