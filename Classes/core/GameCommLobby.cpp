// GameComm's lobby helpers: the dialog layer, red notice dots, the currency bar, the dialog background
// effect, the selection-screen scales, the platform submission and the clean-up of the data managers.
#include "core/GameComm.h"

#include "Widget/DialogTip.h"
#include "Widget/WidgetScaleMenuItem.h"
#include "core/ChargeHelperAndroid.h"
#include "core/CommStr.h"
#include "core/GameLobbyLink.h"
#include "core/GameManager.h"
#include "core/GameSetConf.h"
#include "data/GameArticleManager.h"
#include "data/GameFightManager.h"
#include "data/GameGradingManager.h"
#include "data/GameHallManager.h"
#include "data/GameHeadManager.h"
#include "data/GameNpcManager.h"
#include "data/GameRoleManager.h"
#include "data/GameShopManager.h"
#include "data/GameSkillManager.h"
#include "data/GameUpstarManager.h"
#include "data/GameUser.h"
#include "data/PlayerChargeManager.h"
#include "data/PlayerChatManager.h"
#include "data/PlayerCheckInManager.h"
#include "data/PlayerCommManager.h"
#include "data/PlayerFriendManager.h"
#include "data/PlayerGuideManager.h"
#include "data/PlayerInviteManager.h"
#include "data/PlayerLocalDataManager.h"
#include "data/PlayerLoginPrizeManager.h"
#include "data/PlayerMailManager.h"
#include "data/PlayerRankManager.h"
#include "data/PlayerSeasonManager.h"
#include "data/PlayerSevenDayManager.h"
#include "data/PlayerTaskManager.h"
#include "data/QuorGameObjModel.h"
#include "data/QuorGameObjMyArticle.h"
#include "data/QuorGameObjUser.h"
#include "engine/Log.h"
#include "engine/actions/ActionFade.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "particle/ParticleEffect.h"

#include <cstdio>

namespace {

// Builds and updates small pieces of interface on nodes that the caller supplies, and answers
// questions about modes, dialogs and sprite scales. The currency bar is assembled from right to
// left by one file-local helper, with each further counter placed from the frame before it.
// Balances and the player's level come from the profile held by GameManager, and a missing profile
// counts as zero. Tags are the link between calls: labels, buttons, red dots and the waiting
// dialog are found again by tag and not through stored pointers.
constexpr const char* kCounterFont = "fonts/FZY3JW.TTF";
constexpr float kCounterFontSize = 26.0f;
// Used both when a counter's frame is built and when its width is measured beforehand. The two
// must agree, or the spacing of the bar no longer fits the frames.
constexpr float kFrameScale = 0.9f;
// The distance between two counters' frames, beyond their half widths.
constexpr float kCounterGap = 140.0f;

std::string formatInt(int value)
{
    // The longest 32-bit value, -2147483648, takes 11 characters and a terminator, so 16 bytes
    // never truncate it.
    char text[16];
    std::snprintf(text, sizeof(text), "%d", value);
    return text;
}

engine::Sprite* frameSprite(const char* name)
{
    return engine::Sprite::createWithSpriteFrameName(name);
}

// One counter of the currency bar: its frame on `layer` with the icon inside, its plus button in
// `menu` and its value label over the frame. Returns the frame.
struct Counter {
    const char* icon;
    float iconScale;
    engine::Vec2 iconOffset;  // from (0, h / 2) of the frame
    float pressScale;
    // Resting scale of the plus button, separate from pressScale, which goes to the item's create
    // call.
    float buttonScale;
    int value;
    int labelTag;
    int buttonTag;
    // A hidden button is still created and tagged, so it can be looked up and shown later.
    bool buttonVisible;
};

// Frame and label go on `layer`, the icon goes inside the frame, and the button goes in `menu`
// because menu items take their touches from there. A button or label that cannot be created is
// left out, and the frame is still returned for placing the next counter.
engine::Sprite* addCounter(const Counter& c, float frameX, float y, engine::Node* layer, engine::Menu* menu,
                           const std::function<void(engine::Ref*)>& callback)
{
    engine::Sprite* frame = frameSprite("comm_img_23.png");
    frame->setScale(kFrameScale);
    frame->setPosition(frameX, y);
    layer->addChild(frame);
    // The two sizes are in different spaces. The width includes the frame's scale because it
    // positions things beside the frame, while the height is unscaled because the icon is placed
    // in the frame's own coordinates. A 200 by 50 frame gives w = 180 and h = 50.
    const float w = frame->getBoundingBox().size.width;
    const float h = frame->getContentSize().height;

    engine::Sprite* icon = frameSprite(c.icon);
    // As a child of the frame the icon is scaled by it too: 0.95 here shows as 0.95 * 0.9 = 0.855.
    icon->setScale(c.iconScale);
    icon->setPosition(c.iconOffset.x, h / 2 + c.iconOffset.y);
    frame->addChild(icon);

    engine::SpriteFrame* plusFrame = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("comm_img_24.png");
    if (!plusFrame) engine::log("GameComm: no sprite frame named comm_img_24.png");
    if (WidgetScaleMenuItem* plus = WidgetScaleMenuItem::create(plusFrame, callback, c.pressScale, nullptr)) {
        if (c.buttonScale != 1.0f) plus->setScale(c.buttonScale);
        // Sits 12 units inside the frame's right edge. The coordinates are the layer's but are
        // applied within the menu, so the two need the same origin for the button to line up.
        plus->setPosition(frameX + w / 2 - 12, y - 2);
        plus->setVisible(c.buttonVisible);
        menu->addChild(plus, 0, c.buttonTag);
    }

    engine::Label* label = engine::Label::createWithTTF(formatInt(c.value), kCounterFont, kCounterFontSize);
    if (label) {
        // The label is a sibling of the frame, not its child, so the text keeps its full font size
        // and can be found on the layer by labelTag.
        label->setPosition(frame->getPosition());
        layer->addChild(label, 0, c.labelTag);
    }
    return frame;
}

}  // namespace

