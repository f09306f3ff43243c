// The gift-code box: its layout, the request and the reply.
#include "dialog/reward/DialogCDKey.h"

#include "engine/Log.h"
#include "engine/render/Label.h"
#include "engine/render/NineSliceSprite.h"
#include "engine/render/Sprite.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"

#include "Widget/DialogWaiting.h"
#include "app/GameFlowLinks.h"
#include "core/GameComm.h"
#include "core/GameDelegate.h"
#include "core/GameManager.h"
#include "data/GameUser.h"
#include "data/QuorGameObjItem.h"
#include "dialog/FramedPopup.h"
#include "dialog/LobbyIds.h"
#include "dialog/reward/DialogShowAwards.h"
#include "msg_cdkey.pb.h"
#include "scene/SceneUtil.h"

#include <vector>

namespace {

// Characters of UTF-8 text: every byte that does not continue a character.
size_t characterCount(const std::string& text)
{
    size_t count = 0;
    for (unsigned char byte : text)
        if ((byte & 0xC0) != 0x80) ++count;
    return count;
}

}  // namespace

DialogCDKey::DialogCDKey()
{
    GameManager::getInstance()->regMsgHandler(MakeDelegate(this, &DialogCDKey::onRspAward));
}

DialogCDKey::~DialogCDKey()
{
    // Only its own: a box opened after this one (while this one was still alive) holds the type now.
    GameManager* hub = GameManager::peekInstance();
    GameDelegateBase* handler = hub ? hub->getMsgHandler<qv::rsp_cdkey_award>() : nullptr;
    if (handler && handler->GetObject() == this) hub->removeAndDestroyMsgHandler<qv::rsp_cdkey_award>();
}

DialogCDKey* DialogCDKey::create()
{
    return engine::createAutoreleased<DialogCDKey>();
}

bool DialogCDKey::initItem()
{
    if (!initModal(VEIL_ALPHA, BackKey::CloseSilently)) return false;
    const float w = PANEL_WIDTH, h = PANEL_HEIGHT;

    FramedPopupSpec spec;
    spec.size = engine::Size(w, h);
    spec.innerTop = 62 + 30;
    spec.innerBottom = h - spec.innerTop - (h - 62 - 30 - 112);
    spec.titlePlate.clear();
    spec.okButton = true;
    spec.okY = 56;
    FramedPopup popup = FramedPopup::build(this, spec, [this](engine::Node* sender) { onClickSure(sender); });
    m_panel = popup.frame;
    m_inner = popup.inner;
    m_ok = popup.okButton;
    m_closeButton = popup.closeButton;
    popup.closeButton->setCallback([this](engine::Ref* sender) { onClickClose(static_cast<engine::Node*>(sender)); });
    popup.closeButton->setPosition(w - 20 - popup.closeButton->getContentSize().width / 2, h - 31);

    engine::Sprite* decoration = SceneUtil::frameSprite("comm_img_13.png");
    decoration->setPosition(w / 2, h - 31 + 10);
    m_panel->addChild(decoration);
    engine::Sprite* title = SceneUtil::frameSprite("main_img_64.png");
    title->setPosition(w / 2, h - 31);
    m_panel->addChild(title);

    const engine::Size inner = m_inner->getContentSize();
    engine::NineSliceSprite* input =
        engine::NineSliceSprite::createWithSpriteFrameName("comm_img_17.png", engine::Rect(37, 27, 2, 2));
    const engine::Size is(430, 60);
    input->setContentSize(is);
    input->setPosition(inner.width / 2, inner.height / 2);
    m_inner->addChild(input);
    m_inputFrame = input;
    engine::Label* hint = SceneUtil::label(SceneUtil::str(TEXT_CDKEY_HINT), 24);
    hint->setTextColor(engine::Color4B(12, 150, 212, 255));
    hint->setPosition(inner.width / 2, inner.height / 2 + is.height / 2 + 37);
    m_inner->addChild(hint);

    m_edit = engine::EditBox::create(engine::Size(is.width - 50, is.height),
                                     engine::NineSliceSprite::createWithSpriteFrameName("comm_input_bg.png"));
    if (!m_edit) return false;
    m_edit->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    m_edit->setPosition(is.width / 2, is.height / 2);
    m_edit->setText("");
    m_edit->setFontName(SceneUtil::FONT);
    m_edit->setFontSize(24);
    m_edit->setFontColor(engine::Color3B(13, 113, 160));
    m_edit->setInputMode(engine::EditBox::InputMode::SingleLine);
    // A code is at most MAX_CODE_LENGTH characters: longer text is cut as it is typed.
    m_edit->setMaxLength(MAX_CODE_LENGTH);
    m_edit->setReturnType(engine::EditBox::ReturnType::Done);
    m_edit->setDelegate(this);
    input->addChild(m_edit);
    return true;
}

void DialogCDKey::onClickSure(engine::Node*)
{
    GameFlowLinks::playEffect(SOUND_OK);
    const std::string code = m_edit->getText();
    if (code.empty()) {
        SceneUtil::toast(SceneUtil::str(TEXT_CDKEY_HINT));
        return;
    }
    onReqAward(code);
}

void DialogCDKey::onReqAward(const std::string& code)
{
    const size_t length = characterCount(code);
    if (length > static_cast<size_t>(MAX_CODE_LENGTH)) {
        engine::log("DialogCDKey: a gift code of %zu characters is longer than %d: not sent", length, MAX_CODE_LENGTH);
        return;
    }
    DialogWaiting::show();
    qv::req_cdkey_award request;
    request.set_userid(GameManager::getInstance()->getGameUser()->getUserId());
    request.set_cdkey(code);
    GameManager::getInstance()->sendMessage(2, false, &request);
}

bool DialogCDKey::onRspAward(const qv::rsp_cdkey_award& award)
{
    DialogWaiting::hide();
    if (!award.result()) return true;
    std::vector<QuorGameObjItem*> items;
    for (const qv::obj_itemcnt& entry : award.items())
        items.push_back(new QuorGameObjItem(entry.itemid(), entry.itemcount()));
    if (DialogShowAwards* awards = DialogShowAwards::create(items)) GameComm::addDialogSceneToMainLayer(awards);
    for (QuorGameObjItem* item : items) delete item;
    close();
    return true;
}

void DialogCDKey::onClickClose(engine::Node*)
{
    close(SOUND_CLOSE);
}

void DialogCDKey::onClearEditText()
{
    m_edit->setText("");
}
