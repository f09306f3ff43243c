// The gift-code box: its layout, the request and the reply.
#include "dialog/reward/DialogCDKey.h"

#include "engine/Log.h"
#include "engine/render/NineSliceSprite.h"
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
#include "dialog/FramedInput.h"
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
    // Continuation bytes have 10 as their top two bits. The three bytes C3 A9 31 make two
    // characters: A9 masked with C0 gives 80 and is skipped, while C3 and 31 are counted.
    size_t count = 0;
    for (unsigned char byte : text)
        if ((byte & 0xC0) != 0x80) ++count;
    return count;
}

}  // namespace

DialogCDKey::DialogCDKey()
{
    // Handlers are kept by reply type, so registering here takes the type over from a box that is
    // still alive. Since the constructor does it, the destructor's check also covers a box whose
    // initItem failed.
    GameManager::getInstance()->regMsgHandler(MakeDelegate(this, &DialogCDKey::onRspAward));
}

DialogCDKey::~DialogCDKey()
{
    // Only its own: a box opened after this one (while this one was still alive) holds the type now.
    GameManager* hub = GameManager::peekInstance();
    // With no hub there is nothing to take back, and the null handler skips the removal.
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
    m_popup = FramedPopup::buildTitled(
        this, engine::Size(PANEL_WIDTH, PANEL_HEIGHT), "main_img_64.png",
        [this](engine::Node* sender) { onClickSure(sender); }, [this](engine::Node* sender) { onClickClose(sender); });

    const FramedInput input = FramedInput::add(m_popup.inner, SceneUtil::str(TEXT_CDKEY_HINT));
    m_inputFrame = input.frame;
    m_edit = engine::EditBox::create(FramedInput::fieldSize(), FramedInput::fieldBackground());
    if (!m_edit) return false;
    m_edit->setText("");
    m_edit->setFontName(SceneUtil::FONT);
    m_edit->setFontSize(24);
    m_edit->setInputMode(engine::EditBox::InputMode::SingleLine);
    // A code is at most MAX_CODE_LENGTH characters: longer text is cut as it is typed.
    FramedInput::styleTyping(m_edit, MAX_CODE_LENGTH);
    m_edit->setDelegate(this);
    input.setField(m_edit);
    return true;
}

void DialogCDKey::onClickSure(engine::Node*)
{
    GameFlowLinks::playEffect(SOUND_OK);
    const std::string code = m_edit->getText();
    // The empty check is made here and not in onReqAward, so a direct caller of that method has to
    // make its own.
    if (code.empty()) {
        SceneUtil::toast(SceneUtil::str(TEXT_CDKEY_HINT));
        return;
    }
    onReqAward(code);
}

void DialogCDKey::onReqAward(const std::string& code)
{
    // The limit counts characters, not bytes: 64 two-byte characters pass with 128 bytes, 65 plain
    // letters do not. The check comes before the waiting block is shown, because without a request
    // no reply would come to hide it.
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
    // Hidden before the result is looked at, so that a refused player can get back to the text.
    DialogWaiting::hide();
    if (!award.result()) return true;
    std::vector<QuorGameObjItem*> items;
    for (const qv::obj_itemcnt& entry : award.items())
        items.push_back(new QuorGameObjItem(entry.itemid(), entry.itemcount()));
    // The items belong to this method and are deleted below even if no list was built, so the list
    // must not use these pointers after create returns.
    if (DialogShowAwards* awards = DialogShowAwards::create(items)) GameComm::addDialogSceneToMainLayer(awards);
    for (QuorGameObjItem* item : items) delete item;
    // The rewards list was added to the main layer and not to this box, so closing the box does
    // not take it along.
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
