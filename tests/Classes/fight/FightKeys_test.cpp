// The desktop's battle keys over a built battle: direction keys steer the joystick as a finger would,
// the digit keys hold and let go of the skill buttons, a finger keeps what it holds, and battles made
// with the keys off do not listen.
#include "tests/Classes/fight/FightConsoleFixture.h"

#include "Widget/WidgetJoystick.h"
#include "engine/input/Event.h"
#include "engine/input/EventDispatcher.h"
#include "engine/ui/MenuItemToggle.h"
#include "fight/DialogFightResult.h"
#include "fight/FightConsole.h"
#include "fight/FightGuidePopLayer.h"
#include "fight/FightKeys.h"
#include "fight/FightMap.h"
#include "fight/FightSkillBtn.h"

#include <cmath>

namespace {

using engine::KeyCode;

// Fixture with a loaded battle that has a joystick and a skill console. Tests send keys through
// the event dispatcher and then look at what the touch controls did: which touch the joystick
// tracks, which button is held, and which requests and directions went out.
class FightKeysTest : public FightTest {
protected:
    void SetUp() override
    {
        FightTest::SetUp();
        connectGame();  // the moves the keys make go out
        // Has to come before the battle is built: the listener is made with the battle, so
        // switching the keys on later would not reach it.
        FightKeys::setEnabled(keysOn);
        // The skills are loaded before the battle starts so that the console has buttons for the
        // digit keys.
        loadConsoleSkills();
        startBattle();
        layer = enterAndLoad();
        ASSERT_NE(layer, nullptr);
        ASSERT_NE(layer->getJoystick(), nullptr);
        ASSERT_NE(layer->getConsole(), nullptr);
    }
    // The switch is static and outlives the battle, so it is put back to off for the tests that
    // run without keys.
    void TearDown() override
    {
        FightKeys::setEnabled(false);
        FightTest::TearDown();
    }

    // Goes in at the dispatcher, so whether anything hears the key depends on the listeners the
    // battle has set up.
    void key(KeyCode code, bool pressed) { director()->getEventDispatcher()->handleKey(code, pressed); }
    // Press and release with no frame in between, the shortest press there can be.
    void tap(KeyCode code)
    {
        key(code, true);
        key(code, false);
    }

