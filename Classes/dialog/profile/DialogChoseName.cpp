// The name choice: its layout, the dice and the checks at OK.
#include "dialog/profile/DialogChoseName.h"

#include "engine/render/Label.h"
#include "engine/render/NineSliceSprite.h"
#include "engine/render/Sprite.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"

#include "app/GameFlowLinks.h"
#include "core/CommStr.h"
#include "core/GameDelegateBase.h"
#include "data/GameArticleManager.h"
#include "data/QuorGameObjArticle.h"
#include "data/QuorGameObjMyArticle.h"
#include "dialog/FramedPopup.h"
#include "dialog/LobbyIds.h"
#include "dialog/MaskedEditField.h"
#include "scene/SceneUtil.h"

#include <cstdlib>

namespace {

const engine::Color4B kHintBlue(12, 150, 212, 255);
const engine::Color4B kNameBlue(13, 113, 160, 255);

int renameCardsHeld()
{
    const QuorGameObjMyArticle* cards =
        GameArticleManager::getInstance()->getMyArticleById(DialogChoseName::ARTICLE_RENAME_CARD);
    return cards ? cards->itemcount : 0;
}

}  // namespace

DialogChoseName* DialogChoseName::create(GameDelegateBase* onName)
{
    DialogChoseName* dialog = new (std::nothrow) DialogChoseName();
    if (!dialog) {
        delete onName;
        return nullptr;
    }
    // The pop-up owns the callback from here on, also when it fails to build.
    if (!dialog->init(onName)) {
        delete dialog;
        return nullptr;
    }
    dialog->autorelease();
    return dialog;
}

DialogChoseName::~DialogChoseName()
{
    delete m_onName;
}

bool DialogChoseName::initItem(GameDelegateBase* onName)
{
    m_onName = onName;
    if (!initModal(VEIL_ALPHA, BackKey::CloseSilently)) return false;
    const float w = PANEL_WIDTH, h = PANEL_HEIGHT;
    FramedPopupSpec spec;
    spec.size = engine::Size(w, h);
    spec.innerSideInset = w - INNER_WIDTH;
    spec.innerTop = 92;
    spec.innerBottom = h - 92 - INNER_HEIGHT;
    spec.titlePlate.clear();
    spec.okButton = true;
    spec.okY = 56;
    FramedPopup popup = FramedPopup::build(this, spec, [this](engine::Node* sender) { onClickSure(sender); });
    m_panel = popup.frame;
    m_inner = popup.inner;
    m_ok = popup.okButton;
    m_close = popup.closeButton;
    popup.closeButton->setCallback([this](engine::Ref* sender) { onClickClose(static_cast<engine::Node*>(sender)); });
    popup.closeButton->setPosition(625 - popup.closeButton->getContentSize().width / 2, 459);
    engine::Sprite* plate = SceneUtil::frameSprite("comm_img_13.png");
    plate->setPosition(w / 2, 469);
    m_panel->addChild(plate);
    engine::Sprite* title = SceneUtil::frameSprite("main_img_20.png");
    title->setPosition(w / 2, 459);
    m_panel->addChild(title);

    // The input at the inner panel's centre, its hint above and the rename cards held below.
    const engine::Size is(430, 60);
    const float ix = INNER_WIDTH / 2, iy = INNER_HEIGHT / 2;
    engine::NineSliceSprite* input =
        engine::NineSliceSprite::createWithSpriteFrameName("comm_img_17.png", engine::Rect(37, 27, 2, 2));
    input->setContentSize(is);
    input->setPosition(ix, iy);
    m_inner->addChild(input);
    m_inputFrame = input;
    engine::Label* hint = SceneUtil::label(SceneUtil::str(TEXT_TITLE_HINT), 24);
    hint->setTextColor(kHintBlue);
    hint->setPosition(ix, iy + is.height / 2 + 37);
    m_inner->addChild(hint);
    m_titleHint = hint;
    buildCardLine(iy - is.height / 2 - 37);

    m_field = MaskedEditField::create(engine::Size(380, 60),
                                      engine::NineSliceSprite::createWithSpriteFrameName("comm_input_bg.png"),
                                      SceneUtil::str(TEXT_INPUT_HINT), 24);
    if (!m_field) return false;
    m_field->setTextColor(kNameBlue);
    m_field->setHintColor(kNameBlue);
    m_field->setMaxLength(MAX_NAME_LENGTH);
    m_field->getEditBox()->setFontColor(engine::Color3B(kNameBlue.r, kNameBlue.g, kNameBlue.b));
    m_field->getEditBox()->setReturnType(engine::EditBox::ReturnType::Done);
    m_field->setPosition(is.width / 2, is.height / 2);
    input->addChild(m_field);

    // The dice, its left edge at the input's right edge, in the frame's menu.
    engine::MenuItem* dice =
        SceneUtil::scaleButtonFile("other/dicen.png", [this](engine::Node* sender) { onClickRand(sender); });
    if (dice) {
        const float innerLeft = (w - INNER_WIDTH) / 2, innerBottom = spec.innerBottom;
        dice->setPosition(innerLeft + ix + is.width / 2 + dice->getContentSize().width / 2, innerBottom + iy);
        popup.menu->addChild(dice);
        m_dice = dice;
    }
    getRandNickname();
    return true;
}

