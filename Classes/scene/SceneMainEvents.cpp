// The lobby's listeners, start-up pop-ups, first-game guide and back key.
#include "scene/SceneMain.h"

#include "engine/Log.h"
#include "engine/base/Director.h"
#include "engine/input/Event.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"

#include "Widget/DialogCommon.h"
#include "Widget/DialogCommonResult.h"
#include "Widget/DialogGuideLayer.h"
#include "Widget/DialogWaiting.h"
#include "Widget/PublicMsgNode.h"
#include "Widget/WidgetNum.h"
#include "app/GameFlowLinks.h"
#include "core/ChargeHelperAndroid.h"
#include "core/GameComm.h"
#include "core/GameDelegate.h"
#include "core/GameManager.h"
#include "core/GameParticlesManager.h"
#include "data/GameArticleManager.h"
#include "data/GameHallManager.h"
#include "data/GamePresenceManager.h"
#include "data/GameUpstarManager.h"
#include "data/GameUser.h"
#include "data/PlayerCommManager.h"
#include "data/PlayerGuideManager.h"
#include "data/PlayerInviteManager.h"
#include "data/PlayerSeasonManager.h"
#include "data/PlayerSevenDayManager.h"
#include "data/QuorGameObjItem.h"
#include "data/QuorGameObjMyArticle.h"
#include "data/QuorGameObjSevenItem.h"
#include "data/QuorGameObjUpstar.h"
#include "data/QuorGameObjUser.h"
#include "dialog/AboveDialogs.h"
#include "dialog/LobbyIds.h"
#include "dialog/LobbyScreenTable.h"
#include "dialog/match/DialogMatchGame.h"
#include "dialog/profile/DialogChoseName.h"
#include "dialog/rejoin/DialogReconnect.h"
#include "dialog/rejoin/DialogRestart.h"
#include "dialog/reward/DialogSeasonAwards.h"
#include "dialog/reward/DialogShowAwards.h"
#include "dialog/team/DialogInvite.h"
#include "dialog/team/SceneDialogTeam.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "msg_gainitem.pb.h"
#include "msg_invite.pb.h"
#include "msg_leveltask.pb.h"
#include "msg_serverrestart.pb.h"
#include "msg_seven.pb.h"
#include "scene/HeadItem.h"
#include "scene/LobbyRedDots.h"
#include "scene/SceneUtil.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Shared by the stone label and the type 2 guide, so the balance shown and the balance checked
// against the upgrade cost are those of the same article.
constexpr int kStarStone = 840001;
const engine::Color4B kOkColour(198, 96, 0, 255);
const engine::Color4B kCancelColour(21, 117, 0, 255);

// Does nothing when the layer is null or holds no child with this tag, so callers can clear
// overlays without checking whether they are open.
void removeFromDialogLayer(engine::Node* dialogLayer, int tag)
{
    if (engine::Node* node = dialogLayer ? dialogLayer->getChildByTag(tag) : nullptr) node->removeFromParent();
}

}  // namespace

// Two kinds of registration meet here. The append calls add the lobby to a manager's list, while
// the set calls fill a single slot that removeListeners later empties with nullptr. The room and
// article delegates are kept in members because their managers take them back by pointer.
void SceneMain::registerListeners()
{
    auto* roomListener = MakeDelegate(this, &SceneMain::onRspTeamRoom);
    m_roomListener = roomListener;
    PlayerInviteManager::getInstance()->appendDelegate(roomListener);
    PlayerInviteManager::getInstance()->setBeInviteDelegate(MakeDelegate(this, &SceneMain::onRspBeinviteGame));
    m_articlesListener = MakeDelegate(this, &SceneMain::onRspMyArticles);
    GameArticleManager::getInstance()->appendDelegate(m_articlesListener);
    PlayerCommManager* comm = PlayerCommManager::getInstance();
    // Taken back by receiver: a new hall entry (initDefault) may have deleted them meanwhile.
    comm->appendGainItemDelegate(MakeDelegate(this, &SceneMain::onRspGainItem));
    comm->appendServerRestartDelegate(MakeDelegate(this, &SceneMain::onRspServerRestart));
    // No pointer is kept for the comm delegates, so this flag is what tells removeListeners that
    // there is something to take back.
    m_commListening = true;
    comm->setLevelAwardDelegate(MakeDelegate(this, &SceneMain::onRspLevelAward));
    comm->setTakeLevelAwardDelegate(MakeDelegate(this, &SceneMain::onRspTakeLevelAward));
}

