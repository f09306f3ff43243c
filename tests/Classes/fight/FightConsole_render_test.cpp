// The skill console offscreen over the sample resources: the two buttons at the lower right, one held
// and aiming (range circle and indicator on the map, cancel icon, knob), and buttons in each busy
// status with their timers, and a skill effect in flight; its key elements' places are checked and its picture joins
// the gallery.
#include "tests/Classes/fight/FightConsoleFixture.h"

#include "core/GameDelegate.h"
#include "engine/render/ProgressTimer.h"
#include "engine/render/Sprite.h"
#include "fight/FightConsole.h"
#include "fight/FightMap.h"
#include "fight/FightSkillBtn.h"
#include "fight/FightSkillEffect.h"
#include "support/ScreenCheck.h"

namespace {

using testsupport::kAny;
using testsupport::ScreenCheck;

class FightConsoleScreens : public FightTest {
protected:
    void attachView() override { attached = screen.attach(); }

    ScreenCheck screen;
    bool attached = false;
};

TEST_F(FightConsoleScreens, ButtonsInEachStatusAndAnAim)
{
    ASSERT_TRUE(attached) << "no offscreen GL context";
    loadConsoleSkills();
    startBattle(41, 100, 150);
    SceneFight* layer = enterAndLoad();
    ASSERT_NE(layer, nullptr);
    FightConsole* console = layer->getConsole();
    ASSERT_NE(console, nullptr);
    FightSkillBtn* first = console->getFirstButton();
    FightSkillBtn* second = console->getSecondButton();

    // Three more buttons along the bottom for the time-down, explode and charging statuses.
    const int skills[3] = {102, 103, 103};
    const int statuses[3] = {2, 3, 4};
    FightSkillBtn* extra[3] = {};
    for (int i = 0; i < 3; ++i) {
        extra[i] = FightSkillBtn::create("fight_attack01.png", "fight_attack01.png",
                                         MakeDelegate(console, &FightConsole::onSkillBtnCallback),
                                         "fight_attack01_u.png", "fight_attack01_r.png", "fight_attack01_g.png",
                                         "fight_attack01_l.png", console, "other/fight_sklbtn_bg2.png");
        ASSERT_NE(extra[i], nullptr);
        extra[i]->setSkillId(skills[i]);
        extra[i]->setPosition(500 + 150 * i, 116);
        console->addChild(extra[i]);
        extra[i]->setStatus(statuses[i]);
    }
    console->runSkill(102, 0);
    console->runSkill(102, 1);  // the second button cools down
    // A water bolt flying to the right from the rival.
    qv::rsp_skill_effect bolts;
    qv::obj_skill_effect* bolt = bolts.add_effects();
    bolt->set_effectid(61);
    bolt->set_showfile("dj_zdf");
    bolt->set_count(1);
    bolt->set_distance(600);
    bolt->set_speed(100);
    bolt->set_lasttime(10000);
    GameSkillManager::getInstance()->onRspSkillEffect(bolts);
    FightMap::getInstance()->AddEffect(201, kRival, 0, 0, engine::Vec2(900, 400), 61, 1, 1, 0, -1, -1);
    const engine::Size size = first->getContentSize();
    const engine::Vec2 c = first->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
    touch(engine::EventTouch::EventCode::Began, 1, c.x, c.y);
    touch(engine::EventTouch::EventCode::Moved, 1, c.x - 80, c.y + 60);
    stepFrames(30);

    FightMap* map = FightMap::getInstance();
    engine::Node* area = map->getChildByTag(FightMap::TAG_SKILL_AREA);
    engine::Node* indicator = map->getChildByTag(FightMap::TAG_SKILL_INDICATOR);
    ASSERT_NE(area, nullptr);
    ASSERT_NE(indicator, nullptr);
    FightSkillEffect* flying = map->getEffectByIndex(1);
    ASSERT_NE(flying, nullptr);
    EXPECT_NEAR(flying->getPositionX(), 950, 5) << "100 points a second for half a second";
    ASSERT_NE(flying->getParticle(), nullptr);
    // The own fighter stands at the window's centre; the range circle is 2 x 300 wide around it.
    screen.expect({{"first button", first, {1239, 116}, {120, 120}},
                   {"second button", second, {1098, 123}, {96, 96}},
                   {"cancel icon", console->getCancelIcon(), {1334 - 265, 750 - 200}, {108, 108}},
                   {"range circle", area, {kAny, kAny}, {600, 600}}});
    EXPECT_TRUE(first->getKnob()->isVisible());
    EXPECT_EQ(second->getStatus(), 1);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(extra[i]->getStatus(), statuses[i]);
    EXPECT_GT(extra[2]->getProgressByStatus(4)->getPercentage(), 0);
    EXPECT_FALSE(screen.screenshot("battle_skill_console").empty());
    touch(engine::EventTouch::EventCode::Ended, 1, c.x - 80, c.y + 60);
}

}  // namespace
