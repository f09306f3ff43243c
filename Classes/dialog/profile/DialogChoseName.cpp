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
#include "dialog/FramedInput.h"
#include "dialog/FramedPopup.h"
#include "dialog/LobbyIds.h"
#include "dialog/MaskedEditField.h"
#include "scene/SceneUtil.h"

#include <cstdlib>

// Lets the player type or roll a name and hands it to the callback given to create. initItem
// builds the input, the card line, the field and the dice, then rolls a first name, which needs
// the field to exist already. onClickSure checks the cards held and then the name, and only when
// all checks pass does it invoke m_onName and close. The dialog owns that callback until its
// destructor deletes it. The assertion ties the inner size used for placing to the frame that
// FramedPopup builds.
static_assert(DialogChoseName::INNER_WIDTH == DialogChoseName::PANEL_WIDTH - FramedPopup::TITLED_INNER_SIDE_INSET &&
                  DialogChoseName::INNER_HEIGHT ==
                      DialogChoseName::PANEL_HEIGHT - FramedPopup::TITLED_INNER_TOP - FramedPopup::TITLED_INNER_BOTTOM,
              "the name choice's inner panel is the titled pop-up's");

namespace {

// No record means no cards. The count is asked for again at OK, so the check does not depend on
// the number shown when the pop-up opened.
int renameCardsHeld()
{
    const QuorGameObjMyArticle* cards =
        GameArticleManager::getInstance()->getMyArticleById(DialogChoseName::ARTICLE_RENAME_CARD);
    return cards ? cards->itemcount : 0;
}

}  // namespace

DialogChoseName* DialogChoseName::create(GameDelegateBase* onName)
{
    // The non-throwing new returns null on failure, so the branch below can still delete the
    // callback, which has no owner yet at that point.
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
    // Only a fully built dialog joins the autorelease pool; one added earlier would be released
    // again after the delete above.
    dialog->autorelease();
    return dialog;
}

DialogChoseName::~DialogChoseName()
{
    delete m_onName;
}

bool DialogChoseName::initItem(GameDelegateBase* onName)
{
    // Stored before the first possible failure, so the destructor frees the callback whichever
    // step returns false.
    m_onName = onName;
    if (!initModal(VEIL_ALPHA, BackKey::CloseSilently)) return false;
    m_popup = FramedPopup::buildTitled(
        this, engine::Size(PANEL_WIDTH, PANEL_HEIGHT), "main_img_20.png",
        [this](engine::Node* sender) { onClickSure(sender); }, [this](engine::Node* sender) { onClickClose(sender); });

    // The input at the inner panel's centre, its hint above and the rename cards held below.
    const FramedInput input = FramedInput::add(m_popup.inner, SceneUtil::str(TEXT_TITLE_HINT));
    m_inputFrame = input.frame;
    m_titleHint = input.hint;
    buildCardLine(input.lineBelow());

    m_field = MaskedEditField::create(FramedInput::fieldSize(), FramedInput::fieldBackground(),
                                      SceneUtil::str(TEXT_INPUT_HINT), 24);
    // The field is essential, so its absence fails the whole dialog, while a missing dice button
    // below is merely left out.
    if (!m_field) return false;
    m_field->setTextColor(FramedInput::TYPED_COLOUR);
    m_field->setHintColor(FramedInput::TYPED_COLOUR);
    FramedInput::styleTyping(m_field->getEditBox(), MAX_NAME_LENGTH);
    input.setField(m_field);

    // The dice, its left edge at the input's right edge, in the frame's menu.
    engine::MenuItem* dice =
        SceneUtil::scaleButtonFile("other/dicen.png", [this](engine::Node* sender) { onClickRand(sender); });
    if (dice) {
        // The dice sits in the frame's menu, but the input's position is relative to the inner
        // panel, so the inner panel's lower-left corner is added to convert it.
        const float innerLeft = (PANEL_WIDTH - INNER_WIDTH) / 2, innerBottom = FramedPopup::TITLED_INNER_BOTTOM;
        const engine::Vec2 at = m_inputFrame->getPosition();
        dice->setPosition(innerLeft + at.x + FramedInput::WIDTH / 2 + dice->getContentSize().width / 2,
                          innerBottom + at.y);
        m_popup.menu->addChild(dice);
        m_dice = dice;
    }
    getRandNickname();
    return true;
}