// Undoes registerListeners group by group, each behind its own marker. The markers are reset at
// the end, so a second call, or a call without a registration before it, finds nothing to do.
void SceneMain::removeListeners()
{
    if (m_roomListener) {
        PlayerInviteManager::getInstance()->removeDelegate(m_roomListener);
        PlayerInviteManager::getInstance()->setBeInviteDelegate(nullptr);
    }
    if (m_articlesListener) GameArticleManager::getInstance()->removeDelegate(m_articlesListener);
    if (m_commListening) {
        // Asked before getInstance, so the delegates are taken back only while the manager exists.
        if (PlayerCommManager::hasInstance()) {
            PlayerCommManager* comm = PlayerCommManager::getInstance();
            comm->removeDelegatesOf(this);
            comm->setLevelAwardDelegate(nullptr);
            comm->setTakeLevelAwardDelegate(nullptr);
        }
        PlayerGuideManager::getInstance()->setFirstGameDelegate(nullptr);
    }
    m_roomListener = m_articlesListener = nullptr;
    m_commListening = false;
}

// One message covers both leaving a room and entering or updating one. Whatever the action, the
// wait box, invitation, world chat and mode picker go first, so the room dialog does not end up
// beside the overlays that led to it.
bool SceneMain::onRspTeamRoom(const qv::rsp_teamroom& room)
{
    DialogWaiting::hide();
    removeFromDialogLayer(m_dialogLayer, TAG_INVITATION);
    removeFromDialogLayer(m_dialogLayer, TAG_WORLD_CHAT);
    removeFromDialogLayer(m_dialogLayer, TAG_MODE_PICKER);
    // Action 1 ends the room for this player. Only a player who is not captain gets the toast.
    if (room.action() == 1) {
        removeFromDialogLayer(m_dialogLayer, TAG_TEAM_ROOM);
        if (!PlayerInviteManager::getInstance()->isCaptain()) SceneUtil::toast(SceneUtil::str(TEXT_LEFT_TEAM));
        return true;
    }
    // An open room dialog is reused, so repeated messages refresh it instead of stacking new ones.
    // The cast also gives null when the tag belongs to another type, and then a new dialog is
    // made.
    auto* team = m_dialogLayer ? dynamic_cast<SceneDialogTeam*>(m_dialogLayer->getChildByTag(TAG_TEAM_ROOM)) : nullptr;
    if (!team) {
        team = SceneDialogTeam::create(room.modelid());
        if (!team) return true;
        GameComm::addDialogSceneToMainLayer(team);
    }
    // Runs for a new and a reused dialog alike: create receives only the model id, and the rest of
    // the room arrives here.
    team->refrshData(room);
    return true;
}

bool SceneMain::onRspBeinviteGame(const qv::rsp_beinvite_game& invitation)
{
    // A further invitation while the box is open updates it in place.
    if (auto* open =
            m_dialogLayer ? dynamic_cast<DialogInvite*>(m_dialogLayer->getChildByTag(TAG_INVITATION)) : nullptr) {
        open->setInviter(invitation.fromid(), invitation.roomid());
        // An invitation without a tip changes the inviter and room but leaves the earlier tip on
        // the box.
        if (invitation.has_tip()) open->setTip(invitation.tip());
        return true;
    }
    DialogInvite* box = DialogInvite::create(invitation.fromid(), invitation.roomid(), invitation.tip());
    if (!box) return true;
    // The lookup above and the clean-up in onRspTeamRoom both find the box by this tag; without it
    // a second invitation would open a second box.
    box->setTag(TAG_INVITATION);
    GameComm::addDialogSceneToMainLayer(box);
    return true;
}