GameLobbyLink* GameComm::getMainLayer()
{
    return GameLobbyLink::getCurrent();
}

// Attaches a dialog to the current lobby's dialog layer. Without a lobby or a dialog layer the
// node stays unattached and nothing is reported.
void GameComm::addDialogSceneToMainLayer(engine::Node* dialog)
{
    if (!dialog) return;
    GameLobbyLink* lobby = GameLobbyLink::getCurrent();
    if (!lobby) return;
    engine::Node* dialogLayer = lobby->getDialogLayer();
    if (!dialogLayer) return;
    // The z-order is taken from the number of children present: the first dialog gets 1, and one
    // added to a layer that holds two gets 3.
    dialogLayer->addChild(dialog, static_cast<int>(dialogLayer->getChildrenCount()) + 1);
}

// The tag keeps a node to one dot, so this can be called on every refresh. A repeated call leaves
// the existing dot where it is, even if `position` differs.
void GameComm::addNoticeRed(engine::Node* node, const engine::Vec2& position)
{
    if (!node || node->getChildByTag(TAG_NOTICE_RED)) return;
    engine::Sprite* dot = frameSprite("notice_red.png");
    dot->setPosition(position);
    node->addChild(dot, 0, TAG_NOTICE_RED);
}

void GameComm::removeNoticeRed(engine::Node* node)
{
    if (!node) return;
    if (engine::Node* dot = node->getChildByTag(TAG_NOTICE_RED)) dot->removeFromParentAndCleanup(true);
}

// Searches exactly two levels: the running scene's main layer, then that layer's direct children.
// A waiting dialog nested deeper is not found, and with no running scene the answer is false.
bool GameComm::isExistWaitDialog()
{
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene) return false;
    engine::Node* mainLayer = scene->getChildByTag(TAG_SCENE_MAIN_LAYER);
    return mainLayer && mainLayer->getChildByTag(TAG_DIALOG_WAITING);
}

