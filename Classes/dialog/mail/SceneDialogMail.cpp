// The mailbox: its layout, its rows, the bulk operations and the reply.
#include "dialog/mail/SceneDialogMail.h"

#include "engine/render/Label.h"
#include "engine/render/NineSliceSprite.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/ScrollView.h"

#include "Widget/DialogWaiting.h"
#include "Widget/MenuSimple.h"
#include "app/GameFlowLinks.h"
#include "core/GameComm.h"
#include "core/GameDelegate.h"
#include "data/PlayerMailManager.h"
#include "data/QuorGameObjMail.h"
#include "dialog/FramedPopup.h"
#include "dialog/LobbyIds.h"
#include "dialog/mail/DialogMailInfo.h"
#include "dialog/mail/MailAttachments.h"
#include "scene/SceneUtil.h"

#include "msg_mail.pb.h"

namespace {

// Shared by the row title and the attachment counts, so both texts of a row keep one colour.
const engine::Color4B kRowText(8, 103, 156, 255);

}  // namespace

// The listener is registered before init has built m_list and m_scroll. onRspOptMail uses both
// unchecked, so no mail reply may be dispatched to this object until init has succeeded.
SceneDialogMail::SceneDialogMail()
{
    listenTo(&PlayerMailManager::appendDelegate, &PlayerMailManager::removeDelegate,
             MakeDelegate(this, &SceneDialogMail::onRspOptMail));
}

SceneDialogMail* SceneDialogMail::create()
{
    return engine::createAutoreleased<SceneDialogMail>();
}

// Builds from the outside in, because each step measures the one before: the frame first, then the
// bulk buttons, then the list with its rows, and last the scroll view around it. A false return
// means the dialog is incomplete and must not be shown.
bool SceneDialogMail::init()
{
    if (!initModal(VEIL_ALPHA, BackKey::CloseWithClick)) return false;
    const float w = PANEL_WIDTH, h = PANEL_HEIGHT;
    FramedPopupSpec spec;
    spec.size = engine::Size(w, h);
    // The whole difference of 900 - 830 = 70, not the share of one side; innerLeft below halves it
    // to 35.
    spec.innerSideInset = w - INNER_WIDTH;
    spec.innerTop = INNER_TOP_GAP;
    // What remains under the inner panel: 650 - 85 - 455 = 110 points, the strip that holds the
    // bulk buttons and the hint.
    spec.innerBottom = h - INNER_TOP_GAP - INNER_HEIGHT;
    spec.titleTopGap = 8;
    FramedPopup popup = FramedPopup::build(this, spec);
    m_panel = popup.frame;
    m_inner = popup.inner;
    m_close = popup.closeButton;
    popup.closeButton->setCallback([this](engine::Ref* sender) { onClickClose(static_cast<engine::Node*>(sender)); });

    engine::Sprite* title = SceneUtil::frameSprite("main_img_53.png");
    title->setPosition(popup.plate->getContentSize().width / 2, 7);
    popup.plate->addChild(title);

    // The bulk buttons under the inner panel, right-aligned with it.
    const float innerLeft = (w - INNER_WIDTH) / 2, innerRight = innerLeft + INNER_WIDTH;
    engine::MenuItem* takeAll = SceneUtil::scaleButton(
        "comm_img_2.png", [this](engine::Node* sender) { onClickOneKey(sender); },
        SceneUtil::frameSprite("main_img_56.png"));
    const engine::Size ts = takeAll->getContentSize();
    const float buttonsY = ts.height / 2 + 18;
    takeAll->setPosition(innerRight - ts.width / 2, buttonsY);
    popup.menu->addChild(takeAll);
    m_takeAll = takeAll;
    engine::MenuItem* deleteAll = SceneUtil::scaleButton(
        "comm_img_19.png", [this](engine::Node* sender) { onClickDeleteAll(sender); },
        SceneUtil::frameSprite("main_img_55.png"));
    const engine::Size ds = deleteAll->getContentSize();
    // Leaves a gap of 32 between the two buttons. If both were 100 wide, take all would be centred
    // at 865 - 50 = 815 and delete all at 815 - 50 - 32 - 50 = 683.
    deleteAll->setPosition(takeAll->getPositionX() - ts.width / 2 - 32 - ds.width / 2, buttonsY);
    popup.menu->addChild(deleteAll);
    m_deleteAll = deleteAll;
    engine::Sprite* hint = SceneUtil::frameSprite("main_img_57.png");
    hint->setPosition(innerLeft + hint->getContentSize().width / 2, buttonsY);
    // The hint hangs on the frame while the buttons hang on the menu, so sharing buttonsY lines
    // them up only as long as both parents have the same origin.
    m_panel->addChild(hint);
    m_hint = hint;

    // The list: a menu that is the content of a vertical scroll view in the inner panel.
    const engine::Size view(INNER_WIDTH - 30, INNER_HEIGHT - 30);
    m_list = MenuSimple::create(false);
    if (!m_list) return false;
    m_list->setPosition(0, 0);
    // The width has to be set before initList, which reads it back for the rows and replaces the
    // height of 0 with the real one.
    m_list->setContentSize(engine::Size(view.width, 0));
    m_list->allowReselect = true;
    // Filled before the scroll view is created, so the offset set at the end of init works with
    // the final list height.
    initList();
    m_scroll = engine::ScrollView::create(view, m_list);
    m_scroll->setDirection(engine::ScrollView::Direction::Vertical);
    m_scroll->setPosition((INNER_WIDTH - view.width) / 2, (INNER_HEIGHT - view.height) / 2);
    m_inner->addChild(m_scroll);
    m_list->ownerTableView = m_scroll;
    // Puts the list's top edge at the top of the view. Ten mails give 425 - 1200 = -775; two mails
    // give 425 - 240 = 185, so a short list also starts at the top instead of the bottom.
    m_scroll->setContentOffset(engine::Vec2(0, view.height - m_list->getContentSize().height));
    return true;
}