// The argument is ignored. The count is read afresh from the article manager, and an article the
// player does not have shows as 0.
bool SceneMain::onRspMyArticles(void*)
{
    const QuorGameObjMyArticle* stones = GameArticleManager::getInstance()->getMyArticleById(kStarStone);
    if (auto* label = dynamic_cast<engine::Label*>(getChildByTag(TAG_STONE_LABEL)))
        label->setString(std::to_string(stones ? stones->itemcount : 0));
    return true;
}

bool SceneMain::onRspGainItem(const qv::rsp_gain_item& gain)
{
    std::vector<QuorGameObjItem*> items;
    for (const qv::obj_itemcnt& entry : gain.items())
        items.push_back(new QuorGameObjItem(entry.itemid(), entry.itemcount()));
    if (DialogShowAwards* awards = DialogShowAwards::create(items)) GameComm::addDialogSceneToMainLayer(awards);
    // The items belong to this method and are freed whether or not a dialog was made, so
    // DialogShowAwards must not keep these pointers after create and the add call return.
    for (QuorGameObjItem* item : items) delete item;
    return true;
}

// Searches the two places where addOverRunningScene can put a box: the lobby's dialog layer, then
// the root layer of another running scene. The second search is skipped when the lobby itself is
// the running root.
engine::Node* SceneMain::findReconnectOverlay() const
{
    if (engine::Node* overlay = m_dialogLayer ? m_dialogLayer->getChildByTag(TAG_DIALOG_RECONNECT) : nullptr)
        return overlay;
    engine::Node* root = AboveDialogs::runningRootLayer();
    return root && root != this ? root->getChildByTag(TAG_DIALOG_RECONNECT) : nullptr;
}

// Returns whether the box found a place. With no running root layer at all it still falls back to
// the lobby's dialog layer, and it gives false when that is missing too.
bool SceneMain::addOverRunningScene(engine::Node* box)
{
    // Under a pushed battle the lobby's dialog layer is not on screen: the box goes onto the battle.
    engine::Node* root = AboveDialogs::runningRootLayer();
    if (root && root != this) return AboveDialogs::addToRunningScene(box);
    if (!m_dialogLayer) return false;
    GameComm::addDialogSceneToMainLayer(box);
    return true;
}

// Returns true only when an overlay was really put up. A repeated close while one is showing
// changes nothing, and once a server restart is announced the box from onRspServerRestart takes
// its place.
bool SceneMain::onRspSocketClose(void*)
{
    if (!m_dialogLayer || findReconnectOverlay()) return false;
    if (PlayerCommManager::getInstance()->isServerRestarting()) return false;
    DialogRestart* overlay = DialogRestart::create(MakeDelegate(this, &SceneMain::onRestartDialogCallback));
    if (!overlay) return false;
    // findReconnectOverlay looks for this tag, both to block a second overlay and to let
    // onRspServerRestart remove this one.
    overlay->setTag(TAG_DIALOG_RECONNECT);
    return addOverRunningScene(overlay);
}

void SceneMain::onEnter()
{
    Layer::onEnter();
    GameUser* user = GameManager::getInstance()->getGameUser();
    // Points the target back at the hall server, and the lines below clear mode, room and team, so
    // nothing of an earlier match is still set while the player is in the lobby.
    user->targetServerId = user->hallServerId;
    GamePresenceManager* presence = GamePresenceManager::getInstance();
    presence->modelId = presence->roomId = presence->teamId = 0;
    if (m_headItem) m_headItem->setGrade();
    GameFlowLinks::resumeMusic();
    // Frames go before textures: a sprite frame holds on to its texture, so the texture counts as
    // unused only after its frames are gone.
    engine::SpriteFrameCache::getInstance()->removeUnusedSpriteFrames();
    engine::TextureCache::getInstance()->removeUnusedTextures();
    // Set on every entry and not in registerListeners, so the single slot points at the lobby
    // again each time it comes on.
    PlayerCommManager::getInstance()->setSocketCloseDelegate(MakeDelegate(this, &SceneMain::onRspSocketClose));
    GameParticlesManager::getInstance()->removeAllParticle();
}

