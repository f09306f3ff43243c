// The invitation box: its growing layout and the two answers.
#include "dialog/team/DialogInvite.h"

#include "engine/render/Label.h"
#include "engine/render/NineSliceSprite.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"

#include "Widget/DialogWaiting.h"
#include "Widget/WidgetRichText.h"
#include "app/GameFlowLinks.h"
#include "data/PlayerInviteManager.h"
#include "dialog/LobbyIds.h"
#include "scene/SceneUtil.h"

namespace {
constexpr float kInnerTop = 62 + 30;
constexpr float kBaseInner = DialogInvite::BOX_HEIGHT - 62 - 30 - 112;  // 246
const engine::Color4B kOkColour(198, 96, 0, 255);
const engine::Color4B kCancelColour(21, 117, 0, 255);
}  // namespace

// The panel keeps 25 above and below the text and does not go under kBaseInner, 246. A text 196
// high still fits that; at 300 the panel becomes 350.
float DialogInvite::innerHeightFor(float textHeight)
{
    return textHeight + 50 > kBaseInner ? textHeight + 50 : kBaseInner;
}

// Switches on the same test as innerHeightFor, and the 204 added keeps the strip under the panel
// equal in both cases. With text 300 high the box is 350 + 204 = 554, and 554 - 92 - 350 = 112;
// the base box gives 450 - 92 - 246 = 112. The buttons at y 56 sit in the middle of that strip.
float DialogInvite::boxHeightFor(float textHeight)
{
    return textHeight + 50 > kBaseInner ? innerHeightFor(textHeight) + 174 + 30 : BOX_HEIGHT;
}

// The box comes back already autoreleased, so the caller must add it to a parent or retain it; one
// that fails to build is deleted here.
DialogInvite* DialogInvite::create(int fromId, int roomId, std::string tip)
{
    auto* box = new DialogInvite();
    if (!box->initItem(fromId, roomId, tip)) {
        delete box;
        return nullptr;
    }
    box->autorelease();
    return box;
}

bool DialogInvite::initItem(int fromId, int roomId, const std::string& tip)
{
    if (!initModal(-1, BackKey::CloseSilently)) return false;
    setInviter(fromId, roomId);
    // Built before any frame because its measured height decides how high the panel and the box
    // become.
    m_tipText = WidgetRichText::create(tip.c_str(), engine::Size(TEXT_WIDTH, BOX_HEIGHT), 7, SceneUtil::FONT, 28,
                                       engine::Color3B(43, 130, 172), 1);
    if (!m_tipText) return false;
    const float textHeight = m_tipText->getContentSize().height;
    const float innerH = innerHeightFor(textHeight), boxH = boxHeightFor(textHeight), boxW = BOX_WIDTH;

    m_box = SceneUtil::dialogFrame(this, boxW, boxH);
    engine::NineSliceSprite* inner =
        engine::NineSliceSprite::createWithSpriteFrameName("comm_img_15.png", engine::Rect(35, 35, 5, 5));
    inner->setContentSize(engine::Size(INNER_WIDTH, innerH));
    inner->setPosition(boxW / 2, boxH - kInnerTop - innerH / 2);
    m_box->addChild(inner);
    m_inner = inner;

    engine::Sprite* plate = SceneUtil::frameSprite("comm_img_13.png");
    plate->setPosition(boxW / 2, boxH - 31 + 10);
    m_box->addChild(plate);
    engine::Label* title = SceneUtil::label(SceneUtil::str(TEXT_TITLE), 34);
    title->setPosition(boxW / 2, boxH - 31);
    m_box->addChild(title);

    engine::Menu* menu = engine::Menu::create();
    menu->setContentSize(engine::Size(boxW, boxH));
    menu->setPosition(0, 0);
    m_box->addChild(menu, 1);
    // The corner button and the refuse button share this handler, so both close the same way.
    auto cancel = [this](engine::Node* s) { onClickCancel(s); };
    m_close = SceneUtil::scaleButton("comm_img_3.png", cancel);
    m_close->setPosition(boxW - 20 - m_close->getContentSize().width / 2, boxH - 31);
    menu->addChild(m_close);
    m_refuse = SceneUtil::scaleButton("comm_img_1.png", cancel,
                                      SceneUtil::buttonLabel(SceneUtil::str(TEXT_CANCEL), 28, kCancelColour));
    // Set off from the middle by 25 plus half its own width, as the accept button is on the other
    // side, which leaves a gap of 50 whatever the two widths are.
    m_refuse->setPosition(boxW / 2 - 25 - m_refuse->getContentSize().width / 2, 56);
    menu->addChild(m_refuse);
    m_accept = SceneUtil::scaleButton(
        "comm_img_2.png", [this](engine::Node* s) { onClickSure(s); },
        SceneUtil::buttonLabel(SceneUtil::str(TEXT_OK), 28, kOkColour));
    m_accept->setPosition(boxW / 2 + 25 + m_accept->getContentSize().width / 2, 56);
    menu->addChild(m_accept);

    inner->addChild(m_tipText);
    centreTip();
    return true;
}

// The position set is the text's lower-left corner, hence the half size taken off. In the 590 by
// 246 panel, a text measuring 510 by 100 goes to (40, 73).
void DialogInvite::centreTip()
{
    const engine::Size is = m_inner->getContentSize();
    const engine::Size ts = m_tipText->getContentSize();
    m_tipText->setPosition(is.width / 2 - ts.width / 2, is.height / 2 - ts.height / 2);
}

void DialogInvite::setInviter(int fromId, int roomId)
{
    m_fromId = fromId;
    m_roomId = roomId;
}

void DialogInvite::setTip(std::string text)
{
    if (!m_tipText) return;
    // The new text can measure differently, so centring has to follow it.
    m_tipText->setText(text.c_str());
    centreTip();
}

void DialogInvite::onClickSure(engine::Node*)
{
    GameFlowLinks::playEffect(SOUND_OK);
    DialogWaiting::show();
    // Uses the inviter and room set last, so an invitation that updated the box in place is the
    // one accepted.
    PlayerInviteManager::getInstance()->onReqAgreeInvite(m_fromId, m_roomId);
    close();
}

void DialogInvite::onClickCancel(engine::Node*)
{
    close(SOUND_CANCEL);
}
