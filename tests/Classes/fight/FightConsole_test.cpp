// The skill console over a built battle, with synthetic touches: aiming, dragging, cancelling, holding
// for the description, the statuses the skill pushes lead to, bullets, immobility and the skill that
// needs an enemy in reach.
#include "tests/Classes/fight/FightConsoleFixture.h"

#include "core/GameSetConf.h"
#include "engine/render/Label.h"
#include "engine/render/ProgressTimer.h"
#include "engine/render/Sprite.h"
#include "fight/FightConsole.h"
#include "fight/FightHandler.h"
#include "fight/FightMap.h"
#include "fight/FightPlayer.h"
#include "fight/FightSkillBtn.h"
#include "fight/FightSkillDesc.h"

#include <functional>

namespace {

using Code = engine::EventTouch::EventCode;

// Shared ground for the tests below: a loaded battle with its console, plus touches and waits in
// the test's own terms. A derived fixture changes the battle by setting a field in its
// constructor, which gtest runs before SetUp reads it.
class FightConsoleTest : public FightTest {
protected:
    // The order matters: the skill records and the connection are in place before the battle is
    // started and its layer entered. A fatal failure in here makes gtest skip the test body, so
    // the tests use layer and console without checking them again.
    void SetUp() override
    {
        FightTest::SetUp();
        // Without a connection the console still counts and keeps its requests, which is enough
        // for the tests that read getRequestCount and getLastRequest.
        if (connected) connectGame();
        loadConsoleSkills(volume);
        startBattle();
        layer = enterAndLoad();
        ASSERT_NE(layer, nullptr);
        console = layer->getConsole();
        ASSERT_NE(console, nullptr);
    }

    // Takes the middle in the node's own coordinates and converts it, so the result can be given
    // straight to a touch even for the second button, which is scaled to 0.8.
    static engine::Vec2 centreOf(const engine::Node* node)
    {
        const engine::Size size = node->getContentSize();
        return node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
    }

    // Press, drag and release share touch id 1, so they read as one finger; a press should be
    // followed by its release before the next one begins.
    void press(const engine::Vec2& at) { touch(Code::Began, 1, at.x, at.y); }
    void drag(const engine::Vec2& at) { touch(Code::Moved, 1, at.x, at.y); }
    void release(const engine::Vec2& at) { touch(Code::Ended, 1, at.x, at.y); }
    // Turns seconds into frames at 60 a second. Adding 0.5 rounds to the nearest frame, so 0.9 s
    // gives 54 even if the float product falls just below it.
    void hold(float seconds) { stepFrames(static_cast<int>(seconds * 60 + 0.5f)); }

    // Looks the card up by its tag on each call rather than keeping a pointer, since a drag, a
    // release or a new touch may remove it. A missing main layer also gives nullptr.
    engine::Node* description() const
    {
        engine::Node* main = director()->getRunningScene()->getChildByTag(SceneFight::TAG_SCENE_MAIN_LAYER);
        return main ? main->getChildByTag(FightSkillBtn::TAG_DESC) : nullptr;
    }

