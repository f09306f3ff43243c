// The tutorial battle's controller: lifecycle, the script of steps, the per-frame goal check, the
// joystick answered locally and the pushes it builds in the server's place.
#include "fight/FightGuideHandler.h"

#include "engine/Log.h"
#include "engine/actions/Actions.h"
#include "engine/base/Director.h"
#include "engine/nodes/Layer.h"
#include "engine/render/Label.h"

#include "Widget/DialogCommon.h"
#include "core/GameAudioManager.h"
#include "core/GameComm.h"
#include "core/GameDelegate.h"
#include "core/GameManager.h"
#include "data/GameFightManager.h"
#include "data/GameUser.h"
#include "data/PlayerGuideManager.h"
#include "data/QuorGameObjFightSprite.h"
#include "data/QuorGameObjFightUser.h"
#include "data/QuorGameObjUser.h"
#include "fight/FightConsole.h"
#include "fight/FightMap.h"
#include "fight/FightMember.h"
#include "fight/FightPlayer.h"
#include "fight/FightSkillBtn.h"
#include "fight/FightSkillEffect.h"
#include "fight/FightUtil.h"
#include "fight/SceneFight.h"

#include "msg_fight.pb.h"

#include <algorithm>
#include <cmath>

namespace {

// Texts of table 0.
constexpr int TEXT_WALK = 269;
constexpr int TEXT_WALK_HINT = 270;
constexpr int TEXT_JOYSTICK_HINT = 271;
constexpr int TEXT_PROP_SPEED = 272;
constexpr int TEXT_PROP_SPEED_HINT = 273;
constexpr int TEXT_PROP_VIEW = 399;
constexpr int TEXT_PROP_VIEW_HINT = 400;
constexpr int TEXT_WATER = 278;
constexpr int TEXT_WATER_HINT = 279;
constexpr int TEXT_ATTACK = 274;
constexpr int TEXT_FIRST_BUTTON_HINT = 275;
constexpr int TEXT_SECOND_BUTTON_HINT = 276;
constexpr int TEXT_OPPONENT_HINT = 277;
constexpr int TEXT_OK = 47;
constexpr int TEXT_FINAL = 280;

constexpr SoundId SOUND_MARKER = 0;
constexpr int GUIDE_SPRITE = 1001;
constexpr int OPPONENT_SPRITE = 1002;
constexpr int SCENE_END_TIME = 2000;
constexpr int BUFF_SPEED = 64;
constexpr int BUFF_VIEW = 256;
constexpr int VIEW_GAIN = 60;
constexpr int STATUS_DEAD = 8;
constexpr float SHOT_DELAY = 0.2f;
constexpr float END_DELAY = 0.5f;
constexpr float DIE_DELAY = 1;
// A step ahead: walk 300 points.
constexpr float STEP_REACH = 300;

GameFightManager* fight()
{
    return GameFightManager::getInstance();
}

// Packs the ids of the battle the fight manager currently holds, so the locally built scene pushes
// carry the same battle info as the running one.
int fightInfo()
{
    GameFightManager* f = fight();
    return GameComm::makeFightInfo(f->modelId, f->roomId, f->teamId);
}

// The window position of a node's lower-left corner.
engine::Vec2 windowCorner(const engine::Node* node)
{
    return node->convertToWorldSpace(engine::Vec2(0, 0));
}

}  // namespace

// When init fails after raising the tutorial flag, the delete here runs the destructor, which
// lowers it again.
FightGuideHandler* FightGuideHandler::create(SceneFight* scene)
{
    auto* handler = new (std::nothrow) FightGuideHandler();
    if (handler && handler->init(scene)) {
        handler->autorelease();
        return handler;
    }
    delete handler;
    return nullptr;
}

// Asks hasInstance first, so that teardown doesn't call on a manager that isn't there. The guide
// manager is told only when it still counts as guiding.
FightGuideHandler::~FightGuideHandler()
{
    tempItems.clear();
    if (GameFightManager::hasInstance()) fight()->tutorialBattle = false;
    if (PlayerGuideManager::hasInstance() && PlayerGuideManager::getInstance()->isGuiding)
        PlayerGuideManager::getInstance()->setIsGuiding(false);
}

