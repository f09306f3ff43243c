// The matchmaking overlay: its two layouts, the matched heads and the road on from matching.
#include "dialog/match/DialogMatchGame.h"

#include "engine/base/Director.h"
#include "engine/render/Label.h"
#include "engine/render/NineSliceSprite.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"

#include "Widget/WidgetTimeDown.h"
#include "app/GameFlowLinks.h"
#include "core/GameComm.h"
#include "core/GameDelegate.h"
#include "core/GameLobbyLink.h"
#include "core/GameManager.h"
#include "data/GamePresenceManager.h"
#include "data/GameUser.h"
#include "data/QuorGameObjUser.h"
#include "dialog/HeadSprite.h"
#include "dialog/LobbyIds.h"
#include "dialog/match/MatchHeadLayout.h"
#include "dialog/select/SelectRoleOpen.h"
#include "fight/SceneFight.h"
#include "msg_presentgame.pb.h"
#include "scene/SceneUtil.h"

#include <cstdio>
#include <set>

namespace {

// Used for the title, the timer, the match time and the names under the heads.
const engine::Color4B kBlue(13, 113, 160, 255);
constexpr int TEXT_MATCHING = 43;
constexpr int TEXT_MATCH_TIME_BEFORE = 322;
constexpr int TEXT_MATCH_TIME_AFTER = 323;
// Only the end of the counter's range: the normal layout sets no timer delegate, so reaching it
// triggers nothing in this class, unlike the tutorial's target of five.
constexpr int kCountUpTarget = 1000;

struct ModeFrame {
    int modeId;
    const char* frame;
};
// A mode that is not listed gets no picture, and the overlay opens all the same. A new mode with a
// picture needs just an entry here.
const ModeFrame kModeFrames[] = {
    {41, "main_img_70.png"}, {51, "main_img_68.png"},      {61, "main_img_69.png"},      {81, "main_img_61.png"},
    {91, "main_img_71.png"}, {101, "main_modleimg_0.png"}, {111, "main_modleimg_1.png"}, {121, "main_modleimg_2.png"}};

// Makes the hall the target server again. It runs when an overlay is constructed, on a refused
// match and on an accepted cancel, but not on the ways that lead on to a room or battle.
void pointAtHall()
{
    GameUser* user = GameManager::getInstance()->getGameUser();
    user->targetServerId = user->hallServerId;
}

// A 32-bit int takes at most 11 characters with its sign, so 16 bytes hold every value and the
// terminator.
std::string matchTimeText(int seconds)
{
    char figure[16];
    std::snprintf(figure, sizeof(figure), "%d", seconds);
    return std::string(SceneUtil::str(TEXT_MATCH_TIME_BEFORE)) + figure + SceneUtil::str(TEXT_MATCH_TIME_AFTER);
}

}  // namespace

const char* DialogMatchGame::modeFrameFor(int modeId)
{
    for (const ModeFrame& entry : kModeFrames)
        if (entry.modeId == modeId) return entry.frame;
    return nullptr;
}

// Takes the callbacks before any layout exists; if the layout then fails, deleting the overlay
// gives them back through the destructor. The first three are set in slots of their own, while the
// battle listener is appended and so has to be removed singly.
DialogMatchGame::DialogMatchGame()
{
    GamePresenceManager* presence = GamePresenceManager::getInstance();
    presence->setCancelMatchGameDelegate(MakeDelegate(this, &DialogMatchGame::onRspCancelMatch));
    presence->setNotiryMatchSuccDelegate(MakeDelegate(this, &DialogMatchGame::onRspMatchSucc));
    presence->setChoseRoomDelegate(MakeDelegate(this, &DialogMatchGame::onRspChoseRoom));
    auto* listener = MakeDelegate(this, &DialogMatchGame::onRspGotoBattle);
    // Kept because the removal in releaseCallbacks needs this very pointer.
    m_gotoBattleListener = listener;
    presence->appendGotoBattleDelegate(listener);
    pointAtHall();
}

// Covers the exits that bypass finish, such as a failed init or a parent that drops the overlay,
// so the manager is not left with callbacks into a dead object.
DialogMatchGame::~DialogMatchGame()
{
    releaseCallbacks();
}