// `x` is the right edge of the bar and `y` the centre line of its frames. With x = 1000 and a
// scaled frame width of 200, the diamond frame is centred at 900, gold at 900 - 100 - 140 = 660
// and the star stones at 420. Passing -1 for either stone tag leaves the third counter out.
void GameComm::createGoldAndDiamond(float x, float y, int goldLabelTag, int moneyLabelTag, engine::Node* layer,
                                    int goldButtonTag, int moneyButtonTag, engine::Menu* menu,
                                    const std::function<void(engine::Ref*)>& callback, int stoneLabelTag,
                                    int stoneButtonTag)
{
    if (!layer || !menu) {
        engine::log("GameComm: currency bar without %s", layer ? "a menu" : "a layer");
        return;
    }
    const QuorGameObjUser* profile = GameManager::getInstance()->getGameUser()->getGameUserdata();
    const int money = profile ? profile->money : 0;
    const int gold = profile ? profile->gold : 0;

    // The frame's scaled width, needed before the first frame is placed.
    engine::Sprite* probe = frameSprite("comm_img_23.png");
    probe->setScale(kFrameScale);
    const float w = probe->getBoundingBox().size.width;

    // A moneyButtonTag of -1 hides the plus button, though the counter itself is still shown.
    const Counter moneyCounter{"comm_img_22.png",   0.95f, {12, -2},      0.95f,
                               kFrameScale,         money, moneyLabelTag, moneyButtonTag,
                               moneyButtonTag != -1};
    engine::Sprite* moneyFrame = addCounter(moneyCounter, x - w / 2, y, layer, menu, callback);
    // The whole diamond frame answers a touch too.
    if (engine::MenuItem* area = engine::MenuItem::create(callback)) {
        area->setContentSize(moneyFrame->getBoundingBox().size);
        area->setPosition(moneyFrame->getPosition());
        // Shares its tag and callback with the plus button, so a handler that reads the sender's
        // tag treats both alike. It is added even when the plus button is hidden.
        menu->addChild(area, 0, moneyButtonTag);
    }

    // The gold and stone buttons start hidden, whatever tags are passed.
    const Counter goldCounter{"comm_img_21.png", 0.95f, {10, -2}, 0.9f, 1.0f, gold, goldLabelTag, goldButtonTag, false};
    engine::Sprite* goldFrame = addCounter(goldCounter, moneyFrame->getPositionX() - w / 2 - kCounterGap,
                                           moneyFrame->getPositionY(), layer, menu, callback);

    if (stoneLabelTag == -1 || stoneButtonTag == -1) return;
    const QuorGameObjMyArticle* stones = GameArticleManager::getInstance()->getMyArticleById(ARTICLE_STAR_STONE);
    // Without a record for the article the counter shows 0.
    const Counter stoneCounter{"comm_img_50.png", 1.15f,          {10, 0}, 0.9f, 1.0f, stones ? stones->itemcount : 0,
                               stoneLabelTag,     stoneButtonTag, false};
    addCounter(stoneCounter, goldFrame->getPositionX() - w / 2 - kCounterGap, goldFrame->getPositionY(), layer, menu,
               callback);
}

// Decorates the background with particles, a pulsing moonlight and a moon. The pieces are added
// without a z-order, so later ones draw over earlier ones and the order of the calls matters. Some
// positions follow the background's size and others are fixed coordinates, so artwork of another
// size needs the fixed ones adjusted.
void GameComm::createUIEffect(engine::Sprite* background)
{
    if (!background) return;
    const float W = background->getContentSize().width;
    const float H = background->getContentSize().height;
    auto addEffect = [background](const char* file, const engine::Vec2& position, float scale) {
        ParticleEffect* effect = ParticleEffect::create(file);
        if (!effect) return;  // the reader has logged the missing or damaged file
        effect->setPosition(position);
        if (scale != 1.0f) effect->setScale(scale);
        background->addChild(effect);
        effect->start();
    };

    // Measured down from the top edge: a background 750 high puts this effect at y = 295.
    addEffect("particles/ui_lizi_03.p", engine::Vec2(W / 2, H - 455), 1.0f);

    engine::Sprite* moonlight = frameSprite("moonlight.png");
    // Half its own height below the top puts the sprite's upper edge flush with the background's.
    moonlight->setPosition(435, H - moonlight->getContentSize().height / 2);
    background->addChild(moonlight);
    // One cycle lasts five seconds: two fading out, one invisible, two fading in. It ends fully
    // visible, so the repeat starts without a jump.
    moonlight->runAction(engine::RepeatForever::create(engine::Sequence::create(
        {engine::FadeOut::create(2.0f), engine::DelayTime::create(1.0f), engine::FadeIn::create(2.0f)})));

    engine::Sprite* moon = frameSprite("moon.png");
    moon->setPosition(435, 610);
    background->addChild(moon);

    addEffect("particles/ui_lizi_02.p", engine::Vec2(W / 2, 0), 1.0f);
    const engine::Vec2 corners[] = {{107, 284}, {1256, 284}, {1256, 500}, {107, 500}};
    for (const engine::Vec2& corner : corners) addEffect("particles/ui_lizi_04.p", corner, 1.5f);
    addEffect("particles/ui_lizi_05.p", engine::Vec2(W - 203, 286), 1.0f);
}