void DialogChoseName::buildCardLine(float y)
{
    const float centre = INNER_WIDTH / 2;
    engine::Label* held = SceneUtil::label(SceneUtil::str(TEXT_CARDS_HELD), 24);
    held->setTextColor(kHintBlue);
    held->setAnchorPoint(engine::Vec2(1, 0.5f));
    held->setPosition(centre, y);
    m_inner->addChild(held);
    m_cardsLabel = held;

    const QuorGameObjArticle* card = GameArticleManager::getInstance()->getArticleById(ARTICLE_RENAME_CARD);
    engine::Sprite* picture = SceneUtil::frameSprite(card ? card->icon + ".png" : std::string("null.png"));
    picture->setScale(0.8f);
    const float pw = picture->getContentSize().width * 0.8f;
    picture->setPosition(centre + pw / 2, y);
    m_inner->addChild(picture);
    m_cardPicture = picture;

    engine::Label* count = SceneUtil::label("x " + std::to_string(renameCardsHeld()), 24);
    count->setTextColor(kHintBlue);
    count->setAnchorPoint(engine::Vec2(0, 0.5f));
    count->setPosition(centre + pw + 2, y);
    m_inner->addChild(count);
    m_cardCount = count;
}

std::string DialogChoseName::getRandNickname()
{
    CommStr* texts = CommStr::getCommStr();
    const int a = texts->getStrCount(NAME_TABLE_FIRST), b = texts->getStrCount(NAME_TABLE_SECOND);
    std::string name;
    if (a > 0 && b > 0) {
        const long first = lrand48() % a;
        const long second = lrand48() % b;
        name = std::string(texts->getStr(static_cast<int>(first), NAME_TABLE_FIRST)) +
               texts->getStr(static_cast<int>(second), NAME_TABLE_SECOND);
    }
    if (m_field) {
        m_field->setText(name);
        m_field->getEditBox()->setText("");
    }
    return name;
}

const std::string& DialogChoseName::getName() const
{
    static const std::string none;
    return m_field ? m_field->getText() : none;
}

void DialogChoseName::onClickRand(engine::Node*)
{
    GameFlowLinks::playEffect(SOUND_CLICK);
    getRandNickname();
}

void DialogChoseName::onClickSure(engine::Node*)
{
    GameFlowLinks::playEffect(SOUND_OK);
    if (renameCardsHeld() <= 0) {
        const QuorGameObjArticle* card = GameArticleManager::getInstance()->getArticleById(ARTICLE_RENAME_CARD);
        SceneUtil::toast((card ? card->name : std::string()) + SceneUtil::str(TEXT_NO_CARD));
        return;
    }
    const std::string name = getName();
    if (name.empty()) {
        SceneUtil::toast(SceneUtil::str(TEXT_NO_NAME));
        return;
    }
    if (name.find(' ') != std::string::npos) {
        SceneUtil::toast(SceneUtil::str(TEXT_NO_SPACE));
        return;
    }
    if (m_onName) m_onName->Invoke(const_cast<char*>(name.c_str()));
    close();
}

void DialogChoseName::onClickClose(engine::Node*)
{
    close(SOUND_CLOSE);
}