bool FightGuideHandler::init(SceneFight* owner)
{
    if (!engine::Node::init()) return false;
    scene = owner;
    // Raised before the map is created, so that code reading the flag while the map is being built
    // already sees a tutorial battle.
    fight()->tutorialBattle = true;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    setContentSize(win);
    FightMap* map = FightMap::create(this);
    if (!map) {
        engine::log("tutorial: the battle map can't be built");
        return false;
    }
    addChild(map);
    tipLayer = engine::Layer::create();
    tipLayer->setContentSize(win);
    tipLayer->setPosition(0, 0);
    // The joystick methods hide and show the tips by setting this layer's opacity; cascading is
    // what carries that value to the bubbles.
    tipLayer->setCascadeOpacityEnabled(true);
    addChild(tipLayer);
    return true;
}

// Null also when there is no map. The attack step ends on this null, so the opponent has to be on
// the map before that step is first checked.
FightMember* FightGuideHandler::getOpponent() const
{
    FightMap* map = FightMap::getInstance();
    return map ? map->getMemberByUid(OPPONENT_ID, false) : nullptr;
}

// --- The script ---------------------------------------------------------------------------------------

void FightGuideHandler::nextStep()
{
    // (-1, -1) stands for no target. It is reset before the switch, because the step started below
    // may set a target of its own.
    guideTarget = engine::Vec2(-1, -1);
    const int finished = guideStep;
    // The step values are consecutive, so this agrees with what the started method sets itself:
    // finishing STEP_WALK (0) gives 1, and createGuideMove1 sets STEP_WALK_DOWN, also 1.
    guideStep = finished + 1;
    // Switches on the step that just ended, so each case starts the one after it. Ending
    // STEP_ATTACK falls to the default and closes the tutorial.
    switch (finished) {
    case STEP_NONE:
        createGuideMove();
        break;
    case STEP_WALK:
        createGuideMove1();
        break;
    case STEP_WALK_DOWN:
        createGuidePop(0);
        break;
    case STEP_PICTURE_0:
        createGuideEatProp(0);
        break;
    case STEP_PROP_SPEED:
        createGuideEatProp(1);
        break;
    case STEP_PROP_VIEW:
        createGuidePop(1);
        break;
    case STEP_PICTURE_1:
        createGuideComeNight();
        break;
    case STEP_NIGHT:
        createGuidePop(2);
        break;
    case STEP_PICTURE_2:
        createGuideEatWater(0);
        break;
    case STEP_WATER:
        createGuidePop(3);
        break;
    case STEP_PICTURE_3:
        createGuideAttack();
        break;
    default:
        endGuide();
        break;
    }
}

// Clears before the caller adds its own hints and marker, which would otherwise be wiped too. With
// a null result the caller adds no marker, so the item list stays empty and the next check of the
// goal passes.
FightPlayer* FightGuideHandler::beginWalkStep(int step)
{
    guideStep = step;
    clearTempData();
    showConsole(false);
    addMainTip(TEXT_WALK);
    FightMap* map = FightMap::getInstance();
    return map ? map->getMyself() : nullptr;
}

void FightGuideHandler::createGuideMove()
{
    FightPlayer* me = beginWalkStep(STEP_WALK);
    if (!me) return;
    const float r = me->bodyRadius;
    // Tips are placed in window coordinates and items in map coordinates, so the fighter's corner
    // is converted here while the marker below uses getPosition directly.
    const engine::Vec2 centre = windowCorner(me) + engine::Vec2(r, r);
    // The bubble is added first and moved afterwards, because its width is known only once it is
    // built. With a centre at x 500, a radius of 40 and a width of 200 it lands at 650, its left
    // edge 10 points clear of the fighter.
    if (engine::Node* hint = addTip(TEXT_WALK_HINT, 0, engine::Vec2(), TAG_ONE_TIME_TIP))
        hint->setPosition(centre.x + r + 10 + hint->getContentSize().width / 2, centre.y + r);
    addTip(TEXT_JOYSTICK_HINT, 2, engine::Vec2(1135, 140), TAG_ONE_TIME_TIP);
    if (engine::Node* marker = keepItem(me->getPosition() + engine::Vec2(STEP_REACH, 0), GUIDE_ITEM_TARGET))
        guideTarget = marker->getPosition();
}