// Throws all rows away and makes new ones, so a pointer got from getRow must not be kept across a
// call. The scroll offset is left alone; callers set it afterwards, since the list height may have
// changed.
void SceneDialogMail::initList()
{
    m_list->removeAllChildrenWithCleanup(true);
    PlayerMailManager* mails = PlayerMailManager::getInstance();
    const int count = mails->getMailCount();
    const float width = m_list->getContentSize().width;
    m_list->setContentSize(engine::Size(width, count * ROW_HEIGHT));
    for (int i = 0; i < count; ++i) {
        QuorGameObjMail* mail = mails->getMailByListIndex(i);
        // The place of a missing mail stays blank, because height and positions go by list index
        // and not by the number of rows made.
        if (!mail) continue;
        engine::MenuItem* row = createItem(mail);
        // y grows upwards, so index 0 gets the highest place. With three mails the list is 360
        // high and the rows are centred at 300, 180 and 60.
        row->setPosition(width / 2, count * ROW_HEIGHT - ROW_HEIGHT / 2 - i * ROW_HEIGHT);
        // The tag is the list index by which getRow finds the row.
        row->setTag(i);
        m_list->addChild(row);
    }
}

engine::MenuItem* SceneDialogMail::createItem(QuorGameObjMail* mail)
{
    const float width = m_list->getContentSize().width;
    engine::MenuItem* row =
        engine::MenuItem::create([this](engine::Ref* sender) { onClickMail(static_cast<engine::Node*>(sender)); });
    row->setContentSize(engine::Size(width, ROW_HEIGHT));
    // onClickMail casts this pointer back from void*, so it must be stored as exactly this type.
    // The mail has to stay alive as long as its row can be pressed.
    row->setUserData(mail);

    engine::NineSliceSprite* background =
        engine::NineSliceSprite::createWithSpriteFrameName("comm_img_35.png", engine::Rect(20, 20, 21, 78));
    const engine::Size bs(width, ROW_BACKGROUND_HEIGHT);
    background->setContentSize(bs);
    background->setPosition(width / 2, ROW_HEIGHT / 2);
    row->addChild(background);

    engine::Sprite* picture = SceneUtil::frameSprite("main_img_54.png");
    const engine::Size ps = picture->getContentSize();
    picture->setPosition(ps.width / 2 + 30, bs.height / 2);
    background->addChild(picture);
    engine::Label* title = SceneUtil::label(mail->title, 26);
    title->setTextColor(kRowText);
    // The label is placed by its centre, so half its own width is added to keep the left edge 20
    // points from the picture whatever the title's length.
    title->setPosition(picture->getPositionX() + ps.width / 2 + 20 + title->getContentSize().width / 2,
                       picture->getPositionY());
    background->addChild(title);

    // The first lambda captures locals by reference, so it may be used only while this call runs.
    MailAttachments::layOut(
        *mail,
        [&](int slot, engine::Sprite* item) {
            // The content size ignores scaling, so the width as shown needs the factor. Slots run
            // from right to left: in an 800 wide row, pictures 60 wide are centred at 750, 650 and
            // so on.
            const float iw = item->getContentSize().width * item->getScale();
            item->setPosition(bs.width - 20 - slot * ATTACHMENT_STEP - iw / 2, bs.height / 2);
            background->addChild(item);
        },
        [](int count) {
            engine::Label* label = SceneUtil::label(std::to_string(count), 26);
            label->setTextColor(kRowText);
            return label;
        });
    return row;
}

// Null also for an index whose mail was missing when the rows were built, and before the list
// exists.
engine::MenuItem* SceneDialogMail::getRow(int index) const
{
    return m_list ? dynamic_cast<engine::MenuItem*>(m_list->getChildByTag(index)) : nullptr;
}

void SceneDialogMail::onClickMail(engine::Node* sender)
{
    auto* mail = static_cast<QuorGameObjMail*>(sender->getUserData());
    if (!mail) return;
    if (DialogMailInfo* reader = DialogMailInfo::create(mail)) GameComm::addDialogSceneToMainLayer(reader);
}

// The waiting overlay stays up until onRspOptMail hides it, so the request relies on a reply
// coming back.
void SceneDialogMail::onClickDeleteAll(engine::Node*)
{
    GameFlowLinks::playEffect(SOUND_CLICK);
    DialogWaiting::show();
    PlayerMailManager::getInstance()->onReqOptMail(PlayerMailManager::kOptDeleteAll, -1);
}

void SceneDialogMail::onClickOneKey(engine::Node*)
{
    GameFlowLinks::playEffect(SOUND_CLICK);
    DialogWaiting::show();
    PlayerMailManager::getInstance()->onReqOptMail(PlayerMailManager::kOptTakeAll, -1);
}

// The reply itself is not read: the rows come from the mailbox, so PlayerMailManager has to update
// its mails before it calls its listeners.
bool SceneDialogMail::onRspOptMail(const qv::rsp_opt_mail&)
{
    GameFlowLinks::playEffect(SOUND_TAKE);
    DialogWaiting::hide();
    initList();
    // Must follow initList, because the vertical offset depends on the new list height; the
    // horizontal one is carried over.
    const float x = m_scroll->getContentOffset().x;
    m_scroll->setContentOffset(engine::Vec2(x, m_scroll->getViewSize().height - m_list->getContentSize().height));
    return true;
}

void SceneDialogMail::onClickClose(engine::Node*)
{
    close(SOUND_CLOSE);
}