void SceneMain::onExit()
{
    GameFlowLinks::pauseMusic();
    Layer::onExit();
}

// Does three jobs in order: sets or clears the red dots, tries the guides, then the season awards.
// Conditions are polled here, so a prompt that cannot start now is simply tried again on a later
// call.
void SceneMain::update(float)
{
    int count = 0;
    const LobbyRedDots::Dot* dots = LobbyRedDots::dots(&count);
    for (int i = 0; i < count; ++i) {
        const LobbyRedDots::Dot& dot = dots[i];
        engine::Node* button = dot.buttonTag == TAG_HEAD_ITEM ? m_headItem : m_lobbyMenu->getChildByTag(dot.buttonTag);
        if (!button) continue;
        if (dot.due()) {
            // The content size is the button's top right corner in its own coordinates, and the
            // dot is offset from there. For a 100 x 80 button and an offset of (-10, -5) it lands
            // at (90, 75).
            engine::Size s = button->getContentSize();
            GameComm::addNoticeRed(button, engine::Vec2(s.width + dot.fromTopRight.x, s.height + dot.fromTopRight.y));
        } else {
            GameComm::removeNoticeRed(button);
        }
    }
    // Guide 2 is tried only when guide 1 did not start, so one call opens at most one of them.
    if (!checkGuide(1)) checkGuide(2);
    // Like the tutorial prompts, the season sequence waits until no lobby dialog is open.
    PlayerSeasonManager* season = PlayerSeasonManager::getInstance();
    // Read after the guides, so a mask added just above already counts as an open dialog and holds
    // the season awards back.
    const bool dialogOpen = m_dialogLayer && m_dialogLayer->getChildrenCount() > 0;
    if (season->hasNewAward && !dialogOpen) {
        // Cleared before the dialog is made, so the awards are tried once per flag and not again
        // on each update.
        season->hasNewAward = false;
        if (DialogSeasonAwards* awards = DialogSeasonAwards::create()) GameComm::addDialogSceneToMainLayer(awards);
    }
}

// Returns true only when it started the prompt. Status 1 on the record means the guide is done,
// and a missing record is treated the same way. Types other than 1 and 2 never start.
bool SceneMain::checkGuide(int type)
{
    PlayerGuideManager* guides = PlayerGuideManager::getInstance();
    if (m_dialogLayer && m_dialogLayer->getChildrenCount() > 0) return false;
    // While isGuiding is set, only type 2 can get past this point.
    if (guides->isGuiding && type != 2) return false;
    QuorGameObjGuideItem* record = guides->getGuideByType(type);
    if (!record || record->status == 1) return false;
    if (type == 1) {
        guides->isGuiding = true;
        guides->onReqFinishguideByType(1);
        // The local record is marked at once, without waiting for the answer to the request above;
        // otherwise later updates could start the same guide again.
        record->status = 1;
        onCreateGuideForClickMatch(nullptr);
        guides->isGuiding = false;
        return true;
    }
    if (type != 2) return false;
    const QuorGameObjUpstar* first = GameUpstarManager::getInstance()->getUpstarById(1001, 1);
    const QuorGameObjItem* cost = first ? first->getItemById(kStarStone) : nullptr;
    const QuorGameObjMyArticle* stones = GameArticleManager::getInstance()->getMyArticleById(kStarStone);
    // Guide 2 waits until the player can pay the star stone cost of that entry. With a cost of 5,
    // 4 stones return false and 5 let it start. Missing cost or stone data also means not yet.
    if (!cost || !stones || stones->itemcount < cost->getCount()) return false;
    guides->isGuiding = true;
    guides->onReqFinishguideByType(2);
    record->status = 1;
    addGuideMask(BTN_UPSTAR, MakeDelegate(this, &SceneMain::onClickGuideUpstar), TEXT_GUIDE_UPSTAR, engine::Vec2(0, 1));
    return true;
}

