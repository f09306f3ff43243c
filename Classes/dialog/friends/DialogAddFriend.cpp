// The add-friend pop-up: layout, the id check and the request.
#include "dialog/friends/DialogAddFriend.h"

#include "engine/render/Label.h"
#include "engine/render/NineSliceSprite.h"
#include "engine/render/Sprite.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"

#include "app/GameFlowLinks.h"
#include "data/PlayerFriendManager.h"
#include "dialog/FramedPopup.h"
#include "dialog/LobbyIds.h"
#include "dialog/MaskedEditField.h"
#include "dialog/friends/SocialRules.h"
#include "scene/SceneUtil.h"

namespace {
// Builds a modal pop-up with one entry for a player id and turns a tap on OK into a friend
// request. The layout step stores the nodes that the tap handlers and getters use later, above all
// the entry field. On OK the typed text goes through SocialRules::parseFriendId(), and its result
// picks one of three toasts; only a well-formed id reaches the friend manager. No result closes
// the pop-up, which is left to the close button's handler.
constexpr int kTextTitle = 64;
constexpr int kTextAdd = 59;
constexpr int kTextBadId = 73;
constexpr int kTextHint = 78;
constexpr int kTextSent = 91;
const engine::Color4B kEntryColour(13, 113, 160, 255);
}  // namespace

DialogAddFriend* DialogAddFriend::create()
{
    return engine::createAutoreleased<DialogAddFriend>();
}

bool DialogAddFriend::initItem()
{
    if (!initModal(150, BackKey::CloseSilently)) return false;
    const float w = PANEL_WIDTH, h = PANEL_HEIGHT;
    FramedPopupSpec spec;
    spec.size = engine::Size(w, h);
    spec.innerSideInset = 50;
    spec.innerTop = 62 + 30;
    // With h at 400 and innerTop at 92 this gives 112: the three parts 92, 196 and 112 add up to
    // the panel height again, so a change to one has to be balanced here.
    spec.innerBottom = h - spec.innerTop - 196;
    spec.titlePlate.clear();
    FramedPopup popup = FramedPopup::build(this, spec);
    m_panel = popup.frame;
    m_inner = popup.inner;
    m_close = popup.closeButton;
    popup.closeButton->setCallback([this](engine::Ref* sender) { onClickClose(static_cast<engine::Node*>(sender)); });
    popup.closeButton->setPosition(w - popup.closeButton->getContentSize().width / 2, 369);

    engine::Sprite* plate = SceneUtil::frameSprite("comm_img_13.png");
    plate->setPosition(w / 2, 379);
    m_panel->addChild(plate);
    engine::Label* title = SceneUtil::label(SceneUtil::str(kTextTitle), 28);
    title->setPosition(w / 2, 369);
    m_panel->addChild(title);

    engine::MenuItem* ok = SceneUtil::scaleButton(
        "comm_img_2.png", [this](engine::Node* sender) { onClickSure(sender); },
        SceneUtil::buttonLabel(SceneUtil::str(kTextAdd), 28, engine::Color4B(198, 96, 0, 255)));
    ok->setPosition(w / 2, 56);
    popup.menu->addChild(ok);
    m_ok = ok;

    const engine::Size inner = m_inner->getContentSize();
    engine::NineSliceSprite* input =
        engine::NineSliceSprite::createWithSpriteFrameName("comm_img_17.png", engine::Rect(37, 27, 2, 2));
    input->setContentSize(engine::Size(430, 60));
    input->setPosition(inner.width / 2, inner.height / 2);
    m_inner->addChild(input);
    m_inputFrame = input;
    m_field = MaskedEditField::create(engine::Size(380, 60),
                                      engine::NineSliceSprite::createWithSpriteFrameName("comm_input_bg.png"),
                                      SceneUtil::str(kTextHint), 24);
    // The setters below use the field at once, so a failed creation ends the set-up here and
    // create() has no finished pop-up to give.
    if (!m_field) return false;
    m_field->setTextColor(kEntryColour);
    m_field->setHintColor(kEntryColour);
    // Ten characters are more than the six digits of an id, so a seven-digit entry is not cut down
    // to a different, valid-looking id but reaches the check whole.
    m_field->setMaxLength(MAX_ENTRY_LENGTH);
    // The same red, green and blue as kEntryColour, in the three-part type the edit box takes;
    // change both together.
    m_field->getEditBox()->setFontColor(engine::Color3B(13, 113, 160));
    m_field->getEditBox()->setReturnType(engine::EditBox::ReturnType::Done);
    m_field->setPosition(215, 30);
    input->addChild(m_field);
    return true;
}

void DialogAddFriend::onClickSure(engine::Node*)
{
    GameFlowLinks::playEffect(SOUND_OK_FRIEND);
    int userId = 0;
    switch (SocialRules::parseFriendId(m_field->getText(), &userId)) {
    case SocialRules::FriendId::Empty:
        SceneUtil::toast(SceneUtil::str(kTextHint));
        return;
    case SocialRules::FriendId::Malformed:
        SceneUtil::toast(SceneUtil::str(kTextBadId));
        return;
    case SocialRules::FriendId::Ok:
        // userId is filled by the parser and read only in this case. The toast follows at once,
        // without waiting for the server's answer.
        PlayerFriendManager::getInstance()->onReqOptFriend(userId, SocialRules::kOptAsk);
        SceneUtil::toast(SceneUtil::str(kTextSent));
        return;
    }
}

void DialogAddFriend::onClickClose(engine::Node*)
{
    close(SOUND_CLOSE);
}
