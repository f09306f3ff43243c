// Skill effects on a built battle map: their lifetimes (flying, lasting, returning), steering, link
// beams and their boxes, a link whose source goes, and the names they take from their records.
#include "tests/Classes/fight/FightTestFixture.h"

#include "fight/FightEffectMath.h"
#include "fight/FightMap.h"
#include "fight/FightMember.h"
#include "fight/FightSkillEffect.h"
#include "support/LogCapture.h"

#include "msg_skilleffect.pb.h"

#include <cmath>

namespace {

using namespace FightEffectMath;

TEST(FightEffectMath, TheLifetimePlanFollowsDistanceSpeedLasttimeAndReturn)
{
    // The rows also show which input wins. A lasttime of 0 or less gives Server even with a
    // distance, a speed and isfollow 2. A distance without a speed gives Particle here, where
    // selfDestroy is set. For a plain flight the end is the smaller of distance / speed and
    // lasttime: 600 / 100 is 6 s of flight, ended at 2 s. With isfollow 2 half the lasttime is the
    // way out, so 1000 ms gives 0.5 s whatever 600 / 100 would say.
    struct Case {
        int distance, speed, lasttime, isfollow;
        bool selfDestroy;
        Lifetime kind;
        float fly, end;
    } cases[] = {
        {600, 1200, 2000, 0, false, Lifetime::Flying, 0.5f, 0.5f},  // flies its way in 0.5 s
        {600, 100, 2000, 0, false, Lifetime::Flying, 6, 2},         // cut at 2 s, 200 points short
        {600, 100, 1000, 2, false, Lifetime::Returning, 0.5f, 1},   // out and back
        {0, 100, 1500, 0, false, Lifetime::Lasting, 0, 1.5f},
        {600, 0, 1500, 2, true, Lifetime::Particle, 0, 0},  // no speed: its particle ends it
        {0, 0, 800, 0, false, Lifetime::Lasting, 0, 0.8f},
        {600, 1200, 0, 0, false, Lifetime::Server, 0, 0},
        {600, 1200, -5, 2, false, Lifetime::Server, 0, 0},
    };
    for (const Case& c : cases) {
        const Plan plan = planOf(c.distance, c.speed, c.lasttime, c.isfollow, c.selfDestroy);
        EXPECT_EQ(plan.kind, c.kind) << c.distance << "/" << c.speed << "/" << c.lasttime;
        EXPECT_FLOAT_EQ(plan.flySeconds, c.fly) << c.distance << "/" << c.speed << "/" << c.lasttime;
        EXPECT_FLOAT_EQ(plan.endSeconds, c.end) << c.distance << "/" << c.speed << "/" << c.lasttime;
    }
}

TEST(FightEffectMath, AnchorsOffsetTheEffectAndTurnAboutOneZero)
{
    // The box is 200 x 60, so anchors 1 and 3 shift by half its width and 2 and 4 by half its
    // height. Anchors outside 1 to 4 must skip the turn as well as the shift: (0, 0) turned 90
    // degrees about (1, 0) would land on (1, -1), not on the zero expected here.
    struct Case {
        int anchor;
        float direction;
        float x, y;
    } cases[] = {
        {1, 0, -100, 0},
        {2, 0, 0, -30},
        {3, 0, 100, 0},
        {4, 0, 0, 30},
        {0, 90, 0, 0},
        {7, 45, 0, 0},
        // (100, 0) turned 90 degrees about (1, 0): (1, 99).
        {3, 90, 1, 99},
    };
    for (const Case& c : cases) {
        const engine::Vec2 o = anchorOffset(c.anchor, 200, 60, c.direction);
        EXPECT_NEAR(o.x, c.x, 1e-2) << "anchor " << c.anchor << " at " << c.direction;
        EXPECT_NEAR(o.y, c.y, 1e-2) << "anchor " << c.anchor << " at " << c.direction;
    }
}

TEST(FightEffectMath, SteeringTurnsByTheRotateSpeedAndTheLinkBoxHasSidesOfAtLeastOneHundred)
{
    // A steer of -1 adds rotate speed times seconds and 1 subtracts it: 10 + 90 * 1 = 100 and 10 -
    // 90 * 0.5 = -35. The result isn't wrapped into 0 to 360, so callers can meet negative angles.
    EXPECT_FLOAT_EQ(steered(10, -1, 90, 1), 100);
    EXPECT_FLOAT_EQ(steered(10, 1, 90, 0.5f), -35);
    EXPECT_FLOAT_EQ(steered(10, 0, 90, 1), 10);
    EXPECT_FLOAT_EQ(steered(10, 1, 0, 1), 10);
    struct Case {
        float vx, vy, w, h;
    } cases[] = {{50, 0, 100, 100}, {300, 200, 600, 400}, {-300, -20, 600, 100}, {50, 50.5f, 100, 101}};
    // Each side is twice the size of the vector's component, sign dropped, and at least 100:
    // (-300, -20) gives 600 and, since 40 is too small, 100. The 50.5 row shows that the minimum
    // gives way just past 50.
    for (const Case& c : cases) {
        const engine::Size box = linkBox(engine::Vec2(c.vx, c.vy));
        EXPECT_FLOAT_EQ(box.width, c.w) << c.vx << "," << c.vy;
        EXPECT_FLOAT_EQ(box.height, c.h) << c.vx << "," << c.vy;
    }
}

class FightSkillEffectTest : public FightTest {
protected:
    void SetUp() override
    {
        // The order matters: the base builds the director and managers, startBattle feeds them the
        // battle message, and enterAndLoad steps frames until the loading screen is gone. The map
        // is asked for after that. A failed assert here keeps the test body from running on a null
        // map.
        FightTest::SetUp();
        startBattle();
        layer = enterAndLoad();
        ASSERT_NE(map(), nullptr);
    }