// The names are consecutive entries in the text table starting at 163, so type 2 reads entry 165.
// The type is not range-checked here.
std::string GameComm::getSpanTypeName(int type)
{
    return CommStr::getCommStr()->getStr(type + 163, 0);
}

// Returns the scale for a sprite on the selection screen. Ids without a case, such as 1006, get
// 1.0, so a sprite that needs shrinking must be listed here.
float GameComm::getDisplaySkillInSelect(int spriteId)
{
    switch (spriteId) {
    case 1004:
    case 1011:
    case 1012:
    case 1013:
    case 1018:
    case 1019:
        return 0.7f;
    case 1005:
    case 1007:
    case 1014:
    case 1017:
        return 0.8f;
    case 1010:
        return 0.5f;
    default:
        return 1.0f;
    }
}

// Checks that the mode exists and is open before comparing levels, and shows a tip with the reason
// when it refuses. The caller just has to stop on false and needs no message of its own.
bool GameComm::canEnterMode(int modeId)
{
    const CommStr* texts = CommStr::getCommStr();
    const QuorGameObjModel* mode = GameHallManager::getInstance()->getModelById(modeId);
    if (!mode || mode->status != 1) {
        DialogTip::getInstance()->addTip(texts->getStr(225, 0), nullptr);
        return false;
    }
    const QuorGameObjUser* profile = GameManager::getInstance()->getGameUser()->getGameUserdata();
    const int level = profile ? profile->level : 0;
    // Reaching the required level is enough: with gradeid 10, level 9 is refused and level 10
    // enters. A missing profile counts as level 0.
    if (level < mode->gradeid) {
        DialogTip::getInstance()->addTip(
            std::string(texts->getStr(407, 0)) + formatInt(mode->gradeid) + texts->getStr(408, 0), nullptr);
        return false;
    }
    return true;
}

// Submits the player's data to the platform when it asks for them. The first call decides that and
// also fills in the class and method names that the second call needs, so their order is fixed.
void GameComm::savePlayerInfoTo3rd()
{
    char cls[128] = {};
    char method[64] = {};
    if (!ChargeHelperAndroid::need3rdSubmitExtendData(cls, sizeof(cls), method, sizeof(method))) return;
    GameUser* user = GameManager::getInstance()->getGameUser();
    const QuorGameObjUser* profile = user->getGameUserdata();
    const std::string nickname = profile ? profile->nickname : std::string();
    // Kept in a local variable, like the nickname, because the call below receives a bare pointer
    // into the string.
    const std::string server = formatInt(user->selectedServerId);
    ChargeHelperAndroid::on3rdSubmitExtendData(cls, method, user->getUserId(), nickname.c_str(), 1,
                                               user->selectedServerId, server.c_str(), user->createTime,
                                               user->getUserId(), 0, "null");
}

// The list is kept by hand, so a new manager whose data must not survive this reset needs its own
// line. Fetch managers and their records again afterwards instead of keeping earlier pointers.
// GameManager and GameHallManager, used above, are not part of this clean-up.
void GameComm::clearAllData()
{
    GameArticleManager::removeSelf();
    GameNpcManager::removeSelf();
    GameRoleManager::removeSelf();
    GameSkillManager::removeSelf();
    GameUpstarManager::removeSelf();
    GameGradingManager::removeSelf();
    GameHeadManager::removeSelf();
    GameFightManager::removeSelf();
    GameShopManager::removeSelf();
    PlayerFriendManager::removeSelf();
    PlayerInviteManager::removeSelf();
    PlayerChatManager::removeSelf();
    PlayerMailManager::removeSelf();
    PlayerRankManager::removeSelf();
    PlayerLoginPrizeManager::removeSelf();
    PlayerChargeManager::removeSelf();
    PlayerCheckInManager::removeSelf();
    PlayerGuideManager::removeSelf();
    PlayerSeasonManager::removeSelf();
    PlayerLocalDataManager::removeSelf();
    GameSetConf::removeSelf();
    PlayerCommManager::removeSelf();
    PlayerSevenDayManager::removeSelf();
    PlayerTaskManager::removeSelf();
}
