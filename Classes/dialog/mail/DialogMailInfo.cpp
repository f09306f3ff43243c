// The mail reader: its layout and its two operations.
#include "dialog/mail/DialogMailInfo.h"

#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/ScrollView.h"

#include "Widget/DialogWaiting.h"
#include "Widget/WidgetRichText.h"
#include "app/GameFlowLinks.h"
#include "data/PlayerMailManager.h"
#include "data/QuorGameObjMail.h"
#include "dialog/FramedPopup.h"
#include "dialog/LobbyIds.h"
#include "dialog/mail/MailAttachments.h"
#include "scene/SceneUtil.h"

#include <string>

namespace {

// Lays out one mail in a framed popup and sends the delete or take request for it. initItem builds
// the frame and buttons, then buildTexts fills the inner frame from top to bottom with title, body
// and attachments. The button handlers work from m_mailIndex and the take button's tag, both set
// during construction, so the dialog keeps no pointer to the mail.
const engine::Color4B kBlack(0, 0, 0, 255);
const engine::Color4B kBlue(13, 113, 160, 255);

engine::Label* topLeftLabel(const std::string& text, const engine::Color4B& colour, float x, float y)
{
    engine::Label* label = SceneUtil::label(text, 26);
    label->setTextColor(colour);
    // With this anchor x and y name the text's top-left corner, so labels of different length line
    // up on the left and at the top.
    label->setAnchorPoint(engine::Vec2(0, 1));
    label->setPosition(x, y);
    return label;
}

}  // namespace

DialogMailInfo* DialogMailInfo::create(QuorGameObjMail* mail)
{
    if (!mail) return nullptr;
    return engine::createAutoreleased<DialogMailInfo>(mail);
}

bool DialogMailInfo::initItem(QuorGameObjMail* mail)
{
    // init and initItem are public, so the null check is needed here as well as in create.
    if (!mail || !initModal(VEIL_ALPHA, BackKey::PassThrough)) return false;
    m_mailIndex = mail->index;
    const float w = PANEL_WIDTH, h = PANEL_HEIGHT;
    FramedPopupSpec spec;
    spec.size = engine::Size(w, h);
    spec.innerSideInset = w - INNER_WIDTH;
    spec.innerTop = 92;
    // What the top inset and the inner frame leave over: 550 - 92 - 346 = 112. The two buttons are
    // centred in that strip at y 56.
    spec.innerBottom = h - 92 - INNER_HEIGHT;
    FramedPopup popup = FramedPopup::build(this, spec);
    m_panel = popup.frame;
    m_inner = popup.inner;
    m_close = popup.closeButton;
    popup.closeButton->setCallback([this](engine::Ref* sender) { onClickClose(static_cast<engine::Node*>(sender)); });
    // Puts the button's right edge at x 680, 20 inside the panel, whatever the button's width.
    popup.closeButton->setPosition(680 - popup.closeButton->getContentSize().width / 2, 519);
    popup.plate->setPosition(w / 2, 529);

    // The sender: a player's nickname, or the system.
    const std::string from = mail->fromuid != 0 ? mail->fromnick : SceneUtil::str(TEXT_SYSTEM);
    engine::Label* header = SceneUtil::label(std::string(SceneUtil::str(TEXT_FROM)) + " " + from, 30);
    header->setPosition(popup.plate->getContentSize().width / 2, 5);
    popup.plate->addChild(header);
    m_header = header;

    engine::Label* remove = SceneUtil::buttonLabel(SceneUtil::str(TEXT_DELETE), 30, engine::Color4B(198, 96, 0, 255));
    engine::MenuItem* deleteButton = SceneUtil::scaleButton(
        "comm_img_2.png", [this](engine::Node* sender) { onClickDelete(sender); }, remove);
    // Delete ends 30 left of the panel's middle and take begins 30 right of it, at x 320 and 380,
    // so the gap stays 60 for any button width.
    deleteButton->setPosition(w / 2 - 30 - deleteButton->getContentSize().width / 2, 56);
    popup.menu->addChild(deleteButton);
    m_delete = deleteButton;
    engine::Label* take = SceneUtil::buttonLabel(SceneUtil::str(TEXT_TAKE), 30, engine::Color4B(47, 143, 3, 255));
    engine::MenuItem* takeButton = SceneUtil::scaleButton(
        "comm_img_1.png", [this](engine::Node* sender) { onClickGet(sender); }, take);
    takeButton->setPosition(w / 2 + 30 + takeButton->getContentSize().width / 2, 56);
    popup.menu->addChild(takeButton);
    m_take = takeButton;
    // Decided once from the mail's item list; onClickGet reads this tag instead of the mail.
    takeButton->setTag(mail->items.size() > 0 ? TAG_TAKE_ITEMS : TAG_TAKE_NOTHING);

    // Needs m_inner, which is set from the popup above.
    buildTexts(*mail);
    return true;
}

