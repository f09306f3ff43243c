// The battle map and controller over a built battle: the scene file's children, moves and corrections,
// scene pushes, trigger effects and their chains, steering, the countdown, rejoining, and fighters that
// remove themselves from inside their own update.
#include "tests/Classes/fight/FightTestFixture.h"

#include "Widget/DialogCommon.h"
#include "Widget/DialogCommonResult.h"
#include "Widget/WidgetNum.h"
#include "Widget/WidgetTimeDown.h"
#include "engine/actions/ActionInstants.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "fight/FightBlood.h"
#include "fight/FightHandler.h"
#include "fight/FightMap.h"
#include "fight/FightMapMath.h"
#include "fight/FightMember.h"
#include "fight/FightPlayer.h"
#include "fight/FightSkillEffect.h"
#include "fight/FightUtil.h"

#include "msg_fight.pb.h"
#include "msg_skill.pb.h"
#include "msg_skilleffect.pb.h"

namespace {

// The tests feed protobuf messages straight into the handlers of fight() and then read the state
// of the map, its fighters and its handler, so a push needs no network. What depends on time moves
// on only through stepFrames. The map is looked up again on each call rather than kept.
class FightMapTest : public FightTest {
protected:
    FightMap* map() const { return FightMap::getInstance(); }
    // Gives null until layer is set, so a test that does not use build() must store the result of
    // enterAndLoad() in layer before it asks for the handler.
    FightHandler* handler() const { return layer ? layer->getController() : nullptr; }

    // The assertion at the end leaves only this function, not the test that called it. The test
    // goes on even when there is no map.
    void build(int mode = 41, int mapId = 100, int secondsLeft = 180)
    {
        startBattle(mode, mapId, secondsLeft);
        layer = enterAndLoad();
        ASSERT_NE(map(), nullptr);
    }

    // Active skill 101 (controllable, effect 11) and 102 (plain, effect 12); effect 11 shows once,
    // effect 12 three times.
    static void loadSkills()
    {
        // The tables have to be in GameSkillManager before a trigger push names their ids. It does
        // not matter whether the battle is built before or after: both orders are used below.
        qv::rsp_active_skill skills;
        for (int id : {101, 102}) {
            qv::obj_active_skill* row = skills.add_skills();
            row->set_skillid(id);
            row->set_cdtype(id == 101 ? 1 : 0);
            row->set_skillname("s");
            row->set_skilldesc("d");
            // Ties each skill to its effect by number: 101 - 90 = 11 and 102 - 90 = 12, the two
            // ids filled in below.
            row->set_effectid(id - 90);
        }
        GameSkillManager::getInstance()->onRspActiveSkill(skills);
        qv::rsp_skill_effect effects;
        for (int id : {11, 12}) {
            qv::obj_skill_effect* row = effects.add_effects();
            row->set_effectid(id);
            row->set_showfile("fx" + std::to_string(id));
            row->set_count(id == 11 ? 1 : 3);
        }
        GameSkillManager::getInstance()->onRspSkillEffect(effects);
    }

    // Appends one entry to the push. Action 0 starts an effect and action 1 removes one; index is
    // the number by which later entries and removals find it. The returned entry still belongs to
    // msg, so a caller may add chain fields to it but must not use it after msg is gone.
    static qv::obj_trigger_effect* addTrigger(qv::rsp_notify_trigger_effect& msg, int caster, int skill, int effect,
                                              int action, int index)
    {
        qv::obj_trigger_effect* e = msg.add_effects();
        e->set_fromeuserid(caster);
        e->set_skillid(skill);
        e->set_effectid(effect);
        e->set_action(action);
        e->set_direction(90);
        e->set_pt(GameComm::makeFightPt(500, 500));
        e->set_time(1);
        e->set_index(index);
        return e;
    }

    // Appends one fighter at (400, 400). The tests use opt 0 to add a fighter or refresh one
    // already there, and opt 2 to remove one.
    static void addMemberTo(qv::rsp_fight_scene& scene, int uid, int sprite, int opt)
    {
        qv::obj_fightuser* member = scene.add_members();
        member->set_userid(uid);
        member->set_opt(opt);
        member->mutable_objspirite()->set_spiriteid(sprite);
        member->mutable_objspirite()->set_ptx(400);
        member->mutable_objspirite()->set_pty(400);
    }

