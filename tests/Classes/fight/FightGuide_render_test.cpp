// The tutorial battle offscreen over the sample resources: the first step (main tip, hints, the pulsing
// marker and the dotted line), the first picture pop-up, and the attack step (console, opponent, the
// hints over the button and the opponent); key elements' places are checked and the pictures join the
// gallery.
#include "tests/Classes/fight/FightGuideFixture.h"

#include "fight/FightBlood.h"
#include "fight/FightMember.h"
#include "support/ScreenCheck.h"

namespace {

using testsupport::kAny;
using testsupport::ScreenCheck;

constexpr float W = ScreenCheck::kWidth;
constexpr float H = ScreenCheck::kHeight;

class FightGuideScreens : public FightGuideTest {
protected:
    void attachView() override { attached = screen.attach(); }

    static engine::Vec2 windowCentre(const engine::Node* node)
    {
        const engine::Rect r = ScreenCheck::windowRect(node);
        return engine::Vec2(r.getMidX(), r.getMidY());
    }

    ScreenCheck screen;
    bool attached = false;
};

TEST_F(FightGuideScreens, TheFirstStepThePictureAndTheAttack)
{
    ASSERT_TRUE(attached) << "no offscreen GL context";
    ASSERT_NE(startGuide(), nullptr);
    stepFrames(2);

    // Step 0: the marker 300 points right of the fighter, the dotted line toward it.
    engine::Node* marker = item(GUIDE_ITEM_TARGET);
    ASSERT_NE(marker, nullptr);
    marker->stopAllActions();
    marker->setScale(1);
    const engine::Vec2 fighter = windowCentre(me());
    engine::Node* line = map()->getMapRoot()->getChildByTag(FightMap::TAG_GUIDE_LINE);
    ASSERT_NE(line, nullptr);
    ASSERT_EQ(line->getChildrenCount(), 5u);  // 300 points, 20-point dots: 60 .. 260
    engine::Layer* tips = guide->getTipLayer();
    screen.expect({{"marker", marker, {fighter.x + 300, fighter.y}, {110, 110}},
                   {"first dot", line->getChildren().front(), {fighter.x + 60, fighter.y + 5}, {20, 20}},
                   {"last dot", line->getChildren().back(), {fighter.x + 260, fighter.y + 5}, {20, 20}},
                   {"main tip", tips->getChildByTag(FightGuideHandler::TAG_MAIN_TIP), {917, 385}, {kAny, kAny}}});
    screen.expectApart("main tip", tips->getChildByTag(FightGuideHandler::TAG_MAIN_TIP), "marker", marker);
    // At the start the camera stops at the map's edge: the fighter is drawn where it stands.
    screen.expectDrawn("own body", bodyPicture(me()));
    screen.expect({{"own body", bodyPicture(me()), fighter, {kAny, kAny}}});
    EXPECT_FALSE(screen.screenshot("battle_guide_walk").empty());

    // The first picture, over everything.
    while (guide->getGuideStep() < FightGuideHandler::STEP_PICTURE_0) guide->nextStep();
    stepFrames(1);
    FightGuidePopLayer* picture = pop();
    ASSERT_NE(picture, nullptr);
    engine::Node* dim = picture->getChildren().front();
    ASSERT_GE(dim->getChildrenCount(), 2u);
    screen.expect({{"picture", dim->getChildren().at(0), {667, 375}, {900, 500}},
                   {"caption", dim->getChildren().at(1), {667, 80}, {kAny, kAny}}});
    EXPECT_FALSE(screen.screenshot("battle_guide_picture").empty());

    // The attack: the console back, the opponent 250 right and 200 up, the hints above both.
    // The attack as the player meets it, after walking into the middle of the map.
    picture->close();
    me()->setPosition(700, 500);
    me()->realPt = me()->getPosition();
    stepFrames(2);
    const engine::Vec2 middle = windowCentre(me());
    skipToAttack();
    ASSERT_EQ(guide->getGuideStep(), FightGuideHandler::STEP_ATTACK);
    stepFrames(2);
    FightMember* opponent = guide->getOpponent();
    ASSERT_NE(opponent, nullptr);
    FightSkillBtn* button = layer->getConsole()->getFirstButton();
    const engine::Rect b = ScreenCheck::windowRect(button);
    engine::Node* buttonHint = nullptr;
    engine::Node* opponentHint = nullptr;
    for (engine::Node* tip : tips->getChildren()) {
        if (tip->getTag() != FightGuideHandler::TAG_ONE_TIME_TIP || !tip->isVisible()) continue;
        if (tip->getPositionY() < 375)
            buttonHint = tip;
        else
            opponentHint = tip;
    }
    ASSERT_NE(buttonHint, nullptr);
    ASSERT_NE(opponentHint, nullptr);
    const engine::Vec2 o = windowCentre(opponent);
    const float hintHeight = buttonHint->getContentSize().height;
    screen.expect({{"first button", button, {1239, 116}, {kAny, kAny}},
                   {"button hint", buttonHint, {b.getMidX() - 30, b.getMaxY() + 5 + hintHeight / 2}, {kAny, kAny}},
                   {"opponent", opponent, {middle.x + 250, middle.y + 200}, {kAny, kAny}},
                   {"opponent hint", opponentHint, {o.x, o.y + kRadius + 50}, {kAny, kAny}}},
                  2.0f);
    EXPECT_TRUE(layer->getConsole()->isVisible());
    // In the middle of the map the camera centres on it.
    screen.expectDrawn("own body", bodyPicture(me()));
    screen.expect({{"own body", bodyPicture(me()), {W / 2, H / 2}, {kAny, kAny}}});
    screen.expectDrawn("opponent's bar", map()->getBloodByUid(opponent->getUserId()));
    EXPECT_FALSE(screen.screenshot("battle_guide_attack").empty());
}

}  // namespace