// May run twice, from finish and again from the destructor; the second time the listener is
// already null and is not removed again. Once the manager is gone, only the pointer is dropped and
// getInstance is not called.
void DialogMatchGame::releaseCallbacks()
{
    if (!GamePresenceManager::hasInstance()) {
        m_gotoBattleListener = nullptr;
        return;
    }
    GamePresenceManager* presence = GamePresenceManager::getInstance();
    presence->clearMatchCallbacksOf(this);
    if (m_gotoBattleListener) presence->removeGotoBattlDelegate(m_gotoBattleListener);
    m_gotoBattleListener = nullptr;
}

DialogMatchGame* DialogMatchGame::create(int modeId)
{
    auto* overlay = new DialogMatchGame();
    if (!overlay->initItem(modeId)) {
        delete overlay;
        return nullptr;
    }
    overlay->autorelease();
    overlay->setTag(TAG_DIALOG_MATCH);
    return overlay;
}

DialogMatchGame* DialogMatchGame::createForGuide()
{
    auto* overlay = new DialogMatchGame();
    if (!overlay->initItemForGuide()) {
        delete overlay;
        return nullptr;
    }
    overlay->autorelease();
    return overlay;
}

// Shared by both layouts. The title comes first, because the timer and the head row take their
// positions from it.
void DialogMatchGame::buildCounter(engine::Node* panel, float titleDrop, int target, float rowDrop)
{
    const engine::Size ps = panel->getContentSize();
    m_title = SceneUtil::label(SceneUtil::str(TEXT_MATCHING), 24);
    m_title->setTextColor(kBlue);
    const float titleWidth = m_title->getContentSize().width;
    // Puts the title's right edge on the panel's middle, with the timer starting 5 points to its
    // right. In the 590 wide panel, a title 100 wide is centred at 245 and ends at 295, and the
    // timer begins at 300.
    m_title->setPosition(ps.width / 2 - titleWidth / 2, ps.height - titleDrop);
    panel->addChild(m_title);

    m_timeDown = WidgetTimeDown::create(0, target, 1, WidgetTimeDown::FORMAT_MINUTES, 24, kBlue);
    // The timer may be missing; the overlay still works, which is why later code tests m_timeDown
    // before using it.
    if (m_timeDown) {
        m_timeDown->setAnchorPoint(engine::Vec2(0, 0.5f));
        m_timeDown->setPosition(m_title->getPositionX() + titleWidth / 2 + 5, m_title->getPositionY());
        panel->addChild(m_timeDown);
    }

    m_headRow = engine::Node::create();
    m_headRow->setContentSize(engine::Size(ps.width, 1));
    m_headRow->setPosition(ps.width / 2 - ps.width / 2, m_title->getPositionY() - rowDrop);
    panel->addChild(m_headRow);
}

bool DialogMatchGame::initItem(int modeId)
{
    if (!initModal(VEIL_ALPHA, BackKey::PassThrough)) return false;
    const engine::Size win = engine::Director::getInstance()->getWinSize();

    engine::Sprite* background = engine::Sprite::create("other/matchbg.png");
    if (!background) return false;
    background->setPosition(win.width / 2, win.height / 2);
    addChild(background);
    m_background = background;
    const engine::Size bs = background->getContentSize();

    engine::NineSliceSprite* panel =
        engine::NineSliceSprite::createWithSpriteFrameName("comm_img_55.png", engine::Rect(35, 35, 5, 5));
    if (!panel) return false;
    panel->setContentSize(engine::Size(PANEL_WIDTH, PANEL_HEIGHT));
    // The panel's top edge lies 85 points below the top of the background.
    panel->setPosition(bs.width / 2, bs.height - 85 - PANEL_HEIGHT / 2);
    background->addChild(panel);
    m_panel = panel;

    if (const char* frame = modeFrameFor(modeId)) {
        m_modeImage = SceneUtil::frameSprite(frame);
        m_modeImage->setPosition(bs.width / 2, bs.height - 23);
        background->addChild(m_modeImage);
    }

    buildCounter(panel, 40, kCountUpTarget, 35);

    engine::Menu* menu = engine::Menu::create();
    menu->setContentSize(bs);
    menu->setPosition(0, 0);
    background->addChild(menu, 1);
    m_cancel = SceneUtil::scaleButton("comm_img_3.png", [this](engine::Node* sender) { onClickCancel(sender); });
    const engine::Size cs = m_cancel->getContentSize();
    m_cancel->setPosition(bs.width - cs.width / 2, bs.height - cs.height / 2);
    // Hidden rather than left out, so m_cancel is set in every normal overlay. The choice is made
    // once, while building.
    m_cancel->setVisible(!GameComm::isApply());
    menu->addChild(m_cancel);
    return true;
}

