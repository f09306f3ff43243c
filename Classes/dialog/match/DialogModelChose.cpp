// The team-mode picker: its buttons, level locks, layout pass and the room request.
#include "dialog/match/DialogModelChose.h"

#include "engine/base/Director.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"

#include "Widget/DialogWaiting.h"
#include "app/GameFlowLinks.h"
#include "core/GameComm.h"
#include "core/GameManager.h"
#include "data/GameHallManager.h"
#include "data/GamePresenceManager.h"
#include "data/GameUser.h"
#include "data/PlayerInviteManager.h"
#include "data/QuorGameObjModel.h"
#include "data/QuorGameObjUser.h"
#include "dialog/LobbyIds.h"
#include "dialog/match/ModePickerLayout.h"
#include "scene/SceneUtil.h"

#include <cstdio>

// Builds one button for each entry of kModes, has ModePickerLayout arrange the open ones, and
// turns the confirmed choice into a team room request. A button's tag carries its mode id from
// this table to the click handler and to getModeButton. onCLickModel moves the marker and
// m_chosenModeId together, and onClickSure reads only the id. The table order is also the placing
// order, and its first entry must stay DEFAULT_MODE, because the marker starts on the first button
// while the chosen id starts at that constant.
const DialogModelChose::ModeButton DialogModelChose::kModes[5] = {{91, "model_chose6.png", "model_chose6_un.png"},
                                                                  {81, "model_chose2.png", "model_chose2_un.png"},
                                                                  {111, "model_chose5.png", "model_chose5_un.png"},
                                                                  {101, "model_chose4.png", "model_chose4_un.png"},
                                                                  {121, "model_chose3.png", "model_chose3_un.png"}};

namespace {

// A mode without a record counts as closed. createLevel makes the same test, so a button hidden
// for this reason is also disabled.
bool isOpen(int modeId)
{
    const QuorGameObjModel* mode = GameHallManager::getInstance()->getModelById(modeId);
    return mode && mode->status == 1;
}

}  // namespace

DialogModelChose* DialogModelChose::create()
{
    DialogModelChose* picker = engine::createAutoreleased<DialogModelChose>();
    if (picker) picker->setTag(TAG_DIALOG_MODEL_CHOSE);
    return picker;
}

bool DialogModelChose::initItem()
{
    if (!initModal(-1, BackKey::CloseSilently)) return false;
    useSheet("res/model_res", true);
    const engine::Size win = engine::Director::getInstance()->getWinSize();

    engine::Sprite* background = SceneUtil::frameSprite("model_chose0.png");
    background->setPosition(win.width / 2, win.height / 2);
    addChild(background);
    m_background = background;
    const engine::Size bs = background->getContentSize();
    engine::Menu* menu = engine::Menu::create();
    // The menu covers the background from its origin, so a button's position is also valid for the
    // marker, which is a child of the background.
    menu->setContentSize(bs);
    menu->setPosition(0, 0);
    background->addChild(menu, 1);
    m_menu = menu;

    m_back = SceneUtil::scaleButton("model_chose7.png", [this](engine::Node* s) { onClickBackBtn(s); });
    const engine::Size back = m_back->getContentSize();
    m_back->setPosition(10 + back.width / 2, bs.height - 10 - back.height / 2);
    menu->addChild(m_back);
    m_sure = SceneUtil::scaleButton("model_chose1.png", [this](engine::Node* s) { onClickSure(s); });
    m_sure->setPosition(bs.width / 2, 2 + m_sure->getContentSize().height / 2);
    menu->addChild(m_sure);

    std::vector<ModePickerLayout::Button> looks;
    std::vector<engine::MenuItem*> buttons;
    for (const ModeButton& mode : kModes) {
        engine::MenuItem* item = SceneUtil::scaleButton(
            mode.frame, [this](engine::Node* s) { onCLickModel(s); }, nullptr, mode.disabledFrame);
        item->setTag(mode.modeId);
        menu->addChild(item);
        // A level lock only disables the button. It stays visible and keeps its place, because the
        // layout below looks at isOpen alone.
        createLevel(mode.modeId, item);
        buttons.push_back(item);
        looks.push_back({isOpen(mode.modeId), item->getContentSize()});
    }
    const std::vector<ModePickerLayout::Place> places = ModePickerLayout::place(looks);
    // The two lists were filled in the same pass, so place i belongs to button i.
    for (size_t i = 0; i < buttons.size(); ++i) {
        engine::MenuItem* item = buttons[i];
        item->setVisible(places[i].placed);
        if (!places[i].placed) continue;
        const engine::Size s = item->getContentSize();
        // The layout gives lower-left corners, while the button is positioned by its centre: a 200
        // by 100 button at corner (172, 377) goes to (272, 427).
        item->setPosition(places[i].corner.x + s.width / 2, places[i].corner.y + s.height / 2);
    }

    // Over the buttons, in the same coordinates; it starts on mode 91's place even when 91 is hidden.
    m_marker = SceneUtil::frameSprite("model_chose8.png");
    m_marker->setPosition(buttons[0]->getPosition());
    background->addChild(m_marker, 2);
    // Neither the open state nor the level is checked for this starting choice; onClickSure asks
    // canEnterMode before it sends anything.
    m_chosenModeId = DEFAULT_MODE;
    return true;
}

