// The battle's screens offscreen over the sample resources: the loading screen with its bar, percentage
// and tip, and the battle on map 100 with its tiles, fighters, score, timer, kills and joystick. Each
// checks where its key elements sit and writes its picture to the gallery.
#include "tests/Classes/fight/FightTestFixture.h"

#include "Widget/WidgetJoystick.h"
#include "Widget/WidgetTimeDown.h"
#include "engine/render/Label.h"
#include "engine/render/ProgressTimer.h"
#include "engine/render/RenderTestView.h"
#include "fight/FightBlood.h"
#include "fight/FightEnterLayer.h"
#include "fight/FightHandler.h"
#include "fight/FightMap.h"
#include "fight/FightMember.h"
#include "fight/FightPlayer.h"
#include "support/ScreenCheck.h"

namespace {

using testsupport::kAny;
using testsupport::ScreenCheck;

constexpr float W = ScreenCheck::kWidth;
constexpr float H = ScreenCheck::kHeight;

class SceneFightScreens : public FightTest {
protected:
    void attachView() override { attached = screen.attach(); }

    ScreenCheck screen;
    bool attached = false;
};

TEST_F(SceneFightScreens, LoadingScreen)
{
    ASSERT_TRUE(attached) << "no offscreen GL context";
    startBattle(41, 100);
    SceneFight* layer = SceneFight::enterBattle(false);
    ASSERT_NE(layer, nullptr);
    stepFrames(30);
    FightEnterLayer* loading = layer->getLoadingScreen();
    ASSERT_NE(loading, nullptr);
    engine::ProgressTimer* bar = loading->getProgressBar();
    EXPECT_GT(bar->getPercentage(), 0);
    // The sample bar background is 600 x 40 at (W / 2, 120); the percentage hangs 15 below it, the tip
    // stands 20 above it.
    screen.expect({{"progress bar", bar, {W / 2, 120}, {590, 30}}});
    const engine::Rect label = ScreenCheck::windowRect(loading->getProgressLabel());
    EXPECT_NEAR(label.getMaxY(), 120 - 20 - 15, 1.0);
    EXPECT_NEAR(label.getMidX(), W / 2, 1.0);
    const engine::Rect tip = ScreenCheck::windowRect(loading->getTipLabel());
    EXPECT_NEAR(tip.getMinY(), 120 + 20 + 20, 1.0);
    EXPECT_GT(tip.size.width, 0) << "no tip shown";
    EXPECT_FALSE(screen.screenshot("battle_loading").empty());
}

TEST_F(SceneFightScreens, BattleOnTheSampleMap)
{
    ASSERT_TRUE(attached) << "no offscreen GL context";
    startBattle(41, 100, 150);
    SceneFight* layer = enterAndLoad();
    ASSERT_NE(layer, nullptr);
    stepFrames(2);
    FightMap* map = FightMap::getInstance();
    ASSERT_NE(map, nullptr);
    FightPlayer* me = map->getMyself();
    ASSERT_NE(me, nullptr);
    FightMember* rival = map->getMemberByUid(kRival, false);
    ASSERT_NE(rival, nullptr);
    // The own fighter at (700, 500) of the 1536 x 1024 map is at the window's centre; the map's top-left
    // tile (row 0, column 0) is centred at (256, 768) of the map.
    engine::Node* tile = nullptr;
    for (engine::Node* child : map->getMapRoot()->getChildren())
        if (child->getContentSize().width == 512 && child->getPosition() == engine::Vec2(256, 768)) tile = child;
    ASSERT_NE(tile, nullptr);
    engine::Node* score = layer->getChildByTag(SceneFight::TAG_SCORE_VALUE);
    ASSERT_NE(score, nullptr);
    WidgetTimeDown* timer = layer->getController()->getMatchTimer();
    ASSERT_NE(timer, nullptr);
    WidgetJoystick* stick = layer->getJoystick();
    ASSERT_NE(stick, nullptr);
    const engine::Rect scoreRect = ScreenCheck::windowRect(score);
    const engine::Rect timerRect = ScreenCheck::windowRect(timer);
    // A fighter's size is its body circle (the sprite row's volume, unset here): only its centre counts.
    screen.expect({{"own fighter", me, {W / 2, H / 2}, {kAny, kAny}},
                   {"rival", rival, {900 - 33, 400 - 125}, {kAny, kAny}},
                   {"top-left tile", tile, {256 - 33, 768 - 125}, {512, 512}},
                   {"joystick", stick, {160, 160}, {kAny, kAny}},
                   {"match timer", timer, {W / 2, H - timerRect.size.height / 2 - 3}, {kAny, kAny}}});
    EXPECT_NEAR(scoreRect.getMidY(), H - 25, 1.0);
    EXPECT_GT(scoreRect.getMinX(), 5);
    EXPECT_LT(scoreRect.getMaxX(), W / 4);
    EXPECT_EQ(static_cast<engine::Label*>(score)->getString(), "0");
    screen.expectApart("score", score, "match timer", timer);
    // The own fighter is drawn from the first map update on: its body (the sample's 64-point blue
    // figure), name, bar and arrow.
    const engine::Node* body = bodyPicture(me);
    screen.expectDrawn("own body", body);
    screen.expect({{"own body", body, {W / 2, H / 2}, {64, 64}}});
    screen.expectDrawn("own name", me->getChildByTag(FightMember::TAG_NAME));
    screen.expectDrawn("own bar", map->getBloodByUid(kMe));
    ASSERT_NE(me->getArrow(), nullptr);
    screen.expectDrawn("own arrow", me->getArrow()->getChildren().front());
    EXPECT_FALSE(screen.screenshot("battle_map").empty());
    const rendertest::Rgba centre = rendertest::readPixel(static_cast<int>(W / 2), static_cast<int>(H / 2));
    EXPECT_TRUE(rendertest::near(centre, {90, 170, 240, 255}, 12)) << "the blue figure at the centre: " << centre;
}

}  // namespace
