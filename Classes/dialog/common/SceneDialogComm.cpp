// The common scene-dialog frame: its layout, buttons, back key and counters.
#include "dialog/common/SceneDialogComm.h"

#include "engine/base/Director.h"
#include "engine/nodes/LayerColor.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"

#include "core/GameComm.h"
#include "core/GameDelegate.h"
#include "core/GameLobbyLink.h"
#include "core/GameManager.h"
#include "data/GameHallManager.h"
#include "data/GameUser.h"
#include "data/QuorGameObjUser.h"
#include "dialog/LobbyIds.h"
#include "dialog/LobbyScreenTable.h"
#include "obj_user.pb.h"
#include "scene/SceneUtil.h"

#include <string>

// Builds a window with a top bar, placing the back button and title from the left and the two
// counters from the right edge inwards, then keeps the counters current. The first amounts and the
// later ones come from the same user record; a push only tells which label to rewrite. The buttons
// share one callback that switches on the sender's tag, so a button's tag decides what it does.
// The back key has its own handler, because it must give way to the matchmaking overlay.
SceneDialogComm* SceneDialogComm::create(const char* title)
{
    auto* frame = new (std::nothrow) SceneDialogComm();
    if (frame && frame->init(title)) {
        frame->autorelease();
        return frame;
    }
    // Reached when the allocation or init failed. Deleting null does nothing, and a frame whose
    // init failed was not autoreleased, so it is freed here.
    delete frame;
    return nullptr;
}

bool SceneDialogComm::init(const char* title)
{
    if (!initModal(-1, BackKey::Stop)) return false;
    // The labels do not exist yet; onRspObjUser looks them up by tag and skips a missing one.
    listenTo(&GameHallManager::appendObjUserDelegate, &GameHallManager::removeObjUserDelegate,
             MakeDelegate(this, &SceneDialogComm::onRspObjUser));
    const engine::Size win = getContentSize();
    const float W = win.width, H = win.height;

    engine::Sprite* background = engine::Sprite::create("res/comm_bg.jpg");
    background->setPosition(W / 2, H / 2);
    addChild(background);
    engine::LayerColor* bar = engine::LayerColor::create(engine::Color4B(0, 0, 0, 255), W, m_barHeight);
    // The layer is placed by its lower left corner, the buttons by their centre: in a window 720
    // high with a bar of 80 that means 640 here and 680 for barY.
    bar->setPosition(0, H - m_barHeight);
    addChild(bar);

    m_menu = SceneUtil::fullMenu();
    addChild(m_menu, 1);
    auto onButton = [this](engine::Node* sender) { onSceneCommMenuCallback(sender); };
    engine::MenuItem* back = SceneUtil::scaleButton("main_btn_sys_left.png", onButton);
    back->setTag(TAG_BACK);
    const float barY = H - m_barHeight / 2;
    back->setPosition(back->getContentSize().width / 2 + 10.425f, barY);
    m_menu->addChild(back);

    // May be null; both counters then start at 0 and a later push can fill them in.
    const QuorGameObjUser* profile = GameManager::getInstance()->getGameUser()->getGameUserdata();
    // The diamond counter's plus button ends 6.95 points from the right edge; the gold counter's plus
    // button ends 17 points before the diamond icon.
    engine::Sprite* probeFrame = SceneUtil::frameSprite("comm_img_23.png");
    // This button and the frame above serve only for measuring and get no parent; addCounter
    // creates its own pair.
    engine::MenuItem* probeButton = SceneUtil::scaleButton("comm_img_24.png", nullptr);
    const float frameW = probeFrame->getContentSize().width;
    const float buttonW = probeButton->getContentSize().width;
    // The plus button is centred on the frame's right edge, so half of it sticks out. With W 1280,
    // a frame of 200 and a button of 60 the centre is 1143.05 and the button ends at 1273.05.
    const float moneyX = W - buttonW / 2 - frameW / 2 - 6.95f;
    const float moneyIconLeft =
        addCounter(moneyX, barY, "comm_img_22.png", TAG_MONEY_PLUS, TAG_MONEY_LABEL, profile ? profile->money : 0);
    // Needs the diamond counter's result, so that one is built first. If its icon starts at
    // 1018.05, the same sizes give 871.05, and the gold button ends at 1001.05, 17 points before
    // the icon.
    const float goldX = moneyIconLeft - 17 - buttonW / 2 - frameW / 2;
    addCounter(goldX, barY, "comm_img_21.png", TAG_GOLD_PLUS, TAG_GOLD_LABEL, profile ? profile->gold : 0);
    // Only the plus button is hidden; the gold icon and amount stay. It is looked up in m_menu
    // because that is its parent.
    if (GameComm::isApply())
        if (engine::Node* goldPlus = m_menu->getChildByTag(TAG_GOLD_PLUS)) goldPlus->setVisible(false);

    if (title) {
        engine::Sprite* picture = SceneUtil::frameSprite(title);
        const float backRight = back->getPositionX() + back->getContentSize().width / 2;
        picture->setPosition(backRight + 27.8f + picture->getContentSize().width / 2, barY);
        addChild(picture);
    }
    return true;
}