// Creates no cancel button and no mode picture, so m_cancel and m_modeImage stay null in this
// variant.
bool DialogMatchGame::initItemForGuide()
{
    if (!initModal(VEIL_ALPHA, BackKey::PassThrough)) return false;
    m_guide = true;
    engine::Node* background = SceneUtil::dialogFrame(this, GUIDE_WIDTH, GUIDE_HEIGHT);
    if (!background) return false;
    m_background = background;

    engine::NineSliceSprite* panel =
        engine::NineSliceSprite::createWithSpriteFrameName("comm_img_15.png", engine::Rect(35, 35, 5, 5));
    if (!panel) return false;
    panel->setContentSize(engine::Size(PANEL_WIDTH, PANEL_HEIGHT));
    panel->setPosition(GUIDE_WIDTH / 2, GUIDE_HEIGHT - 85 - PANEL_HEIGHT / 2);
    background->addChild(panel);
    m_panel = panel;

    engine::Sprite* plate = SceneUtil::frameSprite("comm_img_13.png");
    const engine::Size plateSize = plate->getContentSize();
    plate->setPosition(GUIDE_WIDTH / 2, GUIDE_HEIGHT - 8 - plateSize.height / 2);
    background->addChild(plate);
    if (engine::Sprite* title = engine::Sprite::create("other/guide_match_title.png")) {
        title->setPosition(plateSize.width / 2, 7);
        plate->addChild(title);
    }

    buildCounter(panel, 50, GUIDE_SECONDS, 45);
    // The delegate is what ends the tutorial overlay: when the count reaches its target,
    // onGuideTimeDown opens the tutorial choice.
    if (m_timeDown) m_timeDown->setDelegate(MakeDelegate(this, &DialogMatchGame::onGuideTimeDown));

    const QuorGameObjUser* me = GameManager::getInstance()->getGameUser()->getGameUserdata();
    // Without user data, a head with id 0, icon 0 and an empty name is shown. makeHead has already
    // added it to the row.
    engine::Node* head = makeHead(me ? me->userid : 0, me ? me->icon : 0, me ? me->nickname : std::string());
    const engine::Size hs = head->getContentSize();
    // Undoes the reduced scale from makeHead, since layoutHeads is not run here. The position
    // below can therefore use the unscaled height: a head 100 high is centred at 0.5 - 50 = -49.5,
    // hanging down from the row.
    head->setScale(1.0f);
    head->setPosition(m_headRow->getContentSize().width / 2, m_headRow->getContentSize().height / 2 - hs.height / 2);
    return true;
}

// The user id becomes the child's tag, by which onRspMatch recognises a player already shown.
// Avatar and name are children of the frame, so they scale and vanish with it.
engine::Node* DialogMatchGame::makeHead(int userId, int iconId, const std::string& nick)
{
    engine::Sprite* frame = SceneUtil::frameSprite("comm_img_10.png");
    const engine::Size fs = frame->getContentSize();
    engine::Sprite* avatar = HeadSprite::create(iconId);
    avatar->setPosition(fs.width / 2, fs.height / 2);
    frame->addChild(avatar);
    engine::Label* name = SceneUtil::label(nick, 26);
    name->setAnchorPoint(engine::Vec2(0.5f, 1));
    name->setPosition(fs.width / 2, -15);
    name->setTextColor(kBlue);
    frame->addChild(name);
    frame->setScale(NEW_HEAD_SCALE);
    m_headRow->addChild(frame, 0, userId);
    return frame;
}

