// The sprite choice of single-player rooms and of the tutorial.
#include "dialog/select/SceneDialogSelectRoleSingle.h"

#include "engine/render/Label.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"

#include "Widget/DialogGuideLayer.h"
#include "Widget/DialogWaiting.h"
#include "Widget/MenuSimple.h"
#include "Widget/WidgetTimeDown.h"
#include "app/GameFlowLinks.h"
#include "core/GameDelegate.h"
#include "core/GameManager.h"
#include "data/GameFightManager.h"
#include "data/GamePresenceManager.h"
#include "data/GameUser.h"
#include "data/PlayerGuideManager.h"
#include "data/QuorGameObjSprite.h"
#include "data/QuorGameObjUser.h"
#include "dialog/LobbyIds.h"
#include "dialog/select/SelectRoleCard.h"
#include "scene/SceneUtil.h"

namespace {
// Runs the sprite choice for one player: a click in the list updates the player's card and sends a
// provisional choice, and the enter button sends the final one. In the tutorial form two masks
// follow each other, first over the first list item, then over the enter button. Each mask's
// callback removes it and starts the next step, and the last one prepares the tutorial fight and
// enters the battle without sending a choice.
const engine::Color4B kButtonText(198, 96, 0, 255);
}

SceneDialogSelectRoleSingle* SceneDialogSelectRoleSingle::create(bool guide)
{
    SceneDialogSelectRoleSingle* dialog = engine::createAutoreleased<SceneDialogSelectRoleSingle>(guide);
    if (dialog) dialog->setTag(TAG_DIALOG_SELECT_ROLE_SINGLE);
    return dialog;
}

int SceneDialogSelectRoleSingle::headerTextId(bool guide, int modeId)
{
    // The tutorial is tested first, so its text wins whatever mode the room reports.
    if (guide) return 348;
    if (modeId == 11) return 345;
    if (modeId == 21) return 344;
    return 346;
}

bool SceneDialogSelectRoleSingle::init(bool guide)
{
    listenForBattle();
    if (!initModal(-1, BackKey::PassThrough)) return false;
    m_guide = guide;
    // The order of these steps matters: the enter button and the card are added to m_buttonMenu
    // and m_rightColumn, which must exist by then.
    fillSelectableLists();
    buildBackground();
    buildListColumn([this](int id) { return getMySpriteById(id) != nullptr; }, true);
    buildMiddle(SceneUtil::str(headerTextId(guide, GamePresenceManager::getInstance()->getModelId())));
    // The tutorial form shows no time limit.
    if (guide && m_roomTimeDown) m_roomTimeDown->setVisible(false);
    buildEnterButton();
    buildCard();
    // Comes after buildCard because a pick writes the sprite into the card's head.
    pickFirstItem();
    // Comes last because the masks are measured from the first item and the enter button, which
    // must already be in place.
    if (guide) createGuideForSelect();
    return true;
}

void SceneDialogSelectRoleSingle::buildEnterButton()
{
    engine::Label* text = SceneUtil::buttonLabel(SceneUtil::str(TEXT_ENTER), 30, kButtonText);
    enterButton = SceneUtil::scaleButton(
        "comm_img_2.png", [this](engine::Node* sender) { onMenuCallback(sender); }, text);
    enterButton->setTag(TAG_ENTER);
    const engine::Size menu = m_buttonMenu->getContentSize();
    enterButton->setPosition(menu.width / 2, enterButton->getContentSize().height / 2 + 30);
    m_buttonMenu->addChild(enterButton);
}