void FightGuideHandler::createGuideMove1()
{
    FightPlayer* me = beginWalkStep(STEP_WALK_DOWN);
    if (!me) return;
    // Right and down by 300 each, so the walk is about 424 points long: from (1000, 800) the
    // marker stands at (1300, 500).
    if (engine::Node* marker = keepItem(me->getPosition() + engine::Vec2(STEP_REACH, -STEP_REACH), GUIDE_ITEM_TARGET))
        guideTarget = marker->getPosition();
}

void FightGuideHandler::createGuidePop(int index)
{
    onPlayerStop();
    // Must come after onPlayerStop, which clears the block; in the other order the player could
    // walk while the picture is up.
    inputBlocked = true;
    static const int steps[] = {STEP_PICTURE_0, STEP_PICTURE_1, STEP_PICTURE_2, STEP_PICTURE_3};
    // Indexes 0 to 2 pick from the table and any other value gives the last picture. stepDone
    // stays false for these steps, so update can't end them and nextStep has to be called from
    // outside.
    guideStep = index >= 0 && index < 3 ? steps[index] : STEP_PICTURE_3;
    clearTempData();
    if (scene) scene->showGuidePop(index);
}

void FightGuideHandler::createGuideEatProp(int index)
{
    onPlayerStop();
    inputBlocked = false;
    const bool second = index == 1;
    guideStep = second ? STEP_PROP_VIEW : STEP_PROP_SPEED;
    clearTempData();
    showConsole(false);
    addMainTip(second ? TEXT_PROP_VIEW : TEXT_PROP_SPEED);
    FightMap* map = FightMap::getInstance();
    FightPlayer* me = map ? map->getMyself() : nullptr;
    if (!me) return;
    engine::Node* prop =
        keepItem(me->getPosition() + engine::Vec2(STEP_REACH, 0), second ? GUIDE_ITEM_VIEW : GUIDE_ITEM_SPEED);
    if (!prop) return;
    guideTarget = prop->getPosition();
    // Converted only after keepItem has put the prop on the map, since the window position depends
    // on its parents. With the corner at (600, 300) and a size of 60 by 60 the tip stands at (630,
    // 385), 25 above the prop's top edge.
    const engine::Vec2 corner = windowCorner(prop);
    const engine::Size size = prop->getContentSize();
    addTip(second ? TEXT_PROP_VIEW_HINT : TEXT_PROP_SPEED_HINT, 2,
           engine::Vec2(corner.x + size.width / 2, corner.y + size.height + 25), TAG_ONE_TIME_TIP);
}

// Adds no items, so stepDone alone decides the end: the step lasts while the map has its change
// animation as a child. The push must have put that child there before the next check, or the step
// ends at once.
void FightGuideHandler::createGuideComeNight()
{
    inputBlocked = false;
    guideStep = STEP_NIGHT;
    clearTempData();
    qv::rsp_change_flog night;
    night.set_userid(FightUtil::myUserId());
    night.set_flog(1);
    fight()->onRspChangeFlog(night);
}