    static FightMap* map() { return FightMap::getInstance(); }

    // One effect record: `id` with the given motion; a particle name that does not exist.
    static qv::obj_skill_effect* addRecord(qv::rsp_skill_effect& table, int id, int distance, int speed, int lasttime,
                                           int isfollow = 0)
    {
        // The row belongs to the table, so callers set further fields through the returned pointer
        // before they hand the table to the skill manager.
        qv::obj_skill_effect* row = table.add_effects();
        row->set_effectid(id);
        row->set_showfile("fx_none");
        row->set_count(1);
        row->set_distance(distance);
        row->set_speed(speed);
        row->set_lasttime(lasttime);
        row->set_isfollow(isfollow);
        return row;
    }

    FightSkillEffect* add(int effectId, int index, float direction = 0, int caster = 0, int toUser = -1,
                          int fromEffect = -1, const engine::Vec2& at = engine::Vec2(500, 500))
    {
        // Goes through the map as a battle would, then looks the effect up by `index`, so a
        // refused effect comes back as null. The pointer is not retained: a test that reads an
        // effect after its removal has to hold a RefPtr to it.
        map()->AddEffect(1, caster, 0, direction, at, effectId, 1, index, 0, toUser, fromEffect);
        return map()->getEffectByIndex(index);
    }

