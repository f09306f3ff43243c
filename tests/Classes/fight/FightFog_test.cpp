// The fog's clear circle over frames, the day/night changes and the bushes' translucency.
#include "FightTestFixture.h"

#include "data/QuorGameObjFightSprite.h"
#include "data/QuorGameObjFightUser.h"
#include "fight/FightBlood.h"
#include "fight/FightFogMath.h"
#include "fight/FightMap.h"
#include "fight/FightMember.h"
#include "fight/FightPlayer.h"

#include "msg_fight.pb.h"

namespace {

using FightFogMath::State;

// Frames until the radius rests (step 0), at most `limit`.
int framesToRest(State& s, bool night, float day, float view, bool* cleared, int limit = 1000)
{
    // Counts calls to advance, including the one that brings the step to 0, so a state that starts
    // at rest gives 0 frames.
    int frames = 0;
    *cleared = false;
    // The limit keeps a state that never rests from hanging the test; the count then comes back as
    // `limit` and fails the comparison with the table.
    while (s.step != 0 && frames < limit) {
        bool clear = false;
        // The new state replaces the old one, so each frame builds on the last. The flag is
        // gathered over the whole run because it may be raised on any single frame.
        s = FightFogMath::advance(s, night, day, view, &clear);
        *cleared = *cleared || clear;
        ++frames;
    }
    return frames;
}

TEST(FightFogMathTest, TheCircleOpensClosesAndFollowsTheView)
{
    const float day = FightFogMath::dayRadius(1334);
    // An assert, because the frame counts below are worked out from 967 and would mean nothing
    // with another day radius.
    ASSERT_FLOAT_EQ(day, 967);
    struct Case {
        const char* name;
        State start;
        bool night;
        float view;
        int frames;
        float radius;
        bool cleared;
    };
    // Closing stops at the view within the same frame: 667 points at 4 a frame take 167 frames,
    // and the last one is cut short at 300. Opening keeps its overshoot and needs one more frame
    // to rest: 167 frames reach 300 + 668 = 968, and the 168th sets the step to 0. Only opening by
    // day reports `cleared`.
    const Case cases[] = {
        // Nightfall from the full day circle: 4 points a frame down to the view.
        {"nightfall", {967, -4}, true, 300, 167, 300, false},
        // Landing exactly on the view ends the closing too.
        {"nightfall onto the view", {967, -4}, true, 303, 166, 303, false},
        {"daybreak", {300, 4}, false, 300, 168, 968, true},
        {"switch by night opens", {300, 10}, false, 300, 68, 970, true},
        {"switch by day closes", {967, -10}, true, 300, 67, 300, false},
        {"opening by night keeps the texture", {960, 4}, true, 300, 3, 968, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        State s = c.start;
        bool cleared = false;
        EXPECT_EQ(framesToRest(s, c.night, day, c.view, &cleared), c.frames);
        EXPECT_FLOAT_EQ(s.radius, c.radius);
        EXPECT_EQ(cleared, c.cleared);
    }
}

TEST(FightFogMathTest, AtRestTheNightCircleIsTheViewAndTheDayCircleAtLeastTheDayRadius)
{
    struct Case {
        State start;
        bool night;
        float view;
        float radius;
    };
    // With step 0 there is no gradual movement. By night the radius jumps to the view in either
    // direction; by day it is raised to 967 if smaller, while a larger one such as 1200 stays.
    const Case cases[] = {
        {{300, 0}, true, 360, 360},  // a buff widens the view: the circle follows on the next frame
        {{360, 0}, true, 300, 300},
        {{300, 0}, false, 300, 967},
        {{1200, 0}, false, 300, 1200},
    };
    for (const Case& c : cases) {
        // The last argument may be null when the caller doesn't need the cleared flag.
        const State s = FightFogMath::advance(c.start, c.night, 967, c.view, nullptr);
        EXPECT_FLOAT_EQ(s.radius, c.radius);
        EXPECT_EQ(s.step, 0);
    }
}

class FightFogTest : public FightTest {
protected:
    engine::Vec2 insideBush(FightMap* map, size_t index = 0)
    {
        const engine::Node* bush = map->getBushes().at(index).get();
        // Half the size is added because the position is taken as the bush's corner, which puts
        // the point at its centre.
        return bush->getPosition() + engine::Vec2(bush->getContentSize().width / 2, bush->getContentSize().height / 2);
    }
    engine::Vec2 outsideBushes(FightMap* map)
    {
        // Probes a 37-point grid column by column and returns the first point that no trigger
        // covers.
        for (float x = 10; x < map->getMapSize().width; x += 37)
            for (float y = 10; y < map->getMapSize().height; y += 37)
                if (!map->checkWithTrigger(engine::Vec2(x, y))) return engine::Vec2(x, y);
        return engine::Vec2();
    }
};

TEST_F(FightFogTest, BushesHideEnemiesFromFightersOutsideAndHalfShowThemToFightersInside)
{
    startBattle(41, 100);
    enterAndLoad();
    FightMap* map = FightMap::getInstance();
    ASSERT_NE(map, nullptr);
    ASSERT_FALSE(map->getBushes().empty());
    FightPlayer* me = map->getMyself();
    FightMember* enemy = map->getMemberByUid(kRival, false);
    FightMember* mate = map->getMemberByUid(kThird, false);
    ASSERT_TRUE(me && enemy && mate);
    // Must be set before the first update: the mate's 150 in the rows where the enemy gets 0
    // depends on it.
    mate->getRecord()->teammate = 1;
    const engine::Vec2 bush = insideBush(map), open = outsideBushes(map);
    // Everything that shows a fighter must follow its level: the body, its name, the bar in the map's
    // bar layer, and the own fighter's arrow.
    auto expectShown = [&](const char* who, FightMember* fighter, int opacity) {
        SCOPED_TRACE(who);
        EXPECT_EQ(shownOpacity(fighter->getBody()), opacity);
        EXPECT_EQ(shownOpacity(fighter->getChildByTag(FightMember::TAG_NAME)), opacity);
        EXPECT_EQ(shownOpacity(map->getBloodByUid(fighter->getUserId())), opacity);
        EXPECT_EQ(shownOpacity(fighter->getBuffHolder()), opacity);
    };

    struct Case {
        const char* name;
        bool meIn, enemyIn, mateIn;
        int enemyStatus, mateStatus, myStatus;
        int me, enemy, mate;
    };
    // 255 is fully shown, 150 half shown and 0 hidden. Status 0x100 acts like standing in a bush,
    // but only for the fighter that has it. The last row repeats the first one's input to prove
    // that the levels come back.
    const Case cases[] = {
        {"all outside", false, false, false, 0, 0, 0, 255, 255, 255},
        {"enemy in a bush, me outside", false, true, true, 0, 0, 0, 255, 0, 150},
        {"both in bushes", true, true, false, 0, 0, 0, 150, 150, 255},
        {"hiding status outside bushes", false, false, false, 0x100, 0x100, 0, 255, 0, 150},
        {"my own hiding status", false, false, false, 0, 0, 0x100, 150, 255, 255},
        {"out of the bush again", false, false, false, 0, 0, 0, 255, 255, 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row sets all positions and statuses anew, since the same three fighters serve every
        // row.
        me->setPosition(c.meIn ? bush : open);
        enemy->setPosition(c.enemyIn ? bush : open);
        mate->setPosition(c.mateIn ? bush : open);
        enemy->getRecord()->getFightSprite()->status = c.enemyStatus;
        mate->getRecord()->getFightSprite()->status = c.mateStatus;
        me->getRecord()->getFightSprite()->status = c.myStatus;
        // Zero elapsed time is enough to refresh the opacities; it has to come after the positions
        // and statuses are set.
        map->update(0);
        expectShown("me", me, c.me);
        EXPECT_EQ(shownOpacity(me->getArrow()->getChildren().front()), c.me) << "my arrow";
        expectShown("enemy", enemy, c.enemy);
        expectShown("mate", mate, c.mate);
    }
}

TEST_F(FightFogTest, AFogPushStartsTheChangeOnlyWhenItDiffersAndTheVeilClosesAtTheAnimationsMiddle)
{
    startBattle(41, 100);
    enterAndLoad();
    FightMap* map = FightMap::getInstance();
    ASSERT_NE(map, nullptr);
    ASSERT_FALSE(map->isNight);
    map->changeFog();
    EXPECT_EQ(map->getChildByTag(777777), nullptr) << "an equal fog state starts nothing";

    // Only the battle data changes here; the map takes it up in changeFog, and isNight turns
    // later, while the animation runs.
    fight()->fog = true;
    map->changeFog();
    ASSERT_NE(map->getChildByTag(777777), nullptr);
    EXPECT_FALSE(map->isNight);
    // Cloud 3 travels 200 + 50 + 210 ... : from x w + 260 to w + 200 at 500 points a second.
    stepFrames(30);
    EXPECT_TRUE(map->isNight);
    EXPECT_EQ(map->fogStep, FightFogMath::CLOSE_STEP);
    // Long enough for both the animation to remove itself and the circle to close down to the own
    // fighter's view.
    stepFrames(600);
    EXPECT_EQ(map->getChildByTag(777777), nullptr);
    EXPECT_EQ(map->fogStep, 0);
    EXPECT_FLOAT_EQ(map->fogRadius, map->getMyself()->getVisibleRadius());

    // The day/night switch by night opens the veil at 10 points a frame.
    map->switchClipNode();
    // No frame is stepped in between: unlike changeFog, this call turns isNight and sets the step
    // at once.
    EXPECT_FALSE(map->isNight);
    EXPECT_EQ(map->fogStep, FightFogMath::SWITCH_STEP);
}

}  // namespace
