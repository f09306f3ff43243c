// Fighters on a headless battle map with the frame loop stepped: death and revival, clones, health
// numbers, damage-over-time tickers, statuses, buffs, move skills and the local fighter's marks.
#include "tests/Classes/fight/FightTestFixture.h"

#include "Widget/WidgetNum.h"
#include "engine/render/Label.h"
#include "fight/FightBlood.h"
#include "fight/FightDot.h"
#include "fight/FightHandler.h"
#include "fight/FightMap.h"
#include "fight/FightMember.h"
#include "fight/FightPlayer.h"

#include "msg_fight.pb.h"
#include "msg_skill.pb.h"

#include <sqlite3.h>

#include <functional>

namespace {

// Ids shared by the rows of loadMoveSkills and the pushes of moveSkill. The dash and the long dash
// get identical move rows; the one difference set up here is that sprite 1007 lists the long dash
// as its second skill.
constexpr int kDash = 701;
constexpr int kLongDash = 702;
constexpr int kBlink = 703;
// Goes into the sprite rows as their volume. The effect positions expected below are multiples of
// it, so a change here moves both sides together.
constexpr float kRadius = 40;

// Drives fighters the way the server does: a test builds a protobuf message, hands it to the fight
// handler, and reads the result back from the member, its bar and its tagged child nodes. Effects
// of a push are visible as soon as the handler returns; anything timed needs frames to be stepped
// first.
class FightMemberTest : public FightTest {
protected:
    // The sprite, skill and buff tables go in before the battle starts, so the fighters are
    // created with their data already present. A failed assertion inside a helper leaves just that
    // helper, but GoogleTest then skips the test body.
    void SetUp() override
    {
        FightTest::SetUp();
        loadBodies();
        loadMoveSkills();
        writeBuffTable();
        startBattle();
        layer = enterAndLoad();
        ASSERT_NE(map(), nullptr);
    }

    static FightMap* map() { return FightMap::getInstance(); }
    // The second argument picks between fighters that share a uid: false asks for the original,
    // true for its clone.
    static FightMember* rival() { return map()->getMemberByUid(kRival, false); }

    // Sprite rows with a body of radius 40; 1007's second skill is the long dash.
    static void loadBodies()
    {
        qv::rsp_spirit table;
        for (int id : {1001, 1002, 1003, 1004, 1005, 1007}) {
            qv::obj_spirite* row = table.add_spirites();
            row->set_spiriteid(id);
            row->set_isopen(1);
            row->set_view(300);
            // The volume is the body radius in map points, an integer field, so a fractional
            // kRadius would be cut here while the expectations kept the fraction.
            row->set_volume(static_cast<int>(kRadius));
            row->set_maxbulletcnt(3);
            // Without this line nothing in the tables would tell the long dash from the plain one,
            // and its expected travel time of 1.0 s would have no source.
            if (id == 1007) row->set_activeskill2(kLongDash);
        }
        GameRoleManager::getInstance()->onRspSprite(table);
    }

    // A dash (500 ms, reach 400), the long dash and a blink (action 3, 400 ms); 100 ms start and end.
    static void loadMoveSkills()
    {
        qv::rsp_active_skill skills;
        for (int id : {kDash, kLongDash, kBlink}) {
            qv::obj_active_skill* row = skills.add_skills();
            row->set_skillid(id);
            row->set_skillname("m");
            row->set_skilldesc("d");
        }
        GameSkillManager::getInstance()->onRspActiveSkill(skills);
        qv::rsp_moveskill_info moves;
        moves.set_userid(kMe);
        for (int id : {kDash, kLongDash, kBlink}) {
            qv::obj_moveskill_info* row = moves.add_infos();
            row->set_skillid(id);
            row->set_qseffect("dash_start");
            row->set_qseffecttime(100);
            row->set_actioneffect("dash_trail");
            // The action selects the kind of movement: 1 travels to the target over time, 3 waits
            // and then jumps there.
            row->set_action(id == kBlink ? 3 : 1);
            row->set_actiontime(id == kBlink ? 400 : 500);
            // The reach scales the travel time of a dash: 200 points are half of 400, so the 500
            // ms action takes 250 ms.
            row->set_maxmove(400);
            row->set_endeffect("dash_end");
            row->set_endeffecttime(100);
            row->set_qsmusic("dash");  // five characters: plays nothing
        }
        GameSkillManager::getInstance()->onRspMoveSkillInfo(moves);
    }