float SceneDialogComm::addCounter(float frameX, float y, const char* icon, int buttonTag, int labelTag, int value)
{
    engine::Sprite* frame = SceneUtil::frameSprite("comm_img_23.png");
    frame->setPosition(frameX, y);
    addChild(frame);
    const engine::Size f = frame->getContentSize();
    engine::Sprite* iconSprite = SceneUtil::frameSprite(icon);
    // Centred on the frame's left edge, so half of the icon lies outside the frame.
    iconSprite->setPosition(0, f.height / 2);
    frame->addChild(iconSprite);
    engine::MenuItem* plus =
        SceneUtil::scaleButton("comm_img_24.png", [this](engine::Node* sender) { onSceneCommMenuCallback(sender); });
    plus->setTag(buttonTag);
    // Given in the menu's coordinates, not the frame's, since the button must be a child of the
    // menu.
    plus->setPosition(frameX + f.width / 2, y);
    m_menu->addChild(plus);
    engine::Label* count = SceneUtil::label(std::to_string(value), 26);
    count->setPosition(frameX, y);
    // Added to the dialog itself with its tag, because onRspObjUser searches only the dialog's
    // direct children; inside the frame it would not be found.
    addChild(count, 1, labelTag);
    // The result is the icon's left edge, further out than the frame's: a frame of 200 centred at
    // 1143.05 with an icon 50 wide gives 1018.05.
    return frameX - f.width / 2 - iconSprite->getContentSize().width / 2;
}

void SceneDialogComm::onSceneCommMenuCallback(engine::Node* sender)
{
    if (!sender) return;
    switch (sender->getTag()) {
    case TAG_BACK:
        close();
        return;
    case TAG_GOLD_PLUS:
        LobbyScreenTable::open(BTN_SHOP);
        return;
    case TAG_MONEY_PLUS:
        LobbyScreenTable::open(BTN_CHARGE);
        return;
    default:
        return;
    }
}

bool SceneDialogComm::onRspObjUser(const qv::obj_user& pushed)
{
    const QuorGameObjUser* profile = GameManager::getInstance()->getGameUser()->getGameUserdata();
    if (!profile) return true;
    // The push only decides whether the label is rewritten; the number shown comes from the
    // profile. A push with gold alone leaves the diamond label as it is.
    if (pushed.has_gold())
        if (auto* label = dynamic_cast<engine::Label*>(getChildByTag(TAG_GOLD_LABEL)))
            label->setString(std::to_string(profile->gold));
    if (pushed.has_money())
        if (auto* label = dynamic_cast<engine::Label*>(getChildByTag(TAG_MONEY_LABEL)))
            label->setString(std::to_string(profile->money));
    return true;
}

void SceneDialogComm::onBackKey()
{
    GameLobbyLink* lobby = GameLobbyLink::getCurrent();
    engine::Node* dialogs = lobby ? lobby->getDialogLayer() : nullptr;
    // Ignores the key while the overlay is open. Without a lobby or a dialog layer no overlay can
    // be found, and the dialog closes.
    if (dialogs && dialogs->getChildByTag(TAG_DIALOG_MATCH)) return;
    close(SOUND_CLICK);
}
