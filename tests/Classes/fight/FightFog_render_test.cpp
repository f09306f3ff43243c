// The battle at night offscreen over the sample map, the own fighter beside a bush with an enemy hidden
// in it.
#include "tests/Classes/fight/FightTestFixture.h"

#include "fight/FightMap.h"
#include "fight/FightMember.h"
#include "fight/FightPlayer.h"
#include "support/ScreenCheck.h"

namespace {

using testsupport::ScreenCheck;

class FightFogScreens : public FightTest {
protected:
    void attachView() override { attached = screen.attach(); }

    ScreenCheck screen;
    bool attached = false;
};

TEST_F(FightFogScreens, NightWithABush)
{
    ASSERT_TRUE(attached) << "no offscreen GL context";
    startBattle(41, 100, 150);
    fight()->fog = true;
    enterAndLoad();
    FightMap* map = FightMap::getInstance();
    ASSERT_NE(map, nullptr);
    ASSERT_TRUE(map->isNight);
    ASSERT_FALSE(map->getBushes().empty());
    const engine::Node* bush = map->getBushes().front().get();
    const engine::Vec2 inBush =
        bush->getPosition() + engine::Vec2(bush->getContentSize().width / 2, bush->getContentSize().height / 2);
    FightMember* enemy = map->getMemberByUid(kRival, false);
    ASSERT_NE(enemy, nullptr);
    enemy->setPosition(inBush);
    map->getMyself()->setPosition(inBush + engine::Vec2(0, -bush->getContentSize().height / 2 - 120));
    map->update(0);
    EXPECT_EQ(enemy->getOpacity(), 0) << "an enemy in a bush is hidden from a fighter outside";
    EXPECT_FALSE(screen.screenshot("battle_fog_night").empty());
}

}  // namespace