// Puts the player's card at the top of the right column, a fifth of its height. In a column of 640
// a card 128 high is centred at 640 - 64 = 576. Without a profile the name stays empty.
void SceneDialogSelectRoleSingle::buildCard()
{
    const engine::Size column = m_rightColumn->getContentSize();
    engine::Menu* menu = engine::Menu::create();
    menu->setContentSize(column);
    menu->setPosition(0, 0);
    m_rightColumn->addChild(menu);
    const QuorGameObjUser* profile = GameManager::getInstance()->getGameUser()->getGameUserdata();
    cardItem = SelectRoleCard::create(column.height / 5, true, profile ? profile->nickname : std::string(), 15);
    const engine::Size card = cardItem->getContentSize();
    cardItem->setPosition(column.width / 2, column.height - card.height / 2);
    menu->addChild(cardItem);
}

void SceneDialogSelectRoleSingle::onClickSelectRole(engine::Node* item)
{
    if (!item) return;
    const QuorGameObjSprite* sprite = spriteOf(item);
    // When applyPick turns the sprite down, the card keeps its picture and nothing is sent.
    if (!applyPick(sprite)) return;
    SelectRoleCard::showSprite(SelectRoleCard::head(cardItem), sprite->id, CARD_HEAD_MARGIN);
    GamePresenceManager::getInstance()->onReqChoseSprite(sprite->id, false);
}

void SceneDialogSelectRoleSingle::onMenuCallback(engine::Node* sender)
{
    GameFlowLinks::playEffect(SOUND_CLICK);
    if (!sender || sender->getTag() != TAG_ENTER) return;
    // The list also holds sprites the player may not use, so the pick is checked here before it is
    // made final.
    if (!getMySpriteById(selectedSpriteId)) {
        SceneUtil::toast(SceneUtil::str(TEXT_NOT_USABLE));
        return;
    }
    // No reply is awaited: the overlay stays up until the battle starts.
    DialogWaiting::show();
    GamePresenceManager::getInstance()->onReqChoseSprite(selectedSpriteId, true);
}

void SceneDialogSelectRoleSingle::showGuideMask(engine::Node* target, int textId, const engine::Vec2& side,
                                                GameDelegateBase* callback)
{
    PlayerGuideManager::getInstance()->setIsGuiding(true);
    // The target sits inside nested nodes, so its lower left corner is converted to world
    // coordinates for the mask.
    const engine::Vec2 corner = target->convertToWorldSpace(engine::Vec2(0, 0));
    DialogGuideLayer* mask = DialogGuideLayer::create(corner, target->getContentSize(), nullptr, callback);
    if (!mask) return;
    mask->addTip(SceneUtil::str(textId), side);
    addChild(mask, Z_GUIDE);
    m_guideMask = mask;
}

void SceneDialogSelectRoleSingle::createGuideForSelect()
{
    // With nothing to pick the tutorial goes straight to the enter button.
    if (!firstItem) {
        createGuideForClickEnter();
        return;
    }
    showGuideMask(firstItem, TEXT_GUIDE_PICK, engine::Vec2(1, 0),
                  MakeDelegate(this, &SceneDialogSelectRoleSingle::onGuideSelectRole));
}

void SceneDialogSelectRoleSingle::createGuideForClickEnter()
{
    showGuideMask(enterButton, TEXT_GUIDE_ENTER, engine::Vec2(0, 1),
                  MakeDelegate(this, &SceneDialogSelectRoleSingle::onGuideClickEnter));
}

bool SceneDialogSelectRoleSingle::onGuideSelectRole(void* layer)
{
    if (auto* mask = static_cast<engine::Node*>(layer)) mask->removeFromParent();
    // Cleared before the next step, which stores the new mask in the same field; clearing it
    // afterwards would lose that one.
    m_guideMask = nullptr;
    createGuideForClickEnter();
    return true;
}

bool SceneDialogSelectRoleSingle::onGuideClickEnter(void* layer)
{
    if (auto* mask = static_cast<engine::Node*>(layer)) mask->removeFromParent();
    m_guideMask = nullptr;
    // The fight data is made locally and has to be ready before the battle is entered. Entering
    // also closes this screen, so it is the last step.
    GameFightManager::getInstance()->makeGuideFightData();
    enterBattleAndClose(true);
    return true;
}