void DialogChoseName::buildCardLine(float y)
{
    const float centre = INNER_WIDTH / 2;
    engine::Label* held = SceneUtil::label(SceneUtil::str(TEXT_CARDS_HELD), 24);
    held->setTextColor(FramedInput::HINT_COLOUR);
    // Anchored at its right end, the label finishes at the panel's centre, and the picture and
    // count continue from there to the right.
    held->setAnchorPoint(engine::Vec2(1, 0.5f));
    held->setPosition(centre, y);
    m_popup.inner->addChild(held);
    m_cardsLabel = held;

    const QuorGameObjArticle* card = GameArticleManager::getInstance()->getArticleById(ARTICLE_RENAME_CARD);
    // An unknown card article falls back to "null.png", so the line keeps its three parts.
    engine::Sprite* picture = SceneUtil::frameSprite(card ? card->icon + ".png" : std::string("null.png"));
    picture->setScale(0.8f);
    // The content size ignores the scale, so it is applied again here. A picture 50 wide takes 40:
    // its centre lies 20 right of the panel's centre and the count starts at 42.
    const float pw = picture->getContentSize().width * 0.8f;
    picture->setPosition(centre + pw / 2, y);
    m_popup.inner->addChild(picture);
    m_cardPicture = picture;

    engine::Label* count = SceneUtil::label("x " + std::to_string(renameCardsHeld()), 24);
    count->setTextColor(FramedInput::HINT_COLOUR);
    count->setAnchorPoint(engine::Vec2(0, 0.5f));
    count->setPosition(centre + pw + 2, y);
    m_popup.inner->addChild(count);
    m_cardCount = count;
}

std::string DialogChoseName::getRandNickname()
{
    CommStr* texts = CommStr::getCommStr();
    const int a = texts->getStrCount(NAME_TABLE_FIRST), b = texts->getStrCount(NAME_TABLE_SECOND);
    std::string name;
    // An empty table would make the remainder below divide by zero. The name then stays empty, and
    // the field is emptied with it.
    if (a > 0 && b > 0) {
        // lrand48 never returns a negative number, so the remainder is a valid index: with 100
        // entries, 250 gives 50.
        const long first = lrand48() % a;
        const long second = lrand48() % b;
        name = std::string(texts->getStr(static_cast<int>(first), NAME_TABLE_FIRST)) +
               texts->getStr(static_cast<int>(second), NAME_TABLE_SECOND);
    }
    if (m_field) {
        m_field->setText(name);
        // getName reads the field's text, not the edit box, so clearing the box removes leftover
        // typing without losing the rolled name.
        m_field->getEditBox()->setText("");
    }
    return name;
}

const std::string& DialogChoseName::getName() const
{
    // The static string gives the returned reference something lasting to refer to when there is
    // no field.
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
    // Checked before the name, so a player without a card gets this message whatever was typed.
    // Each failed check leaves the pop-up open with the name kept.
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
    // A space is refused anywhere in the name, also at its start or end; nothing is trimmed.
    if (name.find(' ') != std::string::npos) {
        SceneUtil::toast(SceneUtil::str(TEXT_NO_SPACE));
        return;
    }
    // The pointer leads into the local copy and is valid only during this call, so a receiver that
    // needs the name later must copy it. The cast is there for a parameter that is not const and
    // gives no leave to write through it.
    if (m_onName) m_onName->Invoke(const_cast<char*>(name.c_str()));
    close();
}

void DialogChoseName::onClickClose(engine::Node*)
{
    close(SOUND_CLOSE);
}