void FightGuideHandler::createGuideEatWater(int)
{
    onPlayerStop();
    inputBlocked = false;
    guideStep = STEP_WATER;
    clearTempData();
    addMainTip(TEXT_WATER);
    FightMap* map = FightMap::getInstance();
    FightPlayer* me = map ? map->getMyself() : nullptr;
    if (!me) return;
    const engine::Vec2 at = me->getPosition();
    // Three items around the fighter, and the step ends when all three are taken. The guide line
    // is aimed once, at the last one, and stays there whichever is taken first.
    engine::Node* first = keepItem(at + engine::Vec2(250, 0), GUIDE_ITEM_WATER);
    keepItem(at + engine::Vec2(80, -80), GUIDE_ITEM_WATER);
    engine::Node* last = keepItem(at + engine::Vec2(-80, 80), GUIDE_ITEM_WATER);
    if (first) {
        const engine::Vec2 corner = windowCorner(first);
        const engine::Size size = first->getContentSize();
        addTip(TEXT_WATER_HINT, 2, engine::Vec2(corner.x + size.width / 2, corner.y + size.height + 25),
               TAG_ONE_TIME_TIP);
    }
    if (last) guideTarget = last->getPosition();
}

void FightGuideHandler::createGuideAttack()
{
    onPlayerStop();
    inputBlocked = false;
    guideStep = STEP_ATTACK;
    clearTempData();
    showConsole(true);
    // Comes before the opponent's hint below, which needs the fighter on the map. The score of 30
    // carries over what the three water items gave.
    onReqAddMember();
    onReqRank(30, true);
    addMainTip(TEXT_ATTACK);
    // The hints over the two skill buttons: the second one's stays hidden with its button.
    if (console) {
        const struct {
            FightSkillBtn* button;
            int text;
            float dx;
            bool shown;
        } hints[] = {{console->getFirstButton(), TEXT_FIRST_BUTTON_HINT, -30, true},
                     {console->getSecondButton(), TEXT_SECOND_BUTTON_HINT, 0, false}};
        for (const auto& hint : hints) {
            if (!hint.button || !hint.button->getParent()) continue;
            const engine::Rect box = hint.button->getBoundingBox();
            // The bounding box is in the parent's coordinates, so the parent converts it; a button
            // without a parent was skipped above for that reason.
            const engine::Vec2 corner = hint.button->getParent()->convertToWorldSpace(box.origin);
            engine::Node* tip = addTip(hint.text, 2, engine::Vec2(), TAG_ONE_TIME_TIP);
            if (!tip) continue;
            // Centres the bubble over the button, shifted by dx, with a gap of 5. For a corner at
            // (1000, 100), a 120 by 120 box, dx -30 and a bubble 60 high this gives (1030, 255).
            tip->setPosition(corner.x + box.size.width / 2 + hint.dx,
                             corner.y + box.size.height + 5 + tip->getContentSize().height / 2);
            tip->setVisible(hint.shown);
        }
    }
    if (FightMember* opponent = getOpponent()) {
        const float r = opponent->bodyRadius;
        const engine::Vec2 corner = windowCorner(opponent);
        addTip(TEXT_OPPONENT_HINT, 2, engine::Vec2(corner.x + r, corner.y + 2 * r + 50), TAG_ONE_TIME_TIP);
        guideTarget = opponent->getPosition();
    }
}

void FightGuideHandler::endGuide()
{
    onPlayerStop();
    // Set after onPlayerStop for the same reason as in createGuidePop. From here update only
    // refreshes the guide line, and the box follows half a second later.
    inputBlocked = true;
    guideStep = STEP_END;
    clearTempData();
    runAction(engine::Sequence::create(
        {engine::DelayTime::create(END_DELAY), engine::CallFunc::create([this] { onEndGuide(); })}));
}

// --- Per frame ----------------------------------------------------------------------------------------

void FightGuideHandler::update(float dt)
{
    FightHandler::update(dt);
    FightMap* map = FightMap::getInstance();
    if (!map) return;
    map->refreshGuideTarget(guideTarget);
    // Before the first nextStep and after the last step there is no goal to check; the map and the
    // guide line still get their frame.
    if (guideStep == STEP_END || guideStep == STEP_NONE) return;
    // Each call takes at most one item, because erasing ends its loop over the list. Repeating it
    // lets several items touched in the same frame all count.
    while (takeTouchedItem()) {}
    // Both conditions are needed. Walking, prop and water steps are decided by the empty list,
    // while the attack step often has an empty list with the opponent still standing.
    if (tempItems.empty() && stepDone()) nextStep();
}