    // One buff row: bits 0x6, effect "buff_speed" behind the fighter (position type 4).
    void writeBuffTable()
    {
        // Must be the path the game itself computes, since loadBuffDB at the end takes no argument
        // and finds the file on its own.
        const std::string path = GameComm::getDBFilePath("localdata.db");
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        // CREATE TABLE has no IF NOT EXISTS, so a tBuff left over from an earlier run makes this
        // statement fail. The database has to start without that table for every test.
        ASSERT_EQ(sqlite3_exec(db,
                               "CREATE TABLE tBuff(fId INTEGER PRIMARY KEY, fBuff INTEGER, fFile TEXT, "
                               "fPositionType INTEGER, fSound TEXT);"
                               "INSERT INTO tBuff VALUES(1, 6, 'buff_speed', 4, 'buff_sound');"
                               "INSERT INTO tBuff VALUES(2, 8, '../up', 1, '');",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        // The connection is closed before the game loads the table from the same file.
        sqlite3_close(db);
        PlayerLocalDataManager::getInstance()->loadBuffDB();
    }

    // A scene push naming one member; `edit` sets the sprite fields it carries.
    static void push(int uid, const std::function<void(qv::obj_fight_spirite&)>& edit)
    {
        qv::rsp_fight_scene scene;
        scene.set_info(0);
        scene.set_synchtime(0);
        qv::obj_fightuser* member = scene.add_members();
        member->set_userid(uid);
        member->set_opt(0);
        qv::obj_fight_spirite* sprite = member->mutable_objspirite();
        // Any uid other than kMe is sent with sprite 1002. That suits the rival, the one other
        // fighter these tests push.
        sprite->set_spiriteid(uid == kMe ? 1001 : 1002);
        // Runs after the defaults are set, so an edit can add fields or override the sprite id.
        // The message is handled right after it, before push returns.
        edit(*sprite);
        fight()->onRspFightScene(scene);
    }

    // The status is a full set of bits that replaces the previous one: pushing 0x2 after 0x1 | 0x2
    // ends 0x1.
    static void pushStatus(int uid, int status)
    {
        push(uid, [status](qv::obj_fight_spirite& s) { s.set_status(status); });
    }

    // Counts the number widgets that are direct children of the map root. Widgets from earlier
    // pushes may still be there, so callers compare a count before and after instead of expecting
    // a total.
    int numbersOnMap() const
    {
        int count = 0;
        for (engine::Node* child : map()->getMapRoot()->getChildren())
            if (dynamic_cast<WidgetNum*>(child)) ++count;
        return count;
    }

    // Converts at 60 frames a second and rounds to the nearest frame, so 0.35 s is 21 frames even
    // if float error leaves the product just below 21.
    void stepSeconds(float seconds) { stepFrames(static_cast<int>(seconds * 60 + 0.5f)); }

    SceneFight* layer = nullptr;
};

// Status 8 hides the body and the bar at once and starts a death phase with its own effect, tag
// 300002. The checks at 4.5 s and 5.1 s bracket its end. The phase must not be an action of the
// member, because stopAllActions would then cancel it and leave the fighter immobile.
TEST_F(FightMemberTest, DeathLastsFiveSecondsWhateverStopsTheFightersActions)
{
    FightMember* member = rival();
    ASSERT_NE(member, nullptr);
    pushStatus(kRival, 8);
    EXPECT_FALSE(member->getBody()->isVisible());
    EXPECT_FALSE(map()->getBloodByUid(kRival)->isVisible());
    EXPECT_TRUE(member->isImmobile);
    EXPECT_NE(member->getChildByTag(300002), nullptr) << "the death effect";
    stepSeconds(4.5f);
    // A stop push or a finished move skill stops the fighter's actions: the revive must survive it.
    member->stopAllActions();
    member->clearMoveeffectList(0);
    EXPECT_NE(member->getChildByTag(300002), nullptr);
    stepSeconds(0.6f);
    EXPECT_EQ(member->getChildByTag(300002), nullptr);
    EXPECT_FALSE(member->getBody()->isVisible()) << "still dead: stays hidden";
    EXPECT_NE(member->getChildByTag(300001), nullptr) << "status exactly 8 shows the waiting effect";
    // The hold ends with the death phase, not with the status: the fighter may move again while
    // its body is still hidden.
    EXPECT_FALSE(member->isImmobile);

    // Clearing the status is what brings the body and bar back and removes the waiting effect; the
    // end of the five seconds does neither.
    pushStatus(kRival, 0);
    EXPECT_TRUE(member->getBody()->isVisible());
    EXPECT_TRUE(map()->getBloodByUid(kRival)->isVisible());
    EXPECT_EQ(member->getChildByTag(300001), nullptr);
}

// The waiting effect depends on the whole status being equal to 8, while hiding depends on the
// bit. Status 9 has the bit set, so the body stays hidden, but it is not 8, so tag 300001 never
// appears.
TEST_F(FightMemberTest, DeathWithOtherBitsEndsWithoutTheWaitingEffect)
{
    pushStatus(kRival, 8 | 1);
    stepSeconds(5.2f);
    EXPECT_EQ(rival()->getChildByTag(300001), nullptr);
    EXPECT_FALSE(rival()->getBody()->isVisible());
}

// Bit 0x1000 puts an effect on the original at once, and the clone follows after a delay that ends
// between 0.4 s and 0.6 s.
TEST_F(FightMemberTest, ACloneAppearsBesideItsOriginalAndRemovesItselfInItsOwnUpdate)
{
    FightMember* member = rival();
    // Gives the original a known point: the clone is expected 100 points to the right of it, so
    // 900 becomes 1000 with y unchanged.
    member->realPt = engine::Vec2(900, 400);
    pushStatus(kRival, 0x1000);
    EXPECT_NE(member->getChildByTag(300009), nullptr);
    stepSeconds(0.4f);
    EXPECT_EQ(map()->getMemberByUid(kRival, true), nullptr);
    stepSeconds(0.2f);
    FightMember* clone = map()->getMemberByUid(kRival, true);
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->getPosition(), engine::Vec2(1000, 400));
    EXPECT_TRUE(clone->isClone);
    // The clone is an entry of its own in the member list, which has 3 entries with it and 2 once
    // it is gone.
    EXPECT_EQ(map()->getMembers().size(), 3u);

    // The effect on the original disappears within the push, but the clone needs a frame, because
    // it leaves during its own update. Code that clears the status must expect the clone to
    // outlive the call.
    pushStatus(kRival, 0);
    EXPECT_EQ(member->getChildByTag(300009), nullptr);
    stepFrames(1);
    EXPECT_EQ(map()->getMemberByUid(kRival, true), nullptr);
    EXPECT_EQ(map()->getMembers().size(), 2u);
    // Bars are looked up by uid and the clone has the uid of its original, so removing the clone
    // must not take this bar along.
    EXPECT_NE(map()->getBloodByUid(kRival), nullptr) << "the original keeps its bar";
    // Keeps the loop running after the removal, so the frames that follow a member leaving the
    // list are covered too.
    stepFrames(2);
}

// A number rises for a loss of either fighter, but for a gain only on the local one. An unchanged
// value shows nothing.
TEST_F(FightMemberTest, HealthNumbersShowLossesAndOnlyTheOwnGains)
{
    struct Case {
        int uid;
        int from, to;
        bool shown;
    };
    const Case cases[] = {{kRival, 500, 400, true},
                          {kRival, 400, 450, false},
                          {kMe, 500, 400, true},
                          {kMe, 400, 450, true},
                          {kMe, 450, 450, false}};
    for (const Case& c : cases) {
        // Brings the record to the starting value first. This push can raise a number itself, as
        // from 450 back to 500, so the count is taken after it.
        push(c.uid, [&](qv::obj_fight_spirite& s) { s.set_blood(c.from); });
        const int before = numbersOnMap();
        push(c.uid, [&](qv::obj_fight_spirite& s) { s.set_blood(c.to); });
        EXPECT_EQ(numbersOnMap() - before, c.shown ? 1 : 0) << c.uid << ": " << c.from << " -> " << c.to;
        EXPECT_EQ(map()->getBloodByUid(c.uid)->getShownHp(), c.to);
        // The fill is a percentage of a maximum of 500: 400 gives 80 and 450 gives 90.
        EXPECT_FLOAT_EQ(map()->getBloodByUid(c.uid)->getFill(), c.to * 100.0f / 500);
    }
}

TEST_F(FightMemberTest, BarTicksFollowTheMaximum)
{
    struct Case {
        int max;
        size_t ticks;
    };
    // The cases run on one bar in this order, so ticks have to be rebuilt on each push: the last
    // case must drop the two ticks left by 1000.
    for (const Case& c : {Case{350, 0}, Case{700, 1}, Case{1000, 2}, Case{0, 0}}) {
        push(kRival, [&](qv::obj_fight_spirite& s) {
            s.set_maxblood(c.max);
            s.set_blood(300);
        });
        FightBlood* bar = map()->getBloodByUid(kRival);
        EXPECT_EQ(bar->getTickLayer()->getChildrenCount(), c.ticks) << c.max;
        // 300 health over a maximum of 0 has no ratio, so the fill is expected to be 0 and not the
        // result of a division.
        if (c.max == 0) {
            EXPECT_EQ(bar->getFill(), 0) << "a maximum of 0 shows an empty bar";
        }
    }
}

// Follows two tickers through start, extension, cancellation and expiry. Their ticks change the
// shown health alone; the record keeps 500, which is why any later push puts the bar back there.
TEST_F(FightMemberTest, ADamageOverTimeTickerMergesByIdTicksAndEnds)
{
    // End times are compared with this clock, so 1003 lies three units ahead. The test moves it by
    // hand.
    GameManager::getInstance()->setServerTime(1000);
    auto dot = [](int id, int type, int opt, int end) {
        // Captures by value, because the returned function runs after the parameters of dot have
        // gone out of scope.
        return [=](qv::obj_fight_spirite& s) {
            qv::obj_dot_info* d = s.add_dots();
            d->set_dotid(id);
            d->set_type(type);
            d->set_opt(opt);
            d->set_endtime(end);
            // The period is in milliseconds: 1000 gives one tick a second, each taking 50 from the
            // shown health.
            d->set_pertime(1000);
            d->set_per(-50);
        };
    };
    FightMember* member = rival();
    FightBlood* bar = map()->getBloodByUid(kRival);
    push(kRival, dot(1, 0, 1, 1003));
    ASSERT_EQ(member->getDots().size(), 1u);
    EXPECT_EQ(bar->getShownHp(), 450) << "one tick at once";
    // Just past the second tick at 1.0 s and well before the third at 2.0 s, so 450 drops to 400
    // exactly once.
    stepSeconds(1.05f);
    EXPECT_EQ(bar->getShownHp(), 400);
    push(kRival, dot(1, 0, 1, 1005));
    EXPECT_EQ(member->getDots().size(), 1u) << "the same id extends the running ticker";
    EXPECT_EQ(member->getDotById(1)->getEndTime(), 1005);
    EXPECT_EQ(bar->getShownHp(), 500) << "the push sets the bar back to the record";
    push(kRival, dot(2, 1, 1, 1005));
    EXPECT_EQ(member->getDots().size(), 2u);
    EXPECT_EQ(bar->getShownHp(), 500) << "type 1 never changes the bar";
    EXPECT_TRUE(fight()->getMemberByUserId(kRival)->getFightSprite()->dots.empty()) << "entries are consumed";

    // An opt of 0 ends the ticker with this id whatever its end time; ticker 1 goes on.
    push(kRival, dot(2, 1, 0, 0));
    EXPECT_EQ(member->getDots().size(), 1u) << "an inactive entry ends its ticker";
    // Exactly the end time of ticker 1, which shows that reaching the end is enough and that it
    // need not be passed.
    GameManager::getInstance()->setServerTime(1005);
    stepFrames(1);
    EXPECT_TRUE(member->getDots().empty()) << "the end time ends the ticker";
    stepFrames(2);
}

// Dropping bits one push at a time shows which effect belongs to which: 0x1 owns tag 300006, 0x2
// owns 300003 and 0x400 owns 300008. Status 0x2 alone holds the fighter, 0x400 does not.
TEST_F(FightMemberTest, StatusesShowTheirEffectsAndHoldTheFighter)
{
    FightMember* member = rival();
    pushStatus(kRival, 0x1 | 0x2);
    EXPECT_NE(member->getChildByTag(300006), nullptr);
    EXPECT_NE(member->getChildByTag(300003), nullptr);
    EXPECT_TRUE(member->isImmobile);
    // With a radius of 40 this is (40, 80), the middle of the top edge of an 80 by 80 body whose
    // corner is the origin.
    EXPECT_EQ(member->getChildByTag(300006)->getPosition(), engine::Vec2(kRadius, 2 * kRadius)) << "above";
    pushStatus(kRival, 0x2);
    EXPECT_EQ(member->getChildByTag(300006), nullptr);
    EXPECT_TRUE(member->isImmobile);
    pushStatus(kRival, 0x400);
    EXPECT_NE(member->getChildByTag(300008), nullptr);
    EXPECT_EQ(member->getChildByTag(300003), nullptr);
    EXPECT_FALSE(member->isImmobile);
}

// A buff row applies when every one of its bits is set: 0x7 & 6 is 6, so the effect shows, while
// 0x4 & 6 is 4, so it goes.
TEST_F(FightMemberTest, ABuffShowsWhileEveryBitIsSetAndStaysBehindTheFighter)
{
    FightMember* member = rival();
    engine::Node* holder = member->getBuffHolder();
    push(kRival, [](qv::obj_fight_spirite& s) { s.set_buffs(0x7); });
    // The tag is built from the bit mask of the row, 6, and not from its id, 1.
    engine::Node* effect = holder->getChildByTag(400001 + 6);
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(holder->getChildByTag(400001 + 8), nullptr) << "a file name that fails the check draws nothing";
    // Facing 90 degrees is up, so behind is one radius down: (0, -40). The effect follows at the
    // next frame, hence the step before the checks.
    member->setDirection(90);
    stepFrames(1);
    EXPECT_NEAR(effect->getPosition().x, 0, 1e-3);
    EXPECT_NEAR(effect->getPosition().y, -kRadius, 1e-3);
    // Directions count counter-clockwise and node rotation clockwise, so the sign flips.
    EXPECT_FLOAT_EQ(effect->getRotation(), -90);
    push(kRival, [](qv::obj_fight_spirite& s) { s.set_buffs(0x4); });
    EXPECT_EQ(holder->getChildByTag(400001 + 6), nullptr);
}

class FightMoveSkillTest : public FightMemberTest {
protected:
    // A null target leaves the point out of the message altogether, which differs from sending (0,
    // 0). Coordinates are packed as integers, so targets should be whole numbers.
    static void moveSkill(int skill, const engine::Vec2* target)
    {
        qv::rsp_norify_moveskill msg;
        msg.set_skilluserid(kRival);
        msg.set_skillid(skill);
        msg.set_direction(0);
        if (target) msg.set_pt(GameComm::makeFightPt(static_cast<int>(target->x), static_cast<int>(target->y)));
        msg.set_time(0);
        fight()->onRspNotifyMoveSkill(msg);
    }
};

// A move skill runs through a start phase of 0.1 s, the travel and an end phase of 0.1 s, and
// holds the fighter throughout.
TEST_F(FightMoveSkillTest, ADashArrivesInItsTimeAndReleasesTheFighterAfterItsEnd)
{
    struct Case {
        int skill;
        float arrives;   // after the start phase
        float released;  // after the start phase
    };
    // Half the reach takes half of 500 ms, 0.25 s, for the dash; the long dash needs four times
    // that for the same 200 points. The release times leave slack after the end phase.
    for (const Case& c : {Case{kDash, 0.25f, 0.6f}, Case{kLongDash, 1.0f, 1.35f}}) {
        FightMember* member = rival();
        // Needed for each case, since the previous one left the fighter on the target.
        member->setPosition(900, 400);
        const engine::Vec2 target(1100, 400);
        moveSkill(c.skill, &target);
        EXPECT_TRUE(member->inMoveSkill);
        EXPECT_TRUE(member->isImmobile);
        // Stops 0.05 s before arrival. The next step ends 0.05 s after it, inside the end phase,
        // so the fighter has arrived but is still held.
        stepSeconds(0.1f + c.arrives - 0.05f);
        EXPECT_LT(member->getPositionX(), 1100) << c.skill;
        stepSeconds(0.1f);
        EXPECT_NEAR(member->getPositionX(), 1100, 0.5f) << c.skill;
        EXPECT_TRUE(member->inMoveSkill) << c.skill;
        stepSeconds(c.released - c.arrives);
        EXPECT_FALSE(member->inMoveSkill) << c.skill;
        EXPECT_FALSE(member->isImmobile);
        EXPECT_TRUE(member->getMoveEffects().empty());
        EXPECT_NEAR(member->realPt.x, 1100, 0.5f) << "dead reckoning resumes where the skill ended";
    }
}

TEST_F(FightMoveSkillTest, Sprite1014VanishesDuringItsMoveSkillAndIsDrawnAgainAfterIt)
{
    FightMember* member = rival();
    member->spriteId = 1014;  // the fighter that vanishes while it moves
    member->setPosition(900, 400);
    // Both fighters must stand outside bushes, so that the opacities read below come from the move
    // skill alone.
    ASSERT_EQ(map()->checkWithTrigger(member->getPosition()), nullptr) << "outside any bush";
    ASSERT_EQ(map()->checkWithTrigger(map()->getMyself()->getPosition()), nullptr);
    const std::vector<const engine::Node*> parts = {member->getBody(), map()->getBloodByUid(kRival),
                                                    member->getChildByTag(FightMember::TAG_NAME)};
    const engine::Vec2 target(1100, 400);
    moveSkill(kDash, &target);
    // 0.3 s falls in the travel phase, which runs from 0.1 s to 0.35 s. The later step reaches 0.9
    // s, past the end at 0.45 s.
    stepSeconds(0.3f);
    ASSERT_TRUE(member->inMoveSkill);
    for (const engine::Node* part : parts) EXPECT_EQ(shownOpacity(part), 0);
    stepSeconds(0.6f);
    ASSERT_FALSE(member->inMoveSkill);
    for (const engine::Node* part : parts) EXPECT_EQ(shownOpacity(part), 255);
    member->spriteId = 1002;
}

// The action time of a blink is not scaled by distance: 300 of 400 points would give 0.3 s and a
// landing at 0.4 s, yet the fighter has not moved at 0.45 s. It lands at 0.5 s, after the full 400
// ms.
TEST_F(FightMoveSkillTest, ABlinkWaitsInPlaceThenLandsOnItsTarget)
{
    FightMember* member = rival();
    member->setPosition(900, 400);
    const engine::Vec2 target(900, 700);
    moveSkill(kBlink, &target);
    stepSeconds(0.1f + 0.35f);
    EXPECT_EQ(member->getPosition(), engine::Vec2(900, 400));
    stepSeconds(0.1f);
    EXPECT_EQ(member->getPosition(), target);
}

TEST_F(FightMoveSkillTest, WithoutATargetPointTheFighterStaysWhereItIs)
{
    FightMember* member = rival();
    member->setPosition(900, 400);
    moveSkill(kDash, nullptr);
    // Longer than the 0.7 s that the three phases last at full length, so the skill has ended even
    // if no travel is shortened.
    stepSeconds(1.0f);
    EXPECT_EQ(member->getPosition(), engine::Vec2(900, 400));
    EXPECT_FALSE(member->inMoveSkill);
}

TEST_F(FightMoveSkillTest, AStopPushMidPhasePlacesTheFighterAndReleasesItAtOnce)
{
    FightMember* member = rival();
    member->setPosition(900, 400);
    // The full reach of 400 points keeps the travel at 500 ms, so the stop at 0.2 s arrives a
    // fifth of the way along.
    const engine::Vec2 target(1300, 400);
    moveSkill(kDash, &target);
    stepSeconds(0.2f);
    EXPECT_FALSE(member->getMoveEffects().empty());
    qv::rsp_stop_moveskill stop;
    stop.set_fromuserid(kRival);
    stop.set_skillid(kDash);
    // This point lies off the path of the dash, so the fighter can only get there through the stop
    // message.
    stop.set_pt(GameComm::makeFightPt(1000, 450));
    fight()->onRspStopMoveSkill(stop);
    EXPECT_EQ(member->getPosition(), engine::Vec2(1000, 450));
    EXPECT_FALSE(member->inMoveSkill);
    EXPECT_FALSE(member->isImmobile);
    EXPECT_TRUE(member->getMoveEffects().empty());
    // Runs past 0.7 s, when the skill would have ended by itself; a phase still scheduled would
    // move the fighter toward 1300.
    stepSeconds(1.0f);
    EXPECT_EQ(member->getPosition(), engine::Vec2(1000, 450)) << "no phase of the stopped skill runs on";
}

TEST_F(FightMemberTest, TheLocalFighterIsHiddenUntilTheFirstMapUpdateAndTurnsItsArrow)
{
    // Built anew as after a rejoin: hidden with its arrow, name and bar until the map's next update.
    map()->reinit();
    // Fetched after the rebuild, because a pointer taken before it would belong to the old
    // fighter.
    FightPlayer* me = map()->getMyself();
    ASSERT_NE(me, nullptr);
    ASSERT_NE(me->getArrow(), nullptr);
    ASSERT_FALSE(me->getArrow()->getChildren().empty());
    const std::vector<const engine::Node*> parts = {me->getBody(), me->getChildByTag(FightMember::TAG_NAME),
                                                    map()->getBloodByUid(kMe), me->getArrow()->getChildren().front()};
    for (const engine::Node* part : parts) EXPECT_EQ(shownOpacity(part), 0);
    stepFrames(1);
    for (const engine::Node* part : parts) EXPECT_EQ(shownOpacity(part), 255);
    me->setIsStop(false);
    me->setDirection(90);
    stepFrames(1);
    EXPECT_FLOAT_EQ(me->getArrow()->getRotation(), -90) << "pointing up";
}

TEST_F(FightMemberTest, NamesAndBadges)
{
    const engine::Label* name = dynamic_cast<engine::Label*>(rival()->getChildByTag(FightMember::TAG_NAME));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->getString(), "P20002");