    SceneFight* layer = nullptr;
};

TEST_F(FightSkillEffectTest, FlyingLastingAndReturningEffectsLeaveTheMapOnTime)
{
    qv::rsp_skill_effect table;
    addRecord(table, 11, 600, 1200, 2000);     // flies 600 in 0.5 s
    addRecord(table, 12, 600, 100, 2000);      // cut at 2 s
    addRecord(table, 13, 0, 0, 1000);          // lasts 1 s
    addRecord(table, 14, 600, 1200, 1000, 2);  // out 0.5 s, back 0.5 s
    addRecord(table, 15, 0, 0, 0);             // until the server removes it
    GameSkillManager::getInstance()->onRspSkillEffect(table);

    FightSkillEffect* fast = add(11, 1);
    FightSkillEffect* slow = add(12, 2, 90);
    ASSERT_NE(add(13, 3), nullptr);
    FightSkillEffect* blade = add(14, 4, 0, kRival, -1, -1, engine::Vec2(900, 400));
    ASSERT_NE(add(15, 5), nullptr);
    ASSERT_TRUE(fast && slow && blade);
    // The map lets go of both effects during the test, and their positions are read after that.
    // Without these references the later reads would touch freed nodes.
    engine::RefPtr<FightSkillEffect> keepSlow(slow);
    engine::RefPtr<FightSkillEffect> keepBlade(blade);
    stepFrames(15);  // 0.25 s
    // From x 500 at 1200 points a second, 0.25 s brings it to 800. The tolerance of 25 covers a
    // little over one frame's 20 points.
    EXPECT_NEAR(fast->getPositionX(), 800, 25) << "600 points in 0.5 s";
    EXPECT_FALSE(blade->isReturning());
    // 31 frames in all, just past the 0.5 s at which the first effect ends and the blade turns
    // back.
    stepFrames(16);  // 0.52 s
    EXPECT_EQ(map()->getEffectByIndex(1), nullptr) << "the flight's end removes it";
    EXPECT_TRUE(blade->isReturning());
    // The rival cast the blade, which started on the rival's own spot, (900, 400). The way back is
    // measured against the member itself, not against that spot.
    FightMember* rival = map()->getMemberByUid(kRival, false);
    ASSERT_NE(rival, nullptr);
    stepFrames(30);  // 1.02 s
    EXPECT_EQ(map()->getEffectByIndex(3), nullptr) << "lasttime 1000";
    EXPECT_EQ(map()->getEffectByIndex(4), nullptr) << "the returning blade goes at its whole lifetime";
    EXPECT_LT((blade->getPosition() - rival->getPosition()).length(), 30) << "it came back to its caster";
    EXPECT_NE(map()->getEffectByIndex(2), nullptr);
    stepFrames(60);  // 2.02 s
    EXPECT_EQ(map()->getEffectByIndex(2), nullptr);
    // At 100 points a second for 2 s it has risen 200 of its 600 points, from y 500 to 700.
    EXPECT_NEAR(slow->getPositionY(), 700, 10) << "removed at 2 s, 200 points short of its end";
    EXPECT_NE(map()->getEffectByIndex(5), nullptr) << "an effect without a lifetime waits for the server";
    map()->DeleteEffect(5);
    EXPECT_EQ(map()->getEffectByIndex(5), nullptr);
}

TEST_F(FightSkillEffectTest, ASteeredEffectTurnsNinetyDegreesASecond)
{
    qv::rsp_skill_effect table;
    // Distance, speed and lasttime of 0 keep the effect in place and alive for the whole two
    // seconds of steering, so the direction alone changes.
    addRecord(table, 21, 0, 0, 0)->set_rotatespeed(90);
    GameSkillManager::getInstance()->onRspSkillEffect(table);
    FightSkillEffect* effect = add(21, 1, 30);
    ASSERT_NE(effect, nullptr);
    effect->changeDirection(-1);
    stepFrames(60);
    // 30 + 90 * 1 s = 120. The tolerance is one frame's turn, 90 / 60 = 1.5 degrees.
    EXPECT_NEAR(effect->getDirection(), 120, 1.5) << "counter-clockwise";
    effect->changeDirection(1);
    stepFrames(30);
    // Half a second the other way takes 45 off: 120 - 45 = 75. A steer of 0 then has to hold that
    // angle, not return to the first one.
    EXPECT_NEAR(effect->getDirection(), 75, 1.5);
    effect->changeDirection(0);
    stepFrames(30);
    EXPECT_NEAR(effect->getDirection(), 75, 1.5);
    EXPECT_NEAR(effect->getPositionX(), 500, 0.01) << "steering turns it, it doesn't move it";
}

TEST_F(FightSkillEffectTest, ALinkSpansItsSourceAndTargetAndGoesThroughTheMapWithItsSource)
{
    qv::rsp_skill_effect table;
    addRecord(table, 31, 0, 0, 0);
    addRecord(table, 32, 0, 0, 0);
    GameSkillManager::getInstance()->onRspSkillEffect(table);
    // The source goes on the map first, since the link names it by its index, 3.
    ASSERT_NE(add(31, 3), nullptr);
    // From effect 3 at (500, 500) to the rival at (900, 400).
    FightSkillEffect* link = add(32, 9, 0, 0, kRival, 3);
    ASSERT_NE(link, nullptr);
    engine::RefPtr<FightSkillEffect> keep(link);
    stepFrames(1);
    ASSERT_NE(link->getClipHolder(), nullptr);
    // The vector from source to target is (400, -100), and the box is twice that in each
    // direction, as in linkBox: 800 x 200. Both sides are above the minimum of 100.
    EXPECT_EQ(link->getClipHolder()->getContentSize(), engine::Size(800, 200));
    // The factor turns radians into degrees; the beam points about 14 degrees below the x axis.
    EXPECT_NEAR(link->getDirection(), std::atan2(-100.0f, 400.0f) * 57.29578f, 0.01);
    EXPECT_EQ(link->getPosition(), engine::Vec2(500, 500));
    // Only the source is deleted. The link has a lasttime of 0 and would not end by itself, so its
    // removal in the next frame comes from the loss of its source.
    map()->DeleteEffect(3);
    stepFrames(1);
    EXPECT_EQ(map()->getEffectByIndex(9), nullptr) << "no stale entry stays in the map's list";
    EXPECT_EQ(link->getParent(), nullptr);
}

TEST_F(FightSkillEffectTest, UnsafeParticleAndSoundNamesAreRefusedWithALine)
{
    qv::rsp_skill_effect table;
    qv::obj_skill_effect* row = addRecord(table, 41, 0, 0, 0);
    row->set_showfile("../../etc/passwd");
    row->set_sound("../x");
    GameSkillManager::getInstance()->onRspSkillEffect(table);
    // Capturing starts before the effect is made, so lines from its creation and from its frames
    // are both counted.
    testsupport::LogCapture log;
    FightSkillEffect* effect = add(41, 1);
    // A refused name costs the effect its particle or sound, not its existence.
    ASSERT_NE(effect, nullptr);
    // Several frames are needed for the counts of 1 below to show that a refused name isn't tried
    // again in each update.
    stepFrames(3);
    EXPECT_EQ(effect->getParticle(), nullptr);
    EXPECT_EQ(log.count("unsafe resource name refused (skill effect particle)"), 1);
    EXPECT_EQ(log.count("unsafe resource name refused (skill effect sound)"), 1) << "refused once, not every frame";
    EXPECT_LT(effect->getSoundHandle(), 0);
}

TEST_F(FightSkillEffectTest, AMissingRecordMakesNoEffect)
{
    // No table was loaded, so id 999 has no record. Both ways in are tried: create returns null,
    // and AddEffect must not store that null under index 1, where later walks over the list would
    // meet it.
    EXPECT_EQ(FightSkillEffect::create(1, 0, 0, 0, engine::Vec2(1, 1), 999, 0, 1, -1, -1), nullptr);
    map()->AddEffect(1, 0, 0, 0, engine::Vec2(1, 1), 999, 0, 1, 0, -1, -1);
    EXPECT_TRUE(map()->getEffects().empty());
}

TEST_F(FightSkillEffectTest, WhoSeesAnEffectFollowsItsCasterItsRangeAndTheViewersView)
{
    qv::rsp_skill_effect table;
    addRecord(table, 21, 0, 0, 0)->set_long_(100);  // a circle 100 across
    qv::obj_skill_effect* box = addRecord(table, 22, 0, 0, 0);
    box->set_rangetype(1);  // a box 200 x 60
    box->set_long_(200);
    box->set_wide(60);
    // This range type has neither circle nor box, so distance can't make it visible, even at 0.
    // What is seen of such records is seen by its caster or its id.
    addRecord(table, 23, 0, 0, 0)->set_rangetype(2);
    addRecord(table, 190007, 0, 0, 0)->set_rangetype(2);
    addRecord(table, 100821, 0, 0, 0);
    GameSkillManager::getInstance()->onRspSkillEffect(table);
    // A view of 300 sees what comes within 200 points of the viewer.
    FightMember* viewer = map()->getMemberByUid(kRival, false);
    ASSERT_NE(viewer, nullptr);
    struct Case {
        const char* what;
        int effect;
        int caster;
        float dx, dy;
        bool seen;
    };
    // The limits are the 200 points plus half the effect's extent: 200 + 50 = 250 for the circle,
    // 200 + 100 = 300 along the box and 200 + 30 = 230 across it. Each pair of rows sits one point
    // to either side. The viewer is the rival, so the row cast by kMe passes because of the
    // logged-in player's id, not because the viewer is the caster.
    const Case cases[] = {
        {"circle within the view and half its long", 21, kThird, 249, 0, true},
        {"circle beyond", 21, kThird, 251, 0, false},
        {"box end within the view", 22, kThird, 299, 0, true},
        {"box end beyond", 22, kThird, 301, 0, false},
        {"box side within the view", 22, kThird, 0, 229, true},
        {"box side beyond", 22, kThird, 0, 231, false},
        {"another range type", 23, kThird, 0, 0, false},
        {"the player's own effect, anywhere", 23, kMe, 5000, 0, true},
        {"a prop, anywhere", 190007, kThird, 5000, 0, true},
        {"the effect nobody sees", 100821, kThird, 0, 0, false},
    };
    int index = 100;
    for (const Case& c : cases) {
        FightSkillEffect* effect = add(c.effect, ++index, 0, c.caster);
        ASSERT_NE(effect, nullptr) << c.what;
        // The viewer is moved, not the effect, and no frame is stepped before the check, so the
        // offset is exact.
        viewer->setPosition(effect->getPosition() + engine::Vec2(c.dx, c.dy));
        EXPECT_EQ(effect->checkIsVisible(viewer), c.seen) << c.what;
        map()->DeleteEffect(index);
    }
    FightSkillEffect* effect = add(21, ++index, 0, kThird);
    ASSERT_NE(effect, nullptr);
    EXPECT_FALSE(effect->checkIsVisible(nullptr)) << "no viewer";
}

}  // namespace