bool FightGuideHandler::takeTouchedItem()
{
    FightMap* map = FightMap::getInstance();
    FightMember* tested = guideStep == STEP_ATTACK ? getOpponent() : nullptr;
    for (auto it = tempItems.begin(); it != tempItems.end(); ++it) {
        if (!map->checkCollisionForGuide(it->get(), tested)) continue;
        // Kept to the end of this pass: the map's removal releases its reference.
        const engine::RefPtr<engine::Node> item = *it;
        // Read before the item is removed; the attack case below uses it to tell a flying shot
        // from a hit left behind by onShotDelay.
        const int kind = item->getTag();
        map->removeGuideItem(item.get());
        tempItems.erase(it);
        switch (guideStep) {
        case STEP_WALK:
        case STEP_WALK_DOWN:
            GameAudioManager::getInstance()->playEffect(SOUND_MARKER, false);
            break;
        case STEP_PROP_SPEED:
            onReqGuidePlayerBuff(false);
            break;
        case STEP_PROP_VIEW:
            onReqGuidePlayerBuff(true);
            break;
        case STEP_WATER:
            // Counts what is left after the erase above, so the three water items give 10, 20 and
            // 30 as the list shrinks to 2, 1 and 0.
            onReqRank(10 * (3 - static_cast<int>(tempItems.size())), false);
            break;
        case STEP_ATTACK:
            // Only a shot adds the hit effect. A kept hit item that touches the opponent is
            // already that effect, so it kills without a second one.
            attackMember(kind == GUIDE_ITEM_SHOT);
            break;
        default:
            break;
        }
        return true;
    }
    return false;
}

// Update asks this only once no items are waiting, so the default of true means that an empty list
// is the whole goal.
bool FightGuideHandler::stepDone() const
{
    switch (guideStep) {
    case STEP_ATTACK:
        return getOpponent() == nullptr;
    case STEP_PICTURE_0:
    case STEP_PICTURE_1:
    case STEP_PICTURE_2:
    case STEP_PICTURE_3:
        return false;
    case STEP_NIGHT: {
        FightMap* map = FightMap::getInstance();
        return !map || !map->getChildByTag(FightMap::TAG_CHANGE_ANIMATION);
    }
    default:
        return true;
    }
}

// --- Items and tips -----------------------------------------------------------------------------------

engine::Node* FightGuideHandler::keepItem(const engine::Vec2& point, int kind)
{
    FightMap* map = FightMap::getInstance();
    engine::Node* item = map ? map->addGuideItem(point, static_cast<Map_Guide_Item_Type>(kind), nullptr) : nullptr;
    // The list's reference keeps the node alive even after the map lets go of it, so the pointers
    // compared later stay valid.
    if (item) tempItems.emplace_back(item);
    return item;
}

// Compares by pointer and does nothing for an item that isn't in the list, such as the hit effect
// attackMember adds straight to the map.
void FightGuideHandler::removeTemp(engine::Node* item)
{
    for (auto it = tempItems.begin(); it != tempItems.end(); ++it) {
        if (it->get() != item) continue;
        tempItems.erase(it);
        return;
    }
}

void FightGuideHandler::clearTempData()
{
    if (tipLayer) tipLayer->removeAllChildren();
    // The references are dropped only after the loop, so each node is still alive while it is
    // taken out of its parent.
    for (const auto& item : tempItems) item->removeFromParent();
    tempItems.clear();
}

// The lookup by tag gives one child at a time, so it repeats until none is left. The main tip has
// another tag and survives, to be shown again when the player stops.
void FightGuideHandler::removeOneTimeChild()
{
    if (!tipLayer) return;
    while (engine::Node* hint = tipLayer->getChildByTag(TAG_ONE_TIME_TIP)) hint->removeFromParent();
}