    // Read by SetUp, so a derived fixture has to change it in its constructor.
    bool keysOn = true;
    SceneFight* layer = nullptr;
};

// As every other test runs the battle: the keys off.
class FightKeysOffTest : public FightKeysTest {
protected:
    FightKeysOffTest() { keysOn = false; }
};

TEST_F(FightKeysTest, DirectionKeysSteerTheJoystickAndLettingGoStops)
{
    WidgetJoystick* stick = layer->getJoystick();
    // One arrow key and one letter key, which shows that both sets steer together.
    key(KeyCode::Up, true);
    key(KeyCode::D, true);
    ASSERT_NE(stick->getTrackedTouch(), nullptr);
    // The knob at the edge of its travel (110), half way between up and right.
    EXPECT_NEAR(stick->getKnobPosition().x, 110 / std::sqrt(2.0f), 0.01);
    EXPECT_NEAR(stick->getKnobPosition().y, 110 / std::sqrt(2.0f), 0.01);
    // The joystick moves at once, but its report goes out with a frame, so each direction is read
    // after a step.
    stepFrames(1);
    // Directions are degrees with right at 0 and up at 90, so up and right together are 45; -1
    // means standing still.
    EXPECT_EQ(fight()->lastDirection, 45) << "the joystick's report went out as a move";
    key(KeyCode::Up, false);
    stepFrames(1);
    EXPECT_EQ(fight()->lastDirection, 0);
    key(KeyCode::A, true);  // right and left together cancel out: the fighter stops
    // Keys that cancel out lift the touch completely, where a finger resting in the centre would
    // still be tracked.
    EXPECT_EQ(stick->getTrackedTouch(), nullptr);
    stepFrames(1);
    EXPECT_EQ(fight()->lastDirection, -1);
    // Left is still held, so letting go of right has to start the steering again without a new
    // press.
    key(KeyCode::D, false);
    stepFrames(1);
    EXPECT_EQ(fight()->lastDirection, 180);
    key(KeyCode::A, false);
    EXPECT_EQ(stick->getTrackedTouch(), nullptr);
    EXPECT_EQ(stick->getKnobPosition(), engine::Vec2(0, 0));
    stepFrames(1);
    EXPECT_EQ(fight()->lastDirection, -1);
}

TEST_F(FightKeysTest, TheSteeringOfHeldKeys)
{
    FightKeys* keys = nullptr;
    // The key listener is a child of the layer and is found by its type.
    for (engine::Node* child : layer->getChildren())
        if (auto* k = dynamic_cast<FightKeys*>(child)) keys = k;
    ASSERT_NE(keys, nullptr);
    struct Case {
        std::vector<KeyCode> held;
        engine::Vec2 steering;
    };
    const float d = 1 / std::sqrt(2.0f);
    // Steering has length 1 or 0. Up and W are the same direction and count once: with right they
    // give (d, d), not a steeper angle. Up and down cancel out and leave right at full length.
    const Case cases[] = {
        {{}, {0, 0}},
        {{KeyCode::W}, {0, 1}},
        {{KeyCode::Down}, {0, -1}},
        {{KeyCode::Left, KeyCode::S}, {-d, -d}},
        {{KeyCode::Up, KeyCode::S}, {0, 0}},
        {{KeyCode::Up, KeyCode::W, KeyCode::Right}, {d, d}},
        {{KeyCode::Up, KeyCode::Down, KeyCode::Right}, {1, 0}},
    };
    for (const Case& c : cases) {
        for (KeyCode k : c.held) key(k, true);
        EXPECT_NEAR(keys->getSteering().x, c.steering.x, 1e-5) << c.held.size();
        EXPECT_NEAR(keys->getSteering().y, c.steering.y, 1e-5) << c.held.size();
        for (KeyCode k : c.held) key(k, false);
        // With all keys let go nothing may remain, or one case would leak into the next.
        EXPECT_EQ(keys->getSteering(), engine::Vec2(0, 0));
    }
}

TEST_F(FightKeysTest, ADigitKeyHoldsItsSkillButtonAndLettingGoUsesTheSkill)
{
    FightConsole* console = layer->getConsole();
    FightMap* map = FightMap::getInstance();
    key(KeyCode::Digit1, true);
    // Pressing only holds the button and shows the aim; the request goes out when the key is let
    // go.
    EXPECT_TRUE(console->getFirstButton()->isHolding());
    EXPECT_NE(map->getChildByTag(FightMap::TAG_SKILL_AREA), nullptr) << "aiming";
    stepFrames(6);
    key(KeyCode::Digit1, false);
    EXPECT_FALSE(console->getFirstButton()->isHolding());
    ASSERT_EQ(console->getRequestCount(), 1);
    EXPECT_EQ(console->getLastRequest().skillId, 101);
    EXPECT_EQ(console->getLastRequest().direction, -26) << "aimed at the nearest enemy";
    EXPECT_EQ(map->getChildByTag(FightMap::TAG_SKILL_AREA), nullptr);

    // Even without a frame between press and release the skill is used.
    tap(KeyCode::Digit2);
    ASSERT_EQ(console->getRequestCount(), 2);
    EXPECT_EQ(console->getLastRequest().skillId, 102);
    tap(KeyCode::Digit3);         // no third button on this console
    key(KeyCode::Digit1, false);  // a release without its press
    EXPECT_EQ(console->getRequestCount(), 2);
}

TEST_F(FightKeysTest, AFingerKeepsWhatItHolds)
{
    FightConsole* console = layer->getConsole();
    FightSkillBtn* first = console->getFirstButton();
    // Touches are given in world coordinates, so a point inside the button is converted first.
    const engine::Vec2 c = first->convertToWorldSpace(engine::Vec2(60, 60));
    touch(engine::EventTouch::EventCode::Began, 1, c.x, c.y);
    ASSERT_TRUE(first->isHolding());
    tap(KeyCode::Digit1);
    EXPECT_TRUE(first->isHolding()) << "the key neither took nor let go of the finger's button";
    // The release of the key must not count as the lift of the finger.
    EXPECT_EQ(console->getRequestCount(), 0);
    // The finger's own lift sends the one request.
    touch(engine::EventTouch::EventCode::Ended, 1, c.x, c.y);
    EXPECT_EQ(console->getRequestCount(), 1);

    // A finger on the joystick (the left half of the window) keeps it too.
    WidgetJoystick* stick = layer->getJoystick();
    touch(engine::EventTouch::EventCode::Began, 2, 200, 200);
    // The touch is remembered so that the checks below can compare the object itself: a touch made
    // by the key would be a different one.
    engine::Touch* finger = stick->getTrackedTouch();
    ASSERT_NE(finger, nullptr);
    key(KeyCode::Right, true);
    EXPECT_EQ(stick->getTrackedTouch(), finger);
    key(KeyCode::Right, false);
    EXPECT_EQ(stick->getTrackedTouch(), finger);
    touch(engine::EventTouch::EventCode::Ended, 2, 200, 200);
}

TEST_F(FightKeysTest, NothingACoverHidesFromAFingerCanBePressedByTheKeys)
{
    FightConsole* console = layer->getConsole();
    WidgetJoystick* stick = layer->getJoystick();
    // Tries both skill keys and a direction under whatever covers the battle. The direction is
    // held over a frame, so the joystick has had its chance to react. The request count runs over
    // the whole test, so a single skill used under any cover fails this one and those after it.
    auto pressEverything = [&] {
        tap(KeyCode::Digit1);
        tap(KeyCode::Digit2);
        key(KeyCode::Right, true);
        stepFrames(1);
        EXPECT_EQ(stick->getTrackedTouch(), nullptr) << "the stick under the cover";
        key(KeyCode::Right, false);
        EXPECT_EQ(console->getRequestCount(), 0);
        EXPECT_FALSE(console->getSecondButton()->isHolding());
        // A key press that was refused must not leave its touch down in the dispatcher either.
        EXPECT_EQ(director()->getEventDispatcher()->activeTouchCount(), 0u) << "every key touch was let go";
    };

    {
        SCOPED_TRACE("a tutorial picture");
        FightGuidePopLayer* picture = FightGuidePopLayer::create(0, nullptr);
        ASSERT_NE(picture, nullptr);
        layer->addChild(picture, SceneFight::Z_GUIDE_POP);
        pressEverything();
        // Taken away so that the next cover is tried on its own.
        picture->removeFromParent();
    }
    {
        SCOPED_TRACE("the settings dialog");
        // The settings button shares its parent with the hide toggle; the callback is given the
        // node that was pressed.
        engine::Node* button = layer->getHideToggle()->getParent()->getChildByTag(SceneFight::TAG_SETTINGS);
        ASSERT_NE(button, nullptr);
        layer->onMenuCallback(button);
        pressEverything();
        for (engine::Node* child : layer->getChildren())
            if (child->getLocalZOrder() == SceneFight::Z_DIALOG) child->removeFromParent();
    }
    {
        SCOPED_TRACE("the result");
        // A finger already holding a button when the result comes uses nothing when it lifts.
        FightSkillBtn* first = console->getFirstButton();
        const engine::Vec2 c = first->convertToWorldSpace(engine::Vec2(60, 60));
        touch(engine::EventTouch::EventCode::Began, 1, c.x, c.y);
        ASSERT_TRUE(first->isHolding());
        // The result arrives while finger 1 is down, so the lift that follows must send no
        // request. pressEverything checks this by its count of 0.
        fight()->makeFightResult();
        touch(engine::EventTouch::EventCode::Ended, 1, c.x, c.y);
        DialogFightResult* result = nullptr;
        for (engine::Node* child : layer->getChildren())
            if (auto* d = dynamic_cast<DialogFightResult*>(child)) result = d;
        ASSERT_NE(result, nullptr);
        // Kept because a touch can turn the dialog's pages, so a changed page would show that a
        // key's touch got through.
        const int page = result->getPage();
        pressEverything();
        EXPECT_EQ(result->getPage(), page) << "the keys' touches pressed nothing on the dialog either";
    }
}

TEST_F(FightKeysTest, KeysStillHeldWhenTheBattleGoesLeaveNoTouchDownForTheNext)
{
    key(KeyCode::Digit1, true);
    key(KeyCode::Right, true);
    ASSERT_TRUE(layer->getConsole()->getFirstButton()->isHolding());
    // One touch holds the skill button and the other the joystick.
    ASSERT_EQ(director()->getEventDispatcher()->activeTouchCount(), 2u);
    // The scene goes while both keys are down, so no release will come to lift their touches; they
    // have to be let go as the battle leaves.
    director()->popScene();
    stepFrames(2);
    ASSERT_EQ(SceneFight::getLive(), nullptr);
    EXPECT_EQ(director()->getEventDispatcher()->activeTouchCount(), 0u);
    // These releases arrive after the battle has gone, as they would from a player who lets go
    // late.
    key(KeyCode::Digit1, false);
    key(KeyCode::Right, false);
}

TEST_F(FightKeysOffTest, ABattleMadeWithTheKeysOffDoesNotListen)
{
    // With the keys off the listener is not even created, so there is nothing that could react.
    for (engine::Node* child : layer->getChildren()) EXPECT_EQ(dynamic_cast<FightKeys*>(child), nullptr);
    key(KeyCode::Right, true);
    EXPECT_EQ(layer->getJoystick()->getTrackedTouch(), nullptr);
    key(KeyCode::Right, false);
    tap(KeyCode::Digit1);
    EXPECT_EQ(layer->getConsole()->getRequestCount(), 0);
}

}  // namespace