// Lays a guide mask over one lobby button, with a tip beside it. Takes over onTap: it goes to the
// mask, or is deleted when the button does not exist.
void SceneMain::addGuideMask(int buttonTag, GameDelegateBase* onTap, int textId, const engine::Vec2& side)
{
    engine::Node* button = m_lobbyMenu->getChildByTag(buttonTag);
    if (!button) {
        // Callers pass a freshly made delegate and keep no pointer to it, so it has to be freed
        // here when no mask will receive it.
        delete onTap;
        return;
    }
    engine::Rect box = button->getBoundingBox();
    // The bounding box is in the menu's coordinates, but the mask needs a world position. With an
    // unscaled menu at (20, 10), a button origin of (100, 50) becomes (120, 60). The size is
    // passed on unconverted.
    engine::Vec2 corner = m_lobbyMenu->convertToWorldSpace(box.origin);
    DialogGuideLayer* mask = DialogGuideLayer::create(corner, box.size, nullptr, onTap);
    if (!mask) return;
    mask->addTip(SceneUtil::str(textId), side);
    GameComm::addDialogSceneToMainLayer(mask);
}

// Has a delegate's signature but is also called directly by checkGuide, which passes nullptr; the
// argument is not used.
bool SceneMain::onCreateGuideForClickMatch(void*)
{
    addGuideMask(TAG_TEAM_61, MakeDelegate(this, &SceneMain::onClickGuideMatch), TEXT_GUIDE_MATCH, engine::Vec2(1, 0));
    return true;
}

// The argument is the mask that was tapped. It is removed before the practice match overlay is
// added, so the two never overlap; a null argument skips only the removal.
bool SceneMain::onClickGuideMatch(void* guideLayer)
{
    if (auto* mask = static_cast<engine::Node*>(guideLayer)) mask->removeFromParent();
    if (DialogMatchGame* overlay = DialogMatchGame::createForGuide()) {
        overlay->setPosition(0, 0);
        GameComm::addDialogSceneToMainLayer(overlay);
    }
    return true;
}

// Opens the screen under the same id as the button the mask covered, so the guided tap leads to
// that button's screen.
bool SceneMain::onClickGuideUpstar(void* guideLayer)
{
    if (auto* mask = static_cast<engine::Node*>(guideLayer)) mask->removeFromParent();
    LobbyScreenTable::open(BTN_UPSTAR);
    return true;
}

// The reconnect overlay is removed first, as reconnecting is pointless once the server goes down.
// The box gets no first button, only OK, which leads to onServerOver and closes the app.
bool SceneMain::onRspServerRestart(const qv::rsp_server_restart&)
{
    if (engine::Node* overlay = findReconnectOverlay()) overlay->removeFromParent();
    engine::Label* ok = SceneUtil::buttonLabel(SceneUtil::str(TEXT_OK), 28, kOkColour);
    DialogCommon* box = DialogCommon::create(nullptr, nullptr, "comm_img_2.png", ok, SceneUtil::str(TEXT_SERVER_DOWN),
                                             engine::Size(500, 350), engine::Node::create());
    if (!box) return true;
    box->delegate = MakeDelegate(this, &SceneMain::onServerOver);
    // Global Z overrides the order of the node tree, so the box is drawn above everything with a
    // lower value, whichever scene it is added to.
    box->setGlobalZOrder(50000);
    addOverRunningScene(box);
    return true;
}

bool SceneMain::onServerOver(void*)
{
    GameComm::exitApp();
    return true;
}