void FightGuideHandler::addMainTip(int textId)
{
    const engine::Size win = getContentSize();
    // Relies on the content size init set to the window's: at 1280 by 720 the tip is centred at
    // (890, 370).
    addTip(textId, 0, engine::Vec2(win.width / 2 + 250, win.height / 2 + 10), TAG_MAIN_TIP);
}

// The tag decides how long the bubble lives: one-time hints go at the first move, the main tip at
// the next clearTempData. Returns null when the bubble or the layer is missing, so callers check
// before moving it.
engine::Node* FightGuideHandler::addTip(int textId, int side, const engine::Vec2& at, int tag)
{
    engine::Node* tip = createGuideTip(FightUtil::str(textId), side);
    if (!tip || !tipLayer) return nullptr;
    tip->setPosition(at);
    tipLayer->addChild(tip, 0, tag);
    return tip;
}

void FightGuideHandler::showConsole(bool visible)
{
    if (console) console->setVisible(visible);
}

// --- The joystick -------------------------------------------------------------------------------------

void FightGuideHandler::onPlayerMove(float dt, float x, float y)
{
    if (inputBlocked) return;
    // A centred stick has no angle; atan2 would return 0 and the fighter would be sent to the
    // right, so it counts as a stop.
    if (x == 0 && y == 0) {
        onPlayerStop();
        return;
    }
    FightHandler::onPlayerMove(dt, x, y);
    // The opacity doubles as the mark that the tips are already hidden, so this runs on the first
    // moving frame and not on each one.
    if (tipLayer && tipLayer->getOpacity() != 0) {
        tipLayer->setOpacity(0);
        tipLayer->setVisible(false);
        removeOneTimeChild();
    }
    FightMap* map = FightMap::getInstance();
    FightPlayer* me = map ? map->getMyself() : nullptr;
    if (!me) return;
    // atan2 gives -180 to 180 degrees, and adding 360 to the negative half turns straight down
    // from about -90 into about 270. The fraction is then cut off, 45.7 becoming 45.
    float degrees = std::atan2(y, x) * 57.29578f;
    if (degrees < 0) degrees += 360;
    const int direction = static_cast<int>(degrees);
    // Rebuilt from the whole degree, so that the pushed point and the pushed direction agree. The
    // point lies only 0.05 ahead of the fighter.
    const float a = static_cast<float>(direction) * 0.017453292f;
    pushOwnMove(direction, me->getPosition() + engine::Vec2(0.05f * std::cos(a), 0.05f * std::sin(a)));
}

// Lifts the input block as a side effect, so a step that wants input held sets inputBlocked after
// calling this. It also brings back the main tip that moving had hidden.
void FightGuideHandler::onPlayerStop()
{
    inputBlocked = false;
    FightHandler::onPlayerStop();
    if (tipLayer && tipLayer->getOpacity() != 255) {
        tipLayer->setOpacity(255);
        tipLayer->setVisible(true);
    }
    FightMap* map = FightMap::getInstance();
    FightPlayer* me = map ? map->getMyself() : nullptr;
    // Direction -1 reports a halt; moving directions start at 0.
    if (me) pushOwnMove(-1, me->getPosition());
}

void FightGuideHandler::pushOwnMove(int direction, const engine::Vec2& point)
{
    qv::rsp_notify_move move;
    move.set_moveuser(FightUtil::myUserId());
    move.set_direction(direction);
    // The casts cut the fraction off, so (512.7, 300.2) is sent as (512, 300).
    move.set_pt(GameComm::makeFightPt(static_cast<int>(point.x), static_cast<int>(point.y)));
    fight()->onRspNotifyMove(move);
}

// --- Locally built pushes -----------------------------------------------------------------------------