engine::MenuItem* DialogModelChose::getModeButton(int modeId) const
{
    // Null before initItem has made the menu. The cast relies on the mode ids being given as tags
    // to menu items alone.
    return m_menu ? static_cast<engine::MenuItem*>(m_menu->getChildByTag(modeId)) : nullptr;
}

void DialogModelChose::createLevel(int modeId, engine::MenuItem* item)
{
    const QuorGameObjModel* mode = GameHallManager::getInstance()->getModelById(modeId);
    if (!mode || mode->status != 1) {
        item->setEnabled(false);
        return;
    }
    const QuorGameObjUser* me = GameManager::getInstance()->getGameUser()->getGameUserdata();
    // A missing user record counts as level 0, which locks every mode whose gradeid is above 0.
    const int level = me ? me->level : 0;
    // Reaching the required level is enough: with gradeid 10, level 10 returns here, while level 9
    // gets a disabled button with "10" and the suffix over it.
    if (level >= mode->gradeid) return;
    item->setEnabled(false);
    char figure[16];
    std::snprintf(figure, sizeof(figure), "%d", mode->gradeid);
    engine::Label* lock = SceneUtil::label(std::string(figure) + SceneUtil::str(TEXT_LEVEL_SUFFIX), 40);
    lock->enableOutline(engine::Color4B(0, 0, 0, 255), 2);
    const engine::Size s = item->getContentSize();
    lock->setPosition(s.width / 2, s.height / 2);
    // As a child of the button, the label follows when the layout pass positions the button later.
    item->addChild(lock, 2);
}

void DialogModelChose::onCLickModel(engine::Node* item)
{
    GameFlowLinks::playEffect(SOUND_BUY);
    m_marker->setPosition(item->getPosition());
    m_chosenModeId = item->getTag();
}

void DialogModelChose::onClickSure(engine::Node*)
{
    GameFlowLinks::playEffect(SOUND_BUY);
    // A refusal leaves the picker open with its choice unchanged and shows no waiting dialog.
    if (!GameComm::canEnterMode(m_chosenModeId)) return;
    DialogWaiting::show();
    GamePresenceManager* presence = GamePresenceManager::getInstance();
    // The old mode, room and team ids are cleared before the request goes out, so they do not
    // linger while the new room is awaited.
    presence->modelId = presence->roomId = presence->teamId = 0;
    // The picker stays until the lobby hears of the room.
    PlayerInviteManager::getInstance()->onReqOptTeamRoom(PlayerInviteManager::kActionCreate, m_chosenModeId);
}

void DialogModelChose::onClickBackBtn(engine::Node*)
{
    close();
}