    QuorGameObjFightUser* record = fight()->getMemberByUserId(kThird);
    record->nickname = "two words";
    // The label is made when the member is added, so a changed nickname needs the member removed
    // and added again.
    map()->DeleteMember(kThird);
    FightMember* third = map()->AddMember(record, false);
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->getChildByTag(FightMember::TAG_NAME), nullptr) << "a name with a space gets no label";
    EXPECT_EQ(third->getBody()->getChildrenCount(), 1u) << "nor a shadow";

    // Each ranking names every place up to the rival's; the others go to the third fighter.
    auto rank = [](int place) {
        qv::rsp_fight_rank msg;
        msg.set_userid(kMe);
        for (int p = 1; p <= place; ++p) {
            qv::obj_fight_rank* entry = msg.add_ranks();
            entry->set_rankindex(p);
            entry->set_name("r");
            entry->set_score(10 - p);
            // For place 4 the third fighter fills entries 1 to 3 and the rival gets the fourth.
            entry->set_userid(p == place ? kRival : kThird);
        }
        fight()->onRspFightRank(msg);
    };
    // Place 4 comes last on purpose of order: the badge from place 1 must be taken off again, and
    // rankPlace falls back to -1 for anything below third.
    for (int place : {2, 1, 4}) {
        rank(place);
        // An empty sprite push follows each ranking, so the member is refreshed before its place
        // and badge are read.
        push(kRival, [](qv::obj_fight_spirite&) {});
        EXPECT_EQ(rival()->rankPlace, place <= 3 ? place : -1);
        EXPECT_EQ(rival()->getChildByTag(FightMember::TAG_BADGE) != nullptr, place <= 3) << place;
    }
}

}  // namespace