void FightGuideHandler::onReqGuidePlayerBuff(bool secondProp)
{
    qv::rsp_fight_scene push;
    push.set_info(fightInfo());
    push.set_endtime(SCENE_END_TIME);
    qv::obj_fightuser* me = push.add_members();
    me->set_userid(FightUtil::myUserId());
    // Changes to a fighter already in the battle go out with opt 1, here and in attackMember;
    // onReqAddMember sends 0 to bring a new one in.
    me->set_opt(1);
    qv::obj_fight_spirite* sprite = me->mutable_objspirite();
    sprite->set_spiriteid(GUIDE_SPRITE);
    sprite->set_buffs(secondProp ? BUFF_VIEW : BUFF_SPEED);
    if (secondProp) {
        const QuorGameObjFightUser* mine = fight()->getMySelf();
        const QuorGameObjFightSprite* own = mine ? mine->getFightSprite() : nullptr;
        // The push carries the new total and not the gain: a view of 200 becomes 260. Without an
        // own sprite the base counts as 0.
        sprite->set_view((own ? own->view : 0) + VIEW_GAIN);
    }
    fight()->onRspFightScene(push);
}

void FightGuideHandler::onReqAddMember()
{
    FightMap* map = FightMap::getInstance();
    FightPlayer* me = map ? map->getMyself() : nullptr;
    const engine::Vec2 at = me ? me->getPosition() : engine::Vec2();
    qv::rsp_fight_scene push;
    push.set_info(fightInfo());
    push.set_endtime(SCENE_END_TIME);
    qv::obj_fightuser* opponent = push.add_members();
    opponent->set_userid(OPPONENT_ID);
    opponent->set_opt(0);
    opponent->set_teammate(0);
    opponent->set_nickname(OPPONENT_NAME);
    opponent->set_sexy(1);
    qv::obj_fight_spirite* sprite = opponent->mutable_objspirite();
    sprite->set_spiriteid(OPPONENT_SPRITE);
    sprite->set_blood(30);
    sprite->set_maxblood(100);
    sprite->set_view(200);
    sprite->set_bullet(3);
    // The fraction is cut before the offset is added: an own x of 1000.6 puts the opponent at
    // 1250. Without an own fighter the offsets count from (0, 0).
    sprite->set_ptx(static_cast<int>(at.x) + 250);
    sprite->set_pty(static_cast<int>(at.y) + 200);
    // Cleared for the new opponent before the push; left set from an earlier kill, it would make
    // attackMember ignore every hit.
    opponentKilled = false;
    fight()->onRspFightScene(push);
}

void FightGuideHandler::attackMember(bool withHit)
{
    FightMember* opponent = getOpponent();
    // One kill: a second touch during the dying second neither hits nor kills again.
    if (!opponent || opponentKilled) return;
    // Set before anything else happens, so a second item taken in the same update already returns
    // above.
    opponentKilled = true;
    // Added directly to the map and not through keepItem, so this effect isn't tested for touches
    // and doesn't hold up the end of the step.
    if (withHit) {
        if (FightMap* map = FightMap::getInstance())
            map->addGuideItem(opponent->getPosition(), GUIDE_ITEM_HIT, nullptr);
    }
    qv::rsp_fight_scene push;
    push.set_info(fightInfo());
    push.set_endtime(SCENE_END_TIME);
    qv::obj_fightuser* entry = push.add_members();
    entry->set_userid(OPPONENT_ID);
    entry->set_opt(1);
    qv::obj_fight_spirite* sprite = entry->mutable_objspirite();
    sprite->set_spiriteid(OPPONENT_SPRITE);
    sprite->set_blood(0);
    sprite->set_status(STATUS_DEAD);
    fight()->onRspFightScene(push);
    // The fighter stays on the map for one more second, and getOpponent still finds it, so the
    // attack step can't end before the removal in onMemberDie.
    runAction(engine::Sequence::create(
        {engine::DelayTime::create(DIE_DELAY), engine::CallFunc::create([this] { onMemberDie(); })}));
}

void FightGuideHandler::onMemberDie()
{
    // With the opponent gone, the next update whose item list is empty finds the attack step done
    // and moves on to endGuide.
    if (FightMap* map = FightMap::getInstance()) map->DeleteMember(OPPONENT_ID);
}