void DialogMailInfo::buildTexts(const QuorGameObjMail& mail)
{
    // The rows hang from y 316: the title there, the body at 276 and the attachments label at 96.
    const float x = 25, y = INNER_HEIGHT - 30;
    m_inner->addChild(topLeftLabel(SceneUtil::str(TEXT_TITLE), kBlack, x, y));
    const float textX = x + 100;
    m_inner->addChild(topLeftLabel(mail.title, kBlue, textX, y));
    const float bodyY = y - 40;
    m_inner->addChild(topLeftLabel(SceneUtil::str(TEXT_BODY), kBlack, x, bodyY));

    // A player's words are shown as typed: markup only counts in the system's own mails.
    const engine::Size line(BODY_LINE_WIDTH, 0);
    const engine::Color3B colour(kBlue.r, kBlue.g, kBlue.b);
    WidgetRichText* body = mail.fromuid != 0
                               ? WidgetRichText::createPlain(mail.context.c_str(), line, 2, SceneUtil::FONT, 26, colour)
                               : WidgetRichText::create(mail.context.c_str(), line, 2, SceneUtil::FONT, 26, colour, 1);
    if (body) {
        // The text is created with a fixed width and a height of 0, so its real height has to be
        // read back before it can be placed.
        const float bh = body->getContentSize().height;
        if (bh > BODY_MAX_HEIGHT) {
            m_bodyView = engine::ScrollView::create(engine::Size(BODY_VIEW_WIDTH, BODY_MAX_HEIGHT), body);
            m_bodyView->setDirection(engine::ScrollView::Direction::Vertical);
            // The window's lower edge is at 276 - 165 - 5 = 106 and its top at 271, the same top a
            // short body gets below.
            m_bodyView->setPosition(textX, bodyY - BODY_MAX_HEIGHT - 5);
            m_inner->addChild(m_bodyView);
            // Scrolls to the beginning of the text: a body 400 high needs 165 - 400 = -235 for its
            // top to meet the window's top.
            m_bodyView->setContentOffset(engine::Vec2(0, BODY_MAX_HEIGHT - bh));
        } else {
            // The position is the lower edge, so the height is subtracted: a body 60 high sits at
            // 211 and its top is again at 271.
            body->setPosition(textX, bodyY - bh - 5);
            m_inner->addChild(body);
        }
        // Refers to the text itself in both cases; a null m_bodyView tells that it is not
        // scrolling.
        m_body = body;
    }

    engine::Label* attachments = topLeftLabel(SceneUtil::str(TEXT_ATTACHMENTS), kBlack, x, bodyY - 180);
    m_inner->addChild(attachments);
    m_attachmentsLabel = attachments;
    // The label's top-left corner is its position; the pictures stand on its top edge.
    const float after = x + attachments->getContentSize().width + 20;
    const float top = attachments->getPositionY();
    MailAttachments::layOut(
        mail,
        [&](int slot, engine::Sprite* picture) {
            const float pw = picture->getContentSize().width * picture->getScale();
            const float ph = picture->getContentSize().height * picture->getScale();
            // The content size ignores the scale, hence the products above. Slots are spaced by
            // their left edges: slot 2 begins 160 to the right of slot 0, whatever the picture
            // widths.
            picture->setPosition(after + slot * ATTACHMENT_STEP + pw / 2, top + ph / 2);
            // Has to happen inside this callback, because layOut adds the count label to the
            // picture's parent and drops the label when there is none.
            m_inner->addChild(picture);
            // layOut numbers its slots from 0 without gaps, so the slot is also the index that
            // getAttachment uses.
            m_attachments.push_back(picture);
        },
        [](int count) {
            engine::Label* label = SceneUtil::label(std::to_string(count), 28);
            label->enableOutline(kBlack, 2);
            return label;
        });
}

engine::Node* DialogMailInfo::getAttachment(int slot) const
{
    return slot >= 0 && slot < static_cast<int>(m_attachments.size()) ? m_attachments[slot] : nullptr;
}

void DialogMailInfo::onClickClose(engine::Node*)
{
    close(SOUND_CLOSE);
}

void DialogMailInfo::onClickDelete(engine::Node*)
{
    GameFlowLinks::playEffect(SOUND_DELETE);
    DialogWaiting::show();
    PlayerMailManager::getInstance()->onReqOptMail(PlayerMailManager::kOptDelete, m_mailIndex);
    // Comes last, once m_mailIndex has been read and sent; no member is used after it. It takes no
    // sound because the delete sound has already been played.
    close();
}

void DialogMailInfo::onClickGet(engine::Node*)
{
    GameFlowLinks::playEffect(SOUND_TAKE);
    // Without attachments nothing is sent: the player gets a toast and the mail stays open, so it
    // can still be deleted.
    if (m_take->getTag() == TAG_TAKE_NOTHING) {
        SceneUtil::toast(SceneUtil::str(TEXT_NOTHING_TO_TAKE));
        return;
    }
    // From here the order is as in onClickDelete: waiting display, request, close.
    DialogWaiting::show();
    PlayerMailManager::getInstance()->onReqOptMail(PlayerMailManager::kOptTake, m_mailIndex);
    close();
}
