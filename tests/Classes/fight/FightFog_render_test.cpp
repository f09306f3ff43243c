// The battle at night offscreen over the sample map, the own fighter beside a bush with an enemy hidden
// in it.
#include "tests/Classes/fight/FightTestFixture.h"

#include "engine/render/GLHeaders.h"
#include "engine/render/RenderTexture.h"
#include "fight/FightBlood.h"
#include "fight/FightMap.h"
#include "fight/FightMember.h"
#include "fight/FightPlayer.h"
#include "support/ScreenCheck.h"

#include <cstdint>
#include <vector>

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
    // A rival with a sample body, so that hiding it is a matter of what is drawn, not of a missing sheet.
    fight()->getMemberByUserId(kRival)->getFightSprite()->spiriteid = 1003;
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
    // An enemy in a bush is hidden from a fighter outside: nothing of it gives it away.
    const engine::Node* enemyBody = bodyPicture(enemy);
    ASSERT_NE(enemyBody, nullptr);
    EXPECT_GT(enemyBody->getContentSize().width, 0);
    EXPECT_NE(ScreenCheck::whyNotDrawn(enemyBody, 1e9f).find("transparent"), std::string::npos);
    screen.expectNotDrawn("enemy's body", enemyBody);
    screen.expectNotDrawn("enemy's bar", map->getBloodByUid(kRival));
    screen.expectNotDrawn("enemy's name", enemy->getChildByTag(FightMember::TAG_NAME));
    FightPlayer* me = map->getMyself();
    screen.expectDrawn("own body", bodyPicture(me));
    screen.expectDrawn("own bar", map->getBloodByUid(kMe));
    EXPECT_FALSE(screen.screenshot("battle_fog_night").empty());
}

// The window's pixels after one frame of dt 0: rows of RGBA, bottom row first.
std::vector<uint8_t> drawFrame()
{
    engine::Director::getInstance()->step(0.0f);
    std::vector<uint8_t> pixels(static_cast<size_t>(ScreenCheck::kWidth) * ScreenCheck::kHeight * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, ScreenCheck::kWidth, ScreenCheck::kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

int brightness(const std::vector<uint8_t>& pixels, int x, int y)
{
    const size_t at = (static_cast<size_t>(y) * ScreenCheck::kWidth + x) * 4;
    return (pixels[at] + pixels[at + 1] + pixels[at + 2]) / 3;
}

TEST_F(FightFogScreens, TheVeilDarkensTheWindowButTheFightersCircles)
{
    ASSERT_TRUE(attached) << "no offscreen GL context";
    startBattle(41, 100, 150);
    // The rival and the third fighter are on the player's side here: each gets a small circle.
    for (int uid : {kRival, kThird}) fight()->getMemberByUserId(uid)->teammate = 1;
    fight()->fog = true;
    enterAndLoad();
    FightMap* map = FightMap::getInstance();
    ASSERT_NE(map, nullptr);
    engine::RenderTexture* veil = map->getFogTexture();
    ASSERT_NE(veil, nullptr);
    ASSERT_FLOAT_EQ(map->fogRadius, 300);
    const engine::Vec2 origin = map->getMapRoot()->getPosition();
    const engine::Vec2 me = map->getMyself()->getPosition() + origin;
    const engine::Vec2 mates[] = {map->getMemberByUid(kRival, false)->getPosition() + origin,
                                  map->getMemberByUid(kThird, false)->getPosition() + origin};

    // Twice: a plain frame, and one where the map's update ran once more before drawing (the veil
    // drawn twice in a frame once sent the rest of the frame into it).
    for (bool extraUpdate : {false, true}) {
        SCOPED_TRACE(extraUpdate ? "veil drawn twice in the frame" : "one veil a frame");
        veil->setVisible(true);
        if (extraUpdate) map->update(0);
        const std::vector<uint8_t> night = drawFrame();
        std::vector<uint8_t> texture;
        int w = 0, h = 0;
        ASSERT_TRUE(veil->readPixels(&texture, &w, &h));
        // Rows top first; the window's points are counted from the bottom.
        auto alphaAt = [&](const engine::Vec2& p) {
            return texture[(static_cast<size_t>(h - 1 - static_cast<int>(p.y)) * w + static_cast<int>(p.x)) * 4 + 3];
        };
        // 0.8 of black, kept in 4 bits: 12 / 15.
        EXPECT_NEAR(alphaAt({20, 20}), 204, 3);
        EXPECT_NEAR(alphaAt(me + engine::Vec2(400, 0)), 204, 3);
        EXPECT_EQ(alphaAt(me), 0) << "the own fighter's circle is clear";
        EXPECT_EQ(alphaAt(me + engine::Vec2(-150, 0)), 0);
        EXPECT_GT(alphaAt(me + engine::Vec2(-290, 0)), 100) << "the circle fades out at its rim";
        for (const engine::Vec2& mate : mates) {
            EXPECT_EQ(alphaAt(mate), 0) << "a teammate's circle";
            const engine::Vec2 away = (mate - me).normalized() * 80;
            EXPECT_NEAR(alphaAt(mate + away), 204, 3) << "120 across";
        }

        veil->setVisible(false);
        const std::vector<uint8_t> day = drawFrame();
        const engine::Vec2 far = me + engine::Vec2(400, 0);
        ASSERT_GT(brightness(day, far.x, far.y), 40);
        EXPECT_LE(brightness(night, far.x, far.y), brightness(day, far.x, far.y) * 0.3) << "darkened by the veil";
        const engine::Vec2 near = me + engine::Vec2(-150, 0);
        EXPECT_NEAR(brightness(night, near.x, near.y), brightness(day, near.x, near.y), 2) << "clear around the player";
    }
}

}  // namespace