// Rebuilds the gift button from scratch on each message. The old one is removed before the name is
// checked, so a message with no award name also serves to take the button away.
bool SceneMain::onRspLevelAward(const qv::rsp_level_award& award)
{
    if (engine::Node* old = m_lobbyMenu->getChildByTag(TAG_LEVEL_GIFT)) old->removeFromParent();
    if (!award.has_awardname() || award.awardname().empty()) return true;
    engine::MenuItem* gift = SceneUtil::scaleButton(
        "main_libaoBtn.png", [this](engine::Node* s) { onMenuCallback(s); }, nullptr, "main_libaoBtn_un.png");
    engine::Size gs = gift->getContentSize();
    engine::Rect badge = m_headItem->getBoundingBox();
    // Places the gift to the right of the head badge with a 5 point overlap. With centred anchors,
    // a badge 200 wide at x 150 ends at 250; a gift 100 wide goes to 150 + 100 + 50 - 5 = 295 and
    // starts at 245.
    gift->setPosition(m_headItem->getPositionX() + badge.size.width / 2 + gs.width / 2 - 5,
                      m_headItem->getPositionY() - 5);
    m_lobbyMenu->addChild(gift, 0, TAG_LEVEL_GIFT);
    // The level digits, "level" and "gift", left to right, centred as a group at y 35.
    engine::Node* parts[3] = {
        WidgetNum::create("comm/num_lv.png", std::atoi(award.awardname().c_str()), 1.0f, false, false, 0),
        SceneUtil::frameSprite("main_txt_ji.png"), SceneUtil::frameSprite("main_txt_libao.png")};
    float total = 0;
    for (engine::Node* part : parts)
        if (part) total += part->getBoundingBox().size.width;
    // The total is needed before anything can be placed. On a gift 200 wide, parts of 30, 40 and
    // 50 total 120, so x starts at 100 - 60 = 40 and the parts begin at 40, 70 and 110.
    float x = gs.width / 2 - total / 2;
    for (engine::Node* part : parts) {
        if (!part) continue;
        engine::Rect box = part->getBoundingBox();
        engine::Vec2 anchor = part->getAnchorPoint();
        // Corrects for each part's own anchor, so x is its left edge and 35 its vertical middle. A
        // part 20 high with anchor y 0 is set at 25 and spans 25 to 45.
        part->setPosition(x + box.size.width * anchor.x, 35 + box.size.height * (anchor.y - 0.5f));
        gift->addChild(part);
        x += box.size.width;
    }
    // A message without a status leaves the gift pressable; any status other than 1 disables it.
    if (award.has_status() && award.status() != 1) gift->setEnabled(false);
    return true;
}

bool SceneMain::onRspTakeLevelAward(void*)
{
    DialogWaiting::hide();
    return true;
}

// Back counts only when the lobby has neither a dialog nor a wait box open. A third-party account
// that needs its own logout takes precedence, and the exit question is then not shown.
void SceneMain::onKeyReleased(engine::KeyCode code, engine::Event* event)
{
    (void)event;
    if (code != engine::KeyCode::Back) return;
    if ((m_dialogLayer && m_dialogLayer->getChildrenCount() > 0) || GameComm::isExistWaitDialog()) return;
    char cls[256] = {}, method[256] = {};
    if (ChargeHelperAndroid::needLogout3rdAccont(cls, sizeof(cls), method, sizeof(method))) {
        // The outcome comes back through LoginOutCallBack, which decides whether the app closes.
        ChargeHelperAndroid::logout3rdAccount(cls, method, &SceneMain::LoginOutCallBack, 0, this);
        return;
    }
    engine::Label* cancel = SceneUtil::buttonLabel(SceneUtil::str(TEXT_CANCEL), 28, kCancelColour);
    engine::Label* ok = SceneUtil::buttonLabel(SceneUtil::str(TEXT_OK), 28, kOkColour);
    DialogCommon* box = DialogCommon::create("comm_img_1.png", cancel, "comm_img_2.png", ok,
                                             SceneUtil::str(TEXT_EXIT_QUESTION), engine::Size(790, 430), nullptr);
    if (!box) return;
    box->delegate = MakeDelegate(this, &SceneMain::onClickSureToExitGame);
    GameComm::addDialogSceneToMainLayer(box);
}