// Compares the reply with the heads on display and changes only the difference. With 1 and 2 shown
// and a reply naming 2 and 3, head 3 is added, head 1 is removed and head 2 stays.
void DialogMatchGame::onRspMatch(const qv::rsp_match_game& reply)
{
    if (!reply.result()) {
        pointAtHall();
        finish();
        return;
    }
    if (reply.has_matchtime()) {
        const int seconds = reply.matchtime();
        // The label is made by the first reply that carries a time. Its tag remembers the seconds
        // shown, so the text is set again only when the figure differs.
        if (!m_matchTimeLabel) {
            m_matchTimeLabel = SceneUtil::label(matchTimeText(seconds), 18);
            m_matchTimeLabel->setTextColor(kBlue);
            const float timerY = m_timeDown ? m_timeDown->getPositionY() : m_title->getPositionY();
            const float timerH = m_timeDown ? m_timeDown->getContentSize().height : 0;
            m_matchTimeLabel->setPosition(PANEL_WIDTH / 2 - 20,
                                          timerY - timerH / 2 - 2 - m_matchTimeLabel->getContentSize().height / 2);
            m_matchTimeLabel->setTag(seconds);
            m_panel->addChild(m_matchTimeLabel);
        } else if (m_matchTimeLabel->getTag() != seconds) {
            m_matchTimeLabel->setString(matchTimeText(seconds));
            m_matchTimeLabel->setTag(seconds);
        }
    }

    std::set<int> current;
    bool changed = false;
    for (const qv::obj_match_member& member : reply.members()) {
        current.insert(member.userid());
        // A head already there is kept as it is, with its first icon and name. An id listed twice
        // also ends up as one head, because the second pass finds the first by its tag.
        if (m_headRow->getChildByTag(member.userid())) continue;
        makeHead(member.userid(), member.has_icon() ? member.icon() : 0, member.nick());
        changed = true;
    }
    // A copy, because removing a head changes the row's own child list during the loop.
    const std::vector<engine::Node*> frames = m_headRow->getChildren();
    for (engine::Node* frame : frames) {
        if (current.count(frame->getTag())) continue;
        frame->removeFromParentAndCleanup(true);
        changed = true;
    }
    if (changed) layoutHeads();
}

// Positions depend on the number of heads, so one arrival or departure means placing them all
// again.
void DialogMatchGame::layoutHeads()
{
    ++m_layoutCount;
    const std::vector<engine::Node*>& frames = m_headRow->getChildren();
    const int count = static_cast<int>(frames.size());
    const float rowWidth = m_headRow->getContentSize().width;
    for (int i = 0; i < count; ++i) {
        engine::Node* frame = frames[static_cast<size_t>(i)];
        // The scale must be settled before the height is read, because the bounding box includes
        // it.
        if (MatchHeadLayout::resetsScale(count)) frame->setScale(1.0f);
        const float h = frame->getBoundingBox().size.height;
        frame->setPosition(MatchHeadLayout::place(i, count, rowWidth, h));
    }
}

// Only asks: the overlay stays open until onRspCancelMatch gets a result of 0.
void DialogMatchGame::onClickCancel(engine::Node*)
{
    GameFlowLinks::playEffect(SOUND_CANCEL);
    GamePresenceManager::getInstance()->onReqCancelMatch();
}

bool DialogMatchGame::onRspCancelMatch(const qv::rsp_cancel_match& reply)
{
    // Zero means success here, whereas onRspMatch takes a zero result as a refusal. After a
    // refused cancel, the overlay stays open with its callbacks in place.
    if (reply.result() != 0) return true;
    pointAtHall();
    finish();
    return true;
}

// Confirms presence and keeps the overlay open; the room or battle callback that follows closes
// it.
bool DialogMatchGame::onRspMatchSucc(const qv::rsp_notiry_match_success&)
{
    GamePresenceManager::getInstance()->onReqPresenceGame(qv::req_presence_game::ACT_GAME_IN);
    return true;
}

// The sprite choice is opened before the team room and this overlay go. A missing lobby, layer or
// team room is skipped, so finish is reached in each case.
bool DialogMatchGame::onRspChoseRoom(const qv::rsp_chose_room&)
{
    // The team or single form, by the room's mode.
    SelectRoleOpen::openForCurrentRoom();
    if (GameLobbyLink* lobby = GameLobbyLink::getCurrent())
        if (engine::Node* layer = lobby->getDialogLayer())
            if (engine::Node* room = layer->getChildByTag(TAG_DIALOG_TEAM)) room->removeFromParent();
    finish();
    return true;
}

bool DialogMatchGame::onRspGotoBattle(const qv::rsp_goto_battle&)
{
    SceneFight::enterBattle(false);
    finish();
    return true;
}

bool DialogMatchGame::onGuideTimeDown(void*)
{
    SelectRoleOpen::openTutorial();
    finish();
    return true;
}

// The shared way out for a refusal, an accepted cancel, a room, a battle start and the tutorial
// timer. Callers do nothing with the overlay afterwards but return.
void DialogMatchGame::finish()
{
    // The parent lets go at the end of the frame: the callback that got here still runs on a live
    // overlay, and nothing the manager dispatches later in this frame reaches it.
    releaseCallbacks();
    close();
}