    // Body radius handed to the sprite record of the own fighter; 0 unless a derived fixture sets
    // it.
    int volume = 0;
    bool connected = false;
    SceneFight* layer = nullptr;
    FightConsole* console = nullptr;
};

// With a game connection: the requests the console hands on go out.
class FightConsoleSendTest : public FightConsoleTest {
protected:
    FightConsoleSendTest() { connected = true; }
};

// The own fighter with a body of radius 30, so that its arrow holder is 60 points wide.
class FightAimTest : public FightConsoleTest {
protected:
    FightAimTest() { volume = 30; }
};

TEST_F(FightConsoleTest, TheButtonsSitAtTheLowerRightWithTheirSkills)
{
    FightSkillBtn* first = console->getFirstButton();
    FightSkillBtn* second = console->getSecondButton();
    EXPECT_EQ(first->getSkillId(), 101);
    EXPECT_EQ(second->getSkillId(), 102);
    // 120 x 120 faces: (1334 - 60 - 35, 60 + 56); the second at 0.8 to its left.
    EXPECT_EQ(first->getPosition(), engine::Vec2(1239, 116));
    // That is x 1098. At 0.8 the face is 96 wide and ends at 1146, which leaves 33 points before
    // the first button's left edge at 1179.
    EXPECT_EQ(second->getPosition(), engine::Vec2(1239 - 60 - 60 - 21, 123));
    EXPECT_FLOAT_EQ(second->getScale(), 0.8f);
    EXPECT_FALSE(console->getCancelIcon()->isVisible());
    // Statuses 1 to 4 (cooldown, time-down, explode, charging) each own a timer. The ready status
    // 0 and the out-of-range 5 have none, so callers must expect nullptr for them.
    for (int s = 1; s <= 4; ++s) ASSERT_NE(first->getProgressByStatus(s), nullptr) << s;
    EXPECT_EQ(first->getProgressByStatus(0), nullptr);
    EXPECT_EQ(first->getProgressByStatus(5), nullptr);
}

TEST_F(FightConsoleTest, PressDragReleaseRunsTheSkillInTheDraggedDirectionWithTheHoldTime)
{
    FightSkillBtn* first = console->getFirstButton();
    const engine::Vec2 c = centreOf(first);
    press(c);
    FightMap* map = FightMap::getInstance();
    ASSERT_NE(map->getChildByTag(FightMap::TAG_SKILL_AREA), nullptr) << "the range shows on the press";
    EXPECT_NE(map->getChildByTag(FightMap::TAG_SKILL_INDICATOR), nullptr);
    EXPECT_TRUE(console->getCancelIcon()->isVisible());
    EXPECT_TRUE(first->getKnob()->isVisible());
    hold(0.3f);
    // Up and to the left by equal amounts is 135 degrees, counted counterclockwise from the right.
    // The finger is about 141 points out, past the knob's circle, so the clamp is tested as well.
    drag(c + engine::Vec2(-100, 100));
    EXPECT_EQ(first->getTouchDirection(), 135);
    // The knob is kept on its circle: (260 - 60) / 2 = 100 from the button's centre.
    const engine::Vec2 knob = first->getKnob()->getPosition() - engine::Vec2(60, 60);
    EXPECT_NEAR(std::hypot(knob.x, knob.y), 100, 0.5);
    // These two seconds come after the drag and must not count: the request should report about
    // 300 ms, not 2300.
    hold(2);
    release(c + engine::Vec2(-100, 100));
    ASSERT_EQ(console->getRequestCount(), 1);
    EXPECT_EQ(console->getLastRequest().skillId, 101);
    EXPECT_EQ(console->getLastRequest().direction, 135);
    EXPECT_EQ(console->getLastRequest().action, 0);
    // 0.3 s is 18 frames, or 300 ms; the tolerance of 20 ms allows for a little more than one
    // frame.
    EXPECT_NEAR(console->getLastRequest().touchTime, 300, 20) << "the hold time stops at the first drag";
    EXPECT_EQ(map->getChildByTag(FightMap::TAG_SKILL_AREA), nullptr);
    EXPECT_EQ(map->getChildByTag(FightMap::TAG_SKILL_INDICATOR), nullptr);
    EXPECT_FALSE(console->getCancelIcon()->isVisible());
    EXPECT_FALSE(first->getKnob()->isVisible());
    EXPECT_EQ(description(), nullptr) << "a drag closes the description before it shows";
}

TEST_F(FightConsoleTest, ATapAimsAtTheNearestEnemyAndSmallDragsChangeNothing)
{
    FightSkillBtn* first = console->getFirstButton();
    const engine::Vec2 c = centreOf(first);
    press(c);
    // The own fighter at (700, 500), the rival at (900, 400): atan2(-100, 200).
    EXPECT_EQ(first->getTouchDirection(), -26);
    // Exactly 20 points still counts as a small drag, so this one sits on the limit and the next
    // just inside it.
    drag(c + engine::Vec2(-20, 0));
    drag(c + engine::Vec2(0, 19));
    EXPECT_EQ(first->getTouchDirection(), -26);
    EXPECT_TRUE(first->isHolding()) << "drags of 20 points or less keep the hold timer";
    release(c + engine::Vec2(0, 19));
    ASSERT_EQ(console->getRequestCount(), 1);
    EXPECT_EQ(console->getLastRequest().direction, -26);

    // A skill without a range keeps the fighter's facing.
    FightSkillBtn* second = console->getSecondButton();
    // 200 differs clearly from the -26 toward the rival, so the request's direction tells which of
    // the two was used.
    FightMap::getInstance()->getMyself()->setDirection(200);
    press(centreOf(second));
    EXPECT_EQ(FightMap::getInstance()->getChildByTag(FightMap::TAG_SKILL_AREA), nullptr);
    release(centreOf(second));
    ASSERT_EQ(console->getRequestCount(), 2);
    EXPECT_EQ(console->getLastRequest().skillId, 102);
    EXPECT_EQ(console->getLastRequest().direction, 200);
}

TEST_F(FightConsoleTest, WithAimingByFacingTheAimStartsWhereTheFighterLooks)
{
    // The setting is held by a singleton and not by this fixture, so the test puts it back to 0 at
    // its end.
    GameSetConf::getInstance()->addSetConf("set_attack_direction", 1);
    FightMap::getInstance()->getMyself()->setDirection(200);
    FightSkillBtn* first = console->getFirstButton();
    press(centreOf(first));
    EXPECT_EQ(first->getTouchDirection(), 200) << "not toward the rival";
    const engine::Node* indicator = FightMap::getInstance()->getChildByTag(FightMap::TAG_SKILL_INDICATOR);
    ASSERT_NE(indicator, nullptr);
    // Directions grow counterclockwise while a node's rotation grows clockwise, hence the opposite
    // sign.
    EXPECT_FLOAT_EQ(indicator->getRotation(), -200);
    release(centreOf(first));
    ASSERT_EQ(console->getRequestCount(), 1);
    EXPECT_EQ(console->getLastRequest().direction, 200);
    GameSetConf::getInstance()->addSetConf("set_attack_direction", 0);
}

TEST_F(FightConsoleTest, AReleaseOnTheCancelIconSendsNothingAndTheColoursFollowTheFinger)
{
    FightSkillBtn* first = console->getFirstButton();
    const engine::Vec2 c = centreOf(first);
    press(c);
    engine::Node* cancel = console->getCancelIcon();
    // The range circle exists on the map just while the press lasts, so this pointer must not be
    // used after the release.
    engine::Node* area = FightMap::getInstance()->getChildByTag(FightMap::TAG_SKILL_AREA);
    const engine::Vec2 onCancel = centreOf(cancel);
    drag(onCancel);
    EXPECT_EQ(cancel->getColor(), engine::Color3B(245, 37, 39));
    EXPECT_EQ(area->getColor(), engine::Color3B(245, 37, 39));
    drag(c + engine::Vec2(-200, 0));
    EXPECT_EQ(cancel->getColor(), engine::Color3B(255, 255, 255));
    EXPECT_EQ(area->getColor(), engine::Color3B(255, 255, 255));
    drag(onCancel);
    // Longer than the second or so that brings up the description. The drags have already ended
    // the hold timer, so no card may appear even though the finger rests.
    hold(1.5f);
    release(onCancel);
    EXPECT_EQ(console->getRequestCount(), 0);
    EXPECT_EQ(description(), nullptr);
    EXPECT_FALSE(first->isArmed());
}

TEST_F(FightConsoleTest, ThePushesDriveTheStatusesAndTheirTimers)
{
    FightSkillBtn* first = console->getFirstButton();
    FightSkillBtn* second = console->getSecondButton();
    console->runSkill(101, -1);
    EXPECT_EQ(first->getStatus(), 0) << "a push without an action leaves the button alone";
    console->runSkill(101, 0);
    EXPECT_EQ(first->getStatus(), 1);
    EXPECT_TRUE(first->getCountdownLabel()->isVisible());
    EXPECT_EQ(first->getCountdownLabel()->getString(), "3.0");
    hold(1);
    // One of the skill's three seconds has passed, so two thirds of the ring remain: 66.7 percent.
    EXPECT_NEAR(first->getProgressByStatus(1)->getPercentage(), 66.7, 1.5);
    EXPECT_EQ(first->getCountdownLabel()->getString(), "2.0");
    // A press while cooling down is not armed and sends nothing.
    press(centreOf(first));
    EXPECT_FALSE(first->isArmed());
    release(centreOf(first));
    EXPECT_EQ(console->getRequestCount(), 0);
    // Together with the second already waited this makes 3.1 s, just past the 3000 ms cooldown.
    hold(2.1f);
    EXPECT_EQ(first->getStatus(), 0) << "the cooldown ends by itself";
    EXPECT_FALSE(first->getCountdownLabel()->isVisible());

    // A time-down skill: the phase, a second press sends action 1, the push answers with the cooldown.
    console->runSkill(102, 0);
    EXPECT_EQ(second->getStatus(), 2);
    EXPECT_EQ(second->getCountdownLabel()->getString(), "2.0");
    press(centreOf(second));
    release(centreOf(second));
    ASSERT_EQ(console->getRequestCount(), 1);
    EXPECT_EQ(console->getLastRequest().action, 1);
    console->runSkill(102, 1);
    EXPECT_EQ(second->getStatus(), 1);
    // A phase left alone runs out into the cooldown.
    second->setStatus(0);
    console->runSkill(102, 0);
    // 2.1 s is past the 2000 ms phase but well inside the 1000 ms cooldown that follows it, so the
    // button has to be in status 1 at this moment.
    hold(2.1f);
    EXPECT_EQ(second->getStatus(), 1);
}

TEST_F(FightConsoleTest, AChargeSkillChargesWhileHeldAndSendsTheHoldTime)
{
    FightSkillBtn* second = console->getSecondButton();
    second->setSkillId(103);
    press(centreOf(second));
    EXPECT_EQ(second->getStatus(), 4);
    EXPECT_TRUE(second->isArmed()) << "a ready charge skill is armed";
    hold(1);
    // After 1 s of the 2 s needed to fill, the ring stands at half.
    EXPECT_NEAR(second->getProgressByStatus(4)->getPercentage(), 50, 2) << "(300 - 100) / 100 = 2 s to fill";
    release(centreOf(second));
    ASSERT_EQ(console->getRequestCount(), 1);
    EXPECT_EQ(console->getLastRequest().action, 0);
    EXPECT_NEAR(console->getLastRequest().touchTime, 1000, 20);
    console->runSkill(103, 0);
    EXPECT_EQ(second->getStatus(), 3);
    press(centreOf(second));
    release(centreOf(second));
    // The action tells the server what the press meant: 0 starts a skill, 1 answers a time-down
    // phase and 2 an explode phase.
    EXPECT_EQ(console->getLastRequest().action, 2) << "a second press in the explode phase";
}

// Runs three ways in which a charge press ends without a request, and checks that each returns the
// button to ready with an empty ring. Otherwise it would stay in the charging status, as no push
// is coming to move it on.
TEST_F(FightConsoleSendTest, AChargePressThatSendsNothingLeavesTheButtonReadyForTheNextPress)
{
    FightSkillBtn* button = console->getSecondButton();
    button->setSkillId(103);
    FightPlayer* me = FightMap::getInstance()->getMyself();
    QuorGameObjActiveSkill* charge = GameSkillManager::getInstance()->getActiveSkillById(103);
    ASSERT_NE(charge, nullptr);
    const engine::Vec2 c = centreOf(button);
    const engine::Vec2 onCancel = centreOf(console->getCancelIcon());
    auto cancelPress = [&] {
        drag(onCancel);
        release(onCancel);
    };
    // `arrange` sets up the obstacle before the press and `restore` removes it after the release,
    // so the follow-up press and the next case start from normal conditions.
    struct Case {
        const char* what;
        std::function<void()> arrange, restore;
        bool onCancelIcon;
    };
    const Case cases[] = {
        {"released over the cancel icon", [] {}, [] {}, true},
        {"while immobile", [&] { me->isImmobile = true; }, [&] { me->isImmobile = false; }, false},
        {"on the bullet tip", [&] { charge->consumebullet = 3; }, [&] { charge->consumebullet = 1; }, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Taken anew for each case, so the check compares with the count just before this press.
        const int sent = console->getRequestCount();
        k.arrange();
        press(c);
        ASSERT_EQ(button->getStatus(), 4);
        hold(0.5f);
        if (k.onCancelIcon)
            cancelPress();
        else
            release(c);
        k.restore();
        EXPECT_EQ(console->getRequestCount(), sent) << "nothing went out";
        EXPECT_EQ(button->getStatus(), 0);
        EXPECT_FLOAT_EQ(button->getProgressByStatus(4)->getPercentage(), 0);
        press(c);
        EXPECT_TRUE(button->isArmed()) << "the next press is armed";
        EXPECT_EQ(button->getStatus(), 4);
        // Ends the follow-up press without sending, which leaves the button ready for the next
        // case.
        cancelPress();
    }
    // A press that went out keeps charging until the server's push answers it.
    const int sent = console->getRequestCount();
    press(c);
    hold(0.5f);
    release(c);
    EXPECT_EQ(console->getRequestCount(), sent + 1);
    // Here a request did go out, so the release leaves the charge running; the push below moves
    // the button on to the explode phase.
    EXPECT_EQ(button->getStatus(), 4);
    console->runSkill(103, 0);
    EXPECT_EQ(button->getStatus(), 3);
}

TEST_F(FightConsoleTest, ARejoinForgetsAPressInProgressAndItsCharge)
{
    FightSkillBtn* button = console->getSecondButton();
    button->setSkillId(103);
    const engine::Vec2 c = centreOf(button);
    press(c);
    ASSERT_EQ(button->getStatus(), 4);
    // A new battle is started while the finger is still down, and the same layer is then rebuilt
    // in place. The button pointer stays in use, so what is checked is that its old press and
    // charge are cleared.
    startBattle();
    ASSERT_TRUE(layer->reinit());
    EXPECT_EQ(button->getStatus(), 0);
    EXPECT_FALSE(button->isArmed());
    EXPECT_FALSE(button->isHolding());
    EXPECT_FALSE(button->getKnob()->isVisible());
    EXPECT_FALSE(console->getCancelIcon()->isVisible());
    EXPECT_EQ(FightMap::getInstance()->getChildByTag(FightMap::TAG_SKILL_AREA), nullptr);
    release(c);
    EXPECT_EQ(console->getRequestCount(), 0) << "the finger lifted after the rejoin sends nothing";
    press(c);
    EXPECT_TRUE(button->isArmed());
    release(c);
    EXPECT_EQ(console->getRequestCount(), 1);
}

TEST_F(FightConsoleTest, TooFewBulletsTipOnceAndSendWithinTwoSeconds)
{
    // Changes the loaded record in place; SetUp loads the records again for each test.
    GameSkillManager::getInstance()->getActiveSkillById(101)->consumebullet = 3;  // the fighter has 2
    FightSkillBtn* first = console->getFirstButton();
    press(centreOf(first));
    release(centreOf(first));
    EXPECT_EQ(console->getRequestCount(), 0);
    // The exact match holds because the test steps no frames between the release and this check.
    EXPECT_EQ(console->getLastBulletTip(), GameManager::getInstance()->getPreciseServerTime());
    press(centreOf(first));
    release(centreOf(first));
    EXPECT_EQ(console->getRequestCount(), 1) << "a second press within 2 s is sent without a tip";
}

TEST_F(FightConsoleTest, AnImmobileFighterSendsNothingAndAMoveSkillSendsNoHoldTime)
{
    FightSkillBtn* first = console->getFirstButton();
    // The flag stops the request at a point where everything else would allow it: the button is
    // ready and the skill has its record.
    FightMap::getInstance()->getMyself()->isImmobile = true;
    press(centreOf(first));
    release(centreOf(first));
    EXPECT_EQ(console->getRequestCount(), 0);
    FightMap::getInstance()->getMyself()->isImmobile = false;

    FightSkillBtn* second = console->getSecondButton();
    second->setSkillId(104);
    press(centreOf(second));
    hold(0.5f);
    release(centreOf(second));
    ASSERT_EQ(console->getRequestCount(), 1);
    EXPECT_EQ(console->getLastRequest().skillId, 104);
    // The button was held for 500 ms, yet a move skill reports 0.
    EXPECT_EQ(console->getLastRequest().touchTime, 0);
}

TEST_F(FightConsoleTest, TheNearEnemySkillIsOnlySentWithAnEnemyInReach)
{
    FightSkillBtn* first = console->getFirstButton();
    first->setSkillId(101911);
    // The nearest enemy stands about 224 points away; the effect reaches 150.
    press(centreOf(first));
    release(centreOf(first));
    EXPECT_EQ(console->getRequestCount(), 0);
    // The distance is hypot(200, 100), about 223.6 points, so 230 just covers it where 150 did
    // not. The second press must see the changed record, so the reach may not be remembered from
    // the first.
    GameSkillManager::getInstance()->getSkillEffectById(13)->long_ = 230;
    press(centreOf(first));
    release(centreOf(first));
    EXPECT_EQ(console->getRequestCount(), 1);
}

TEST_F(FightConsoleTest, HoldingAboutASecondShowsTheDescriptionAndATouchStillReachesTheButtonUnderIt)
{
    FightSkillBtn* first = console->getFirstButton();
    const engine::Vec2 c = centreOf(first);
    press(c);
    hold(0.9f);
    EXPECT_EQ(description(), nullptr);
    // 66 frames in all, or 1.1 s; the card has to appear between 0.9 and 1.1 s.
    hold(0.2f);
    engine::Node* card = description();
    ASSERT_NE(card, nullptr);
    // Above the button (origin y 56 + 1.5 x 120), pulled in from the right edge to 10 points from it.
    EXPECT_FLOAT_EQ(card->getPositionY(), 56 + 180);
    EXPECT_FLOAT_EQ(card->getPositionX(), 1334 - 300 - 10);
    release(c);
    EXPECT_EQ(description(), nullptr) << "the release closes the card";
    ASSERT_EQ(console->getRequestCount(), 1);

    // A card that is showing goes with the next touch, and the touch still starts the button under it.
    first->setStatus(0);
    engine::Node* main = director()->getRunningScene()->getChildByTag(SceneFight::TAG_SCENE_MAIN_LAYER);
    FightSkillDesc* shown = FightSkillDesc::create(101);
    ASSERT_NE(shown, nullptr);
    // Half of the card's 300 points to the left, so the card spans the button's centre and the
    // next touch comes down where the card is.
    shown->setPosition(c.x - 150, c.y);
    // The tag matters: it is how description() finds a card on the main layer.
    main->addChild(shown, 100, FightSkillBtn::TAG_DESC);
    press(c);
    EXPECT_EQ(description(), nullptr);
    EXPECT_TRUE(first->isHolding()) << "the touch went on to the button";
    release(c);
    EXPECT_EQ(console->getRequestCount(), 2);
}

TEST_F(FightConsoleTest, ASkillWithoutARecordShowsNoCardAndSendsNothing)
{
    FightSkillBtn* first = console->getFirstButton();
    first->setSkillId(999);
    press(centreOf(first));
    // Long enough for a card to show if the skill had a record to fill it.
    hold(1.5f);
    EXPECT_EQ(description(), nullptr);
    release(centreOf(first));
    EXPECT_EQ(console->getRequestCount(), 0);
    // The button still carries id 999, so the push reaches it even though no record exists.
    console->runSkill(999, 0);
    EXPECT_EQ(first->getStatus(), 1) << "no record: a plain cooldown of 0 ms";
    hold(0.1f);
    EXPECT_EQ(first->getStatus(), 0);
    EXPECT_EQ(FightSkillDesc::create(999), nullptr);
}

}  // namespace

TEST_F(FightAimTest, ACircleAimStartsAtTheBodysEdgeAndGoesWhenTheLocalFighterIsHidden)
{
    FightMap* map = FightMap::getInstance();
    FightPlayer* me = map->getMyself();
    ASSERT_NE(me->getArrow(), nullptr);
    // The holder's width is twice the body radius of 30; the circle's offset below is half of it.
    ASSERT_FLOAT_EQ(me->getArrow()->getContentSize().width, 60);
    FightSkillBtn* second = console->getSecondButton();
    second->setSkillId(105);
    press(centreOf(second));
    const engine::Node* area = map->getChildByTag(FightMap::TAG_SKILL_AREA);
    const engine::Node* indicator = map->getChildByTag(FightMap::TAG_SKILL_INDICATOR);
    ASSERT_NE(area, nullptr);
    ASSERT_NE(indicator, nullptr);
    // Appear type 1 puts the circle half the holder's width ahead, toward the rival (-26 degrees).
    const engine::Vec2 ahead = indicator->getPosition() - area->getPosition();
    EXPECT_NEAR(std::hypot(ahead.x, ahead.y), 30, 0.01);
    // 57.29578 turns radians into degrees. The tight tolerance shows that the circle is placed
    // along the whole-degree direction -26 and not along the exact -26.57.
    EXPECT_NEAR(std::atan2(ahead.y, ahead.x) * 57.29578, -26, 0.01);

    // Hiding the fighter takes both aim nodes off the map while the finger is still down, so
    // `area` and `indicator` must not be used from here on.
    me->runDieEffect();
    EXPECT_EQ(map->getChildByTag(FightMap::TAG_SKILL_AREA), nullptr) << "a hidden local fighter aims nothing";
    EXPECT_EQ(map->getChildByTag(FightMap::TAG_SKILL_INDICATOR), nullptr);
    // A few frames with the press still open, in which the map's update could put the indicator
    // back.
    hold(0.1f);
    EXPECT_EQ(map->getChildByTag(FightMap::TAG_SKILL_INDICATOR), nullptr) << "the map's update does not bring it back";
    release(centreOf(second));
}