    // Builds the battle with the skills above and starts the own controllable effect of skill 101
    // (index 5, pointing at 90).
    void buildWithControlledEffect()
    {
        // Skills go in first, since the trigger push below looks up skill 101 and effect 11.
        loadSkills();
        build();
        qv::rsp_notify_trigger_effect start;
        addTrigger(start, kMe, 101, 11, 0, 5);
        fight()->onRspNotifyTriggerEffect(start);
        // A failure here returns only from this helper, which is why its callers ask
        // HasFatalFailure() before they go on.
        ASSERT_EQ(handler()->getControlledSkill(), 101);
    }

    // Not owned. It is null until build() or the test itself stores the loaded scene, and
    // handler() depends on it.
    SceneFight* layer = nullptr;
};

TEST_F(FightMapTest, TheSceneFileGivesSizeBuildingsBushesAndLayersAndTheTilesFillTheGrid)
{
    build(41, 101);  // 1300 x 1100
    EXPECT_EQ(map()->getMapSize().width, 1300);
    EXPECT_EQ(map()->getMapSize().height, 1100);
    EXPECT_EQ(map()->getBuildings().size(), 2u);
    EXPECT_EQ(map()->getBushes().size(), 2u);
    engine::Node* root = map()->getMapRoot();
    ASSERT_NE(root->getChildByTag(20001), nullptr);
    EXPECT_EQ(root->getChildByTag(20001)->getLocalZOrder(), 7);
    EXPECT_EQ(root->getChildByTag(30001)->getLocalZOrder(), 0);
    // Counts only untagged sprites (tag -1) that are 512 wide, which keeps the tagged children of
    // the scene file, such as 20001 and 30001, out of the number.
    int tiles = 0;
    for (engine::Node* child : root->getChildren())
        if (dynamic_cast<engine::Sprite*>(child) && child->getTag() == -1 && child->getContentSize().width == 512)
            ++tiles;
    EXPECT_EQ(tiles, 4);
    // The building at (390, 440) 192 x 64 blocks a circle touching it; the bush at (260, 770) hides a point.
    std::vector<engine::Node*> hit;
    // The touched nodes come back through hit, so the vector must be empty beforehand for its size
    // to count this call alone.
    map()->checkWithBuild(engine::Vec2(480, 430), 20, hit);
    EXPECT_EQ(hit.size(), 1u);
    EXPECT_NE(map()->checkWithTrigger(engine::Vec2(300, 800)), nullptr);
    EXPECT_EQ(map()->checkWithTrigger(engine::Vec2(100, 100)), nullptr);
}

TEST_F(FightMapTest, MovesAndCorrectionsReachTheFightersTheyName)
{
    build();
    FightMember* rival = map()->getMemberByUid(kRival, false);
    ASSERT_NE(rival, nullptr);
    qv::rsp_notify_move move;
    move.set_moveuser(kRival);
    move.set_direction(90);
    move.set_pt(GameComm::makeFightPt(640, 360));
    // The real point and direction are checked straight after the message, the position of the
    // node only after a frame has run.
    fight()->onRspNotifyMove(move);
    EXPECT_FALSE(rival->isStop);
    EXPECT_EQ(rival->direction, 90);
    EXPECT_EQ(rival->realPt, engine::Vec2(640, 360));
    stepFrames(1);
    EXPECT_EQ(rival->getPosition(), engine::Vec2(640, 360)) << "the fighter is drawn at its real point";

    // Stop values stop without applying the point; an absent point changes only the direction.
    for (int stop : {-1, 400}) {
        // Both values lie outside the range 0 to 359 of real directions. The point (100, 100) is
        // sent along on purpose: if it were applied, realPt would leave (640, 360).
        move.set_direction(stop);
        move.set_pt(GameComm::makeFightPt(100, 100));
        fight()->onRspNotifyMove(move);
        EXPECT_TRUE(rival->isStop) << stop;
        EXPECT_EQ(rival->realPt, engine::Vec2(640, 360)) << stop;
    }
    move.set_direction(180);
    // The message is reused and still carries (100, 100) from the loop. Without clearing it, this
    // would be an ordinary move with a point and not the case of an absent one.
    move.clear_pt();
    fight()->onRspNotifyMove(move);
    EXPECT_EQ(rival->direction, 180);
    EXPECT_EQ(rival->realPt, engine::Vec2(640, 360));

    // A correction outside the map ends the push: the entries after it are not applied.
    qv::rsp_revise_time revise;
    // Three entries: a good one for the rival, one at x = 1600 beyond the map, and a good one at
    // (200, 200) that must be skipped because it follows the bad one.
    revise.set_synchtime(4321);
    auto* first = revise.add_members();
    first->set_userid(kRival);
    first->set_pt(GameComm::makeFightPt(800, 600));
    auto* outside = revise.add_members();
    outside->set_userid(kThird);
    outside->set_pt(GameComm::makeFightPt(1600, 100));
    auto* after = revise.add_members();
    after->set_userid(kThird);
    after->set_pt(GameComm::makeFightPt(200, 200));
    fight()->onRspReviseTime(revise);
    EXPECT_EQ(rival->realPt, engine::Vec2(800, 600));
    // (300, 300) is where the third fighter stood before, so neither of its two entries took
    // effect. The time of the push is taken over all the same, as the next check shows.
    EXPECT_EQ(map()->getMemberByUid(kThird, false)->realPt, engine::Vec2(300, 300));
    EXPECT_EQ(fight()->battleTime, 4321);
}

TEST_F(FightMapTest, AScenePushAddsRefreshesAndRemovesFightersWithTheirBars)
{
    build();
    // The third fighter gets a bar and a clone first, so that its removal has something to clean
    // up besides the fighter itself.
    ASSERT_NE(map()->AddBlood(fight()->getMemberByUserId(kThird)), nullptr);
    ASSERT_NE(map()->AddMember(fight()->getMemberByUserId(kThird), true), nullptr) << "a clone of the third";
    qv::rsp_fight_scene scene;
    scene.set_info(0);
    scene.set_synchtime(10);
    // One push covers three cases: 40004 is new, the third leaves with opt 2, and the rival is
    // already there and gets refreshed.
    addMemberTo(scene, 40004, 1004, 0);
    addMemberTo(scene, kThird, 1003, 2);
    addMemberTo(scene, kRival, 1002, 0);
    // The clone is made before the push is handled, so the record check below shows that the
    // refresh reaches clones and not only the fighter itself.
    FightMember* rivalClone = map()->AddMember(fight()->getMemberByUserId(kRival), true);
    ASSERT_NE(rivalClone, nullptr);
    fight()->onRspFightScene(scene);
    EXPECT_EQ(rivalClone->getRecord(), fight()->getMemberByUserId(kRival)) << "the clone shows its member's data";
    EXPECT_NE(map()->getMemberByUid(40004, false), nullptr);
    // The second argument of getMemberByUid picks the fighter (false) or its clone (true), so both
    // lookups are needed to show that nothing of the third is left.
    EXPECT_EQ(map()->getMemberByUid(kThird, false), nullptr);
    EXPECT_EQ(map()->getMemberByUid(kThird, true), nullptr) << "the clone stayed";
    EXPECT_EQ(map()->getBloodByUid(kThird), nullptr) << "the bar of a removed fighter stayed";
}

TEST_F(FightMapTest, ABrokenEffectChainDropsTheRestOfThePush)
{
    loadSkills();
    build();
    qv::rsp_notify_trigger_effect push;
    // This entry is valid and stays. The next one hangs on an effect index that does not exist,
    // and the last one is valid again but comes after the break.
    addTrigger(push, kRival, 102, 12, 0, 7);
    qv::obj_trigger_effect* chained = addTrigger(push, kRival, 102, 12, 0, 8);
    chained->set_touserid(kMe);
    chained->set_fromeffectindex(99);  // no effect 99 exists
    addTrigger(push, kRival, 102, 12, 0, 9);
    fight()->onRspNotifyTriggerEffect(push);
    // Three and not six or nine: effect 12 has a count of 3, and only the entry with index 7 was
    // carried out.
    ASSERT_EQ(map()->getEffects().size(), 3u) << "count 3 puts three effects of index 7";
    for (const auto& effect : map()->getEffects()) EXPECT_EQ(effect->index, 7);
    EXPECT_EQ(map()->getEffectByIndex(9), nullptr);

    qv::rsp_notify_trigger_effect remove;
    // The three effects share index 7, so one removal leaves 3 - 1 = 2. Clearing them would take
    // one removal for each.
    addTrigger(remove, kRival, 102, 12, 1, 7);
    fight()->onRspNotifyTriggerEffect(remove);
    EXPECT_EQ(map()->getEffects().size(), 2u) << "a removal takes the first effect of that index";
}

TEST_F(FightMapTest, SteeringIsZeroWhenAControlledEffectStartsAndEndsAndOnlyChangesAreSent)
{
    // The connection comes first because a turn is recorded only if it could be sent; without it
    // the steering would stay 0.
    connectGame();
    buildWithControlledEffect();
    if (HasFatalFailure()) return;
    EXPECT_EQ(handler()->getSteering(), 0);
    EXPECT_TRUE(map()->getMyself()->isImmobile);
    // The effect points at 90; a stick to the right turns it one way and stays there.
    handler()->onPlayerMove(kDt, 1, 0);
    EXPECT_EQ(handler()->getSteering(), 1);
    // A stick at (1, 0.1) points at about 6 degrees, still on the same side of 90 as (1, 0), so
    // the value stays 1.
    handler()->onPlayerMove(kDt, 1, 0.1f);
    EXPECT_EQ(handler()->getSteering(), 1);
    // A stick at (-1, 0.1) points at about 174 degrees, on the other side of 90, so the sign flips
    // to -1.
    handler()->onPlayerMove(kDt, -1, 0.1f);
    EXPECT_EQ(handler()->getSteering(), -1);
    EXPECT_EQ(fight()->lastDirection, -1) << "the fighter walked while steering";

    qv::rsp_notify_trigger_effect end;
    // Action 1 with index 5 ends the effect that buildWithControlledEffect() started. The handler
    // must then let go of the skill and free the fighter, or the stick would stay tied up.
    addTrigger(end, kMe, 101, 11, 1, 5);
    fight()->onRspNotifyTriggerEffect(end);
    EXPECT_EQ(handler()->getControlledSkill(), 0);
    EXPECT_EQ(handler()->getSteering(), 0);
    EXPECT_FALSE(map()->getMyself()->isImmobile);
    handler()->onPlayerMove(kDt, 0, 1);
    EXPECT_EQ(fight()->lastDirection, 90) << "after the effect the stick walks again";
}

TEST_F(FightMapTest, AnEndTimeFiveSecondsAheadReplacesTheTimerByTheBigNumber)
{
    // With 120 seconds left the battle shows the ordinary timer and no big number, which is the
    // state the new end time has to replace.
    build(41, 100, 120);
    ASSERT_NE(handler()->getMatchTimer(), nullptr);
    EXPECT_EQ(handler()->getLastTenNumber(), nullptr);
    const int now = GameManager::getInstance()->getPreciseServerTime();
    handler()->initEndTime(now + 5);
    EXPECT_EQ(handler()->getMatchTimer(), nullptr);
    ASSERT_NE(handler()->getLastTenNumber(), nullptr);
    EXPECT_EQ(handler()->getLastTenNumber()->getValue(), 5);
    // The new end differs from the running count by one second and is ignored; if it were taken,
    // the number would jump from 5 to 6.
    handler()->initEndTime(now + 6);  // a second off: no correction
    EXPECT_EQ(handler()->getLastTenNumber()->getValue(), 5);
    // At 60 frames a second, 70 frames are about 1.2 seconds, enough for one tick from 5 to 4 with
    // some margin.
    stepFrames(70);
    EXPECT_EQ(handler()->getLastTenNumber()->getValue(), 4);
    // 370 frames in total are about 6.2 seconds: five to count down to 0 and one more until the
    // number is taken away.
    stepFrames(60 * 5);
    EXPECT_EQ(handler()->getLastTenNumber(), nullptr) << "the number goes a second after 0";
}

TEST_F(FightMapTest, RejoiningKeepsBuildingsAndBushesAndRebuildsTheFighters)
{
    build();
    FightBlood* staleBar = map()->AddBlood(fight()->getMemberByUserId(kRival));
    ASSERT_NE(staleBar, nullptr);
    // Holds a reference so that the old bar's memory cannot be handed to a new bar. Otherwise a
    // fresh bar might get the same address and the pointer comparison below would fail for no
    // reason.
    engine::RefPtr<FightBlood> keepStale(staleBar);
    FightPlayer* before = map()->getMyself();
    ASSERT_NE(before, nullptr);
    EXPECT_TRUE(layer->reinit());
    EXPECT_EQ(map()->getBuildings().size(), 2u);
    EXPECT_EQ(map()->getBushes().size(), 2u);
    EXPECT_NE(map()->getMyself(), nullptr);
    EXPECT_NE(map()->getMyself(), before);
    // The list holds the rival and the third fighter; the own fighter is reached through
    // getMyself(). With its bar that makes the three bars checked next.
    EXPECT_EQ(map()->getMembers().size(), 2u);
    // The rebuilt fighters lay new bars; the old ones are gone.
    EXPECT_EQ(map()->getBars().size(), 3u);
    for (const auto& bar : map()->getBars()) EXPECT_NE(bar.get(), staleBar) << "a stale bar survived the rejoin";
    // Runs the rebuilt scene for two frames, so that anything still pointing at the old fighters
    // would show up in their updates.
    stepFrames(2);
}

TEST_F(FightMapTest, ASteeringTurnThatCouldNotGoOutIsSentOnceItCan)
{
    buildWithControlledEffect();
    if (HasFatalFailure()) return;
    handler()->onPlayerMove(kDt, 1, 0);  // no connection yet
    EXPECT_EQ(handler()->getSteering(), 0) << "a turn that did not go out is not the effect's side";
    // The same stick is repeated once the connection exists. Had the failed turn been stored as 1,
    // this second call would look like no change.
    connectGame();
    handler()->onPlayerMove(kDt, 1, 0);
    EXPECT_EQ(handler()->getSteering(), 1);
}

TEST_F(FightMapTest, ARejoinWhileSteeringEndsTheSteeringAndTheStickWalksTheFighterAgain)
{
    using Code = engine::EventTouch::EventCode;
    connectGame();
    buildWithControlledEffect();
    if (HasFatalFailure()) return;
    // A finger on the stick steers the effect (pointing at 90) instead of walking.
    touch(Code::Began, 1, 400, 420);
    // The finger moves 100 points to the right of where it went down, which is direction 0 and so
    // a turn away from 90.
    touch(Code::Moved, 1, 500, 420);
    stepFrames(2);
    // Asserted rather than expected, because the rejoin below proves nothing unless steering is
    // really under way.
    ASSERT_EQ(handler()->getSteering(), 1);
    ASSERT_EQ(fight()->lastDirection, -1);

    // The rejoin: a second battle start frees the records, the scene rebuilds its fighters, and
    // the effect is gone with them.
    startBattle();
    ASSERT_TRUE(layer->reinit());
    EXPECT_EQ(handler()->getControlledSkill(), 0);
    EXPECT_EQ(handler()->getSteering(), 0);
    EXPECT_FALSE(map()->getMyself()->isImmobile);
    // There is no second Began: finger 1 was never lifted, so the stick must outlive the rejoin.
    // The point is 100 above the start, which gives direction 90.
    touch(Code::Moved, 1, 400, 520);
    stepFrames(2);
    EXPECT_EQ(fight()->lastDirection, 90) << "the same finger walks the rebuilt fighter";
    touch(Code::Ended, 1, 400, 520);
    stepFrames(1);
    EXPECT_EQ(fight()->lastDirection, -1);
}

TEST_F(FightMapTest, AMapWithoutTheOwnFighterCarriesOn)
{
    // The last argument leaves the own fighter out of the battle. build() has no such argument, so
    // the scene is loaded by hand here.
    startBattle(41, 100, 180, false);
    layer = enterAndLoad();
    ASSERT_NE(map(), nullptr);
    EXPECT_EQ(map()->getMyself(), nullptr);
    EXPECT_EQ(map()->getMembers().size(), 2u);
    // With no own fighter there is nobody to walk. Nothing is checked afterwards; this call and
    // the frames after it only have to return.
    handler()->onPlayerMove(kDt, 1, 0);
    stepFrames(3);
    qv::rsp_fight_scene scene;
    scene.set_info(0);
    scene.set_synchtime(0);
    // The own fighter arrives late, through a push, on a map that was built without it.
    addMemberTo(scene, kMe, 1001, 0);
    fight()->onRspFightScene(scene);
}

// A fighter that removes itself from the map in its own update and then reads its own fields.
class SelfRemovingMember : public FightMember {
public:
    static SelfRemovingMember* create(QuorGameObjFightUser* record)
    {
        return engine::createAutoreleased<SelfRemovingMember>(record, false);
    }
    void update(float dt) override
    {
        FightMember::update(dt);
        // The flag is set before the removal, so a further update, even one set off by the removal
        // itself, does not remove the fighter twice.
        if (!removed && FightMap::getInstance()) {
            removed = true;
            FightMap::getInstance()->DeleteMember(this);
            // Reads both the record and a field of the fighter after its removal. If DeleteMember
            // freed the object at once, these would be reads of freed memory.
            seenAfter = getUserId() + static_cast<int>(realPt.x);
        }
    }
    bool removed = false;
    // Keeps the result of the late reads so that they have a use; no test compares the value.
    int seenAfter = 0;
};

TEST_F(FightMapTest, AFighterRemovingItselfInItsUpdateStaysValidToTheEndOfTheCall)
{
    build();
    // The rival built with the battle goes first, so that the lookup at the end can only find the
    // member added here.
    map()->DeleteMember(kRival);
    // Listed as the map lists its fighters.
    SelfRemovingMember* member = SelfRemovingMember::create(fight()->getMemberByUserId(kRival));
    ASSERT_NE(member, nullptr);
    map()->getMapRoot()->addChild(member, FightMap::Z_MEMBER);
    // AddMember takes a record and not a finished fighter, so the test subclass is put into the
    // list directly. getMembers() is read-only, hence the cast.
    const_cast<std::vector<engine::RefPtr<FightMember>>&>(map()->getMembers()).emplace_back(member);
    stepFrames(3);
    EXPECT_EQ(map()->getMemberByUid(kRival, false), nullptr);
    // And an effect removed from inside a callback run by its own action.
    loadSkills();
    qv::rsp_notify_trigger_effect push;
    addTrigger(push, kThird, 102, 12, 0, 3);
    fight()->onRspNotifyTriggerEffect(push);
    ASSERT_FALSE(map()->getEffects().empty());
    FightSkillEffect* effect = map()->getEffects().front().get();
    // The callback runs as part of an action of the effect it deletes, and then still writes to
    // that effect. The object therefore has to live until the callback returns.
    effect->runAction(engine::CallFunc::create([effect] {
        FightMap::getInstance()->DeleteEffect(effect);
        effect->steering = effect->index;
    }));
    stepFrames(3);
    // Effect 12 puts three effects on the map and the callback removed one of them.
    EXPECT_EQ(map()->getEffects().size(), 2u);
}

}  // namespace