// Only button 1 exits; another button or a null result leaves the player in the lobby.
bool SceneMain::onClickSureToExitGame(void* result)
{
    auto* choice = static_cast<DialogCommonResult*>(result);
    if (choice && choice->button == 1) GameComm::exitApp();
    return true;
}

void SceneMain::LoginOutCallBack(int result, void*)
{
    if (result == 1) GameComm::exitApp();
}

// Covers the same button as onCreateGuideForClickMatch, but a tap here asks for a real team room
// instead of opening the practice overlay.
bool SceneMain::onCreateFirstGameGuide(void*)
{
    addGuideMask(TAG_TEAM_61, MakeDelegate(this, &SceneMain::onClickRealMatch), TEXT_GUIDE_REAL_MATCH,
                 engine::Vec2(1, 0));
    return true;
}

bool SceneMain::onClickRealMatch(void* guideLayer)
{
    // Cleared before the mode check, so a player who may not enter mode 61 is not left with the
    // guiding flag set.
    PlayerGuideManager::getInstance()->isGuiding = false;
    if (auto* mask = static_cast<engine::Node*>(guideLayer)) mask->removeFromParent();
    if (!GameComm::canEnterMode(61)) return true;
    // Stays up until onRspTeamRoom hides it when the room message arrives.
    DialogWaiting::show();
    GamePresenceManager* presence = GamePresenceManager::getInstance();
    presence->modelId = 0;
    presence->roomId = 0;
    presence->teamId = 0;
    PlayerInviteManager::getInstance()->onReqOptTeamRoom(0, 61);
    return true;
}

// Gives the pop-ups in the order they are listed. A game still in progress yields Rejoin alone,
// isApply yields none, and otherwise the name choice comes before the seven-day screen.
std::vector<SceneMain::StartupPopUp> SceneMain::dueStartupPopUps() const
{
    if (GameHallManager::getInstance()->getGameInfo()) return {StartupPopUp::Rejoin};
    std::vector<StartupPopUp> due;
    if (GameComm::isApply()) return due;
    if (LobbyRedDots::nameNeverChosen()) due.push_back(StartupPopUp::ChooseName);
    engine::Node* seven = m_lobbyMenu->getChildByTag(TAG_SEVEN_DAY);
    PlayerSevenDayManager* days = PlayerSevenDayManager::getInstance();
    const QuorGameObjSevenItem* today = days->getItemByDayIndex(days->curDayIndex);
    // The seven-day pop-up needs a visible lobby button as well as an entry for the current day
    // whose status is still 0.
    if (seven && seven->isVisible() && today && today->status == 0) due.push_back(StartupPopUp::SevenDay);
    return due;
}

// Rejoin and SevenDay return early, so the last step is reached only for the name choice, whose
// answer comes back through onChoseNameBack.
void SceneMain::openStartupPopUp(StartupPopUp popUp)
{
    if (popUp == StartupPopUp::Rejoin) {
        if (DialogReconnect* overlay = DialogReconnect::create()) GameComm::addDialogSceneToMainLayer(overlay);
        return;
    }
    if (popUp == StartupPopUp::SevenDay) {
        LobbyScreenTable::open(BTN_SEVEN_DAY);
        return;
    }
    if (DialogChoseName* names = DialogChoseName::create(MakeDelegate(this, &SceneMain::onChoseNameBack)))
        GameComm::addDialogSceneToMainLayer(names);
}

bool SceneMain::onChoseNameBack(const char* name)
{
    // A null name sends no request, so the nickname stays as it is.
    if (name) GameManager::getInstance()->getGameUser()->onReqChangeNick(name);
    return true;
}