// The ranks are fixed, not sorted: the player is first and the opponent second with 0, which fits
// the scores of 10 to 30 used here.
void FightGuideHandler::onReqRank(int score, bool withOpponent)
{
    if (scene) scene->refreshMyScore(score);
    const int me = FightUtil::myUserId();
    const QuorGameObjUser* profile = GameManager::getInstance()->getGameUser()->getGameUserdata();
    qv::rsp_fight_rank push;
    push.set_userid(me);
    qv::obj_fight_rank* own = push.add_ranks();
    own->set_rankindex(1);
    own->set_name(profile ? profile->nickname : "");
    own->set_score(score);
    own->set_type(0);
    own->set_userid(me);
    if (withOpponent) {
        qv::obj_fight_rank* other = push.add_ranks();
        other->set_rankindex(2);
        other->set_name(OPPONENT_NAME);
        other->set_score(0);
        other->set_type(0);
        other->set_userid(OPPONENT_ID);
    }
    fight()->onRspFightRank(push);
}

// --- The tutorial's skill -----------------------------------------------------------------------------

void FightGuideHandler::makeSkillDataForGuide(int skillId)
{
    // Any other skill id is ignored, so only the tutorial's own skill produces a shot.
    if (skillId != GUIDE_SKILL) return;
    engine::Node* item = keepItem(engine::Vec2(), GUIDE_ITEM_SHOT);
    if (!item) return;
    // The cast is unchecked and relies on the map building a FightSkillEffect for GUIDE_ITEM_SHOT.
    // The callback's copy of this reference keeps the shot alive through the delay, even if the
    // map removes it first.
    const engine::RefPtr<FightSkillEffect> shot(static_cast<FightSkillEffect*>(item));
    runAction(engine::Sequence::create(
        {engine::DelayTime::create(SHOT_DELAY), engine::CallFunc::create([this, shot] { onShotDelay(shot); })}));
}

void FightGuideHandler::onShotDelay(const engine::RefPtr<FightSkillEffect>& shot)
{
    // A shot that already hit (or ended) left the list: it has nothing more to do.
    auto it = std::find_if(tempItems.begin(), tempItems.end(),
                           [&shot](const engine::RefPtr<engine::Node>& p) { return p.get() == shot.get(); });
    if (it == tempItems.end()) return;
    const engine::Vec2 at = shot->getPosition();
    // Only the list's reference goes here; the caller still holds the shot.
    tempItems.erase(it);
    // A shot that touched nothing in 0.2 seconds leaves a hit item where it was. As that is kept,
    // the next update tests it against the opponent, and a touch ends in attackMember without a
    // further effect.
    if (getOpponent() && !opponentKilled) keepItem(at, GUIDE_ITEM_HIT);
}

// --- The end ------------------------------------------------------------------------------------------

void FightGuideHandler::onEndGuide()
{
    engine::Label* ok = FightUtil::label(FightUtil::str(TEXT_OK), 28);
    ok->setTextColor(engine::Color4B(198, 96, 0, 255));
    ok->enableShadow(engine::Color4B(255, 255, 255, 255), engine::Size(2, -2));
    DialogCommon* box = DialogCommon::create(nullptr, nullptr, "comm_img_2.png", ok, FightUtil::str(TEXT_FINAL),
                                             engine::Size(500, 350), nullptr);
    if (!box) {
        engine::log("tutorial: the final box can't be built");
        return;
    }
    // Set after creation, since create was given no delegate; the box's answer then arrives in
    // onClickSureToExitGame.
    box->delegate = MakeDelegate(this, &FightGuideHandler::onClickSureToExitGame);
    addChild(box, Z_FINAL_BOX);
}

// Passes the box's result on to the scene and returns the scene's answer; with no scene it simply
// returns true.
bool FightGuideHandler::onClickSureToExitGame(void* result)
{
    // The scene pops once, however often the button is pressed.
    if (scene) return scene->onClickSureToExitGame(result);
    return true;
}