namespace {

// Adds nothing of its own. GoogleTest names a suite after its fixture class, so the display tests
// need a class to get a separate suite.
class FightHudTest : public FightMapTest {};

// Looks only at direct children of the given node, which is where the map puts its rising numbers;
// deeper ones are not counted.
int countNumbers(engine::Node* root)
{
    int n = 0;
    for (engine::Node* child : root->getChildren())
        if (dynamic_cast<WidgetNum*>(child)) ++n;
    return n;
}

TEST_F(FightHudTest, RisingNumbersTeamColoursScoreAndBullets)
{
    build();
    engine::Node* root = map()->getMapRoot();
    const int before = countNumbers(root);
    map()->AddJumpNum(engine::Vec2(100, 100), 0, false);
    EXPECT_EQ(countNumbers(root), before) << "a zero shows nothing";
    // The loss of 120 is shown as 120: the value of the number carries no sign.
    map()->AddJumpNum(engine::Vec2(100, 100), -120, false);
    ASSERT_EQ(countNumbers(root), before + 1);
    WidgetNum* shown = nullptr;
    for (engine::Node* child : root->getChildren())
        if (auto* n = dynamic_cast<WidgetNum*>(child)) shown = n;
    EXPECT_EQ(shown->getValue(), 120);
    stepFrames(70);
    EXPECT_EQ(countNumbers(root), before) << "the number goes after rising for a second";

    // Teams 5 (own), 7 and 9: colour 0 for the own team, 1 for the first other seen, 2 for the next.
    fight()->teamId = 5;
    // Team 7 comes first and takes colour 1, 5 is the own team and takes 0, and 9 takes 2. The
    // second 7 must not use up another colour. Signs are ten times the team, and an unknown team
    // such as 11 has sign 0.
    for (int team : {7, 5, 9, 7}) map()->addTeamSign(team, team * 10);
    EXPECT_EQ(map()->getTeamBloodIndex(5), 0);
    EXPECT_EQ(map()->getTeamBloodIndex(7), 1);
    EXPECT_EQ(map()->getTeamBloodIndex(9), 2);
    EXPECT_EQ(map()->getTeamSign(9), 90);
    EXPECT_EQ(map()->getTeamSign(11), 0);

    // The score: a rise shows a number at the own fighter, a lower value only changes the label.
    const int numbers = countNumbers(root);
    layer->refreshMyScore(30);
    EXPECT_EQ(layer->getScoreLabel()->getString(), "30");
    EXPECT_EQ(countNumbers(root), numbers + 1);
    // Neither an equal score nor a lower one adds a number. No frame runs in between, so the
    // number from the rise to 30 is still there and the count stays one above the start.
    layer->refreshMyScore(30);
    layer->refreshMyScore(10);
    EXPECT_EQ(layer->getScoreLabel()->getString(), "10");
    EXPECT_EQ(countNumbers(root), numbers + 1);
}

TEST_F(FightHudTest, ASpriteWithoutBulletsShowsTheNoBulletText)
{
    // The own fighter lays the bullet row out when it is built: its sprite is set before the battle.
    startBattle();
    QuorGameObjFightUser* me = fight()->getMySelf();
    ASSERT_NE(me, nullptr);
    // Changed on the record before the scene loads, so that the own fighter is built with this
    // sprite.
    me->getFightSprite()->spiriteid = 1005;  // no bullets in its row
    layer = enterAndLoad();
    ASSERT_NE(layer, nullptr);
    layer->refreshBullet(me);
    bool text = false;
    // Searches two levels down because the text sits inside a child of the layer. It is compared
    // with the same string lookup the game uses, not with a fixed wording.
    for (engine::Node* child : layer->getChildren())
        for (engine::Node* inner : child->getChildren())
            if (auto* label = dynamic_cast<engine::Label*>(inner))
                if (label->getString() == FightUtil::str(375)) text = true;
    EXPECT_TRUE(text);
}

TEST_F(FightHudTest, TheTutorialHasNoLatencyDisplayAndAsksBeforeLeaving)
{
    startBattle();
    layer = enterAndLoad(true);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getPing(), nullptr);
    EXPECT_TRUE(fight()->tutorialBattle);
    EXPECT_EQ(fight()->onReqMove(1, 0, false), 0) << "the tutorial sends nothing";
    // The click only opens a dialog on the layer. The fight scene must still be running until the
    // question is answered.
    layer->onClickExitGuide(nullptr);
    DialogCommon* box = nullptr;
    for (engine::Node* child : layer->getChildren())
        if (auto* d = dynamic_cast<DialogCommon*>(child)) box = d;
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(director()->getRunningScene()->getTag(), SceneFight::TAG_SCENE_FIGHT);
    // The answer is handed straight to the callback instead of clicking the box. Button 1 is the
    // one that confirms.
    DialogCommonResult ok;
    ok.button = 1;
    layer->onClickSureToExitGame(&ok);
    // The change of scene is looked for only after two frames, as the director needs to run before
    // the new scene is current.
    stepFrames(2);
    EXPECT_EQ(director()->getRunningScene()->getTag(), 9100021);
}

}  // namespace
