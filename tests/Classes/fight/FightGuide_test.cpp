// The tutorial battle: the guide line's dots, the touch test and the bubble pointers as tables; then the
// whole script headless on a stepped clock with synthetic stick, button and tap input, from the first
// marker to the final box and back to the lobby; and the tutorial shot's 0.2 s step.
#include "tests/Classes/fight/FightGuideFixture.h"

#include "Widget/DialogCommon.h"
#include "engine/render/Label.h"
#include "fight/FightGuideMath.h"
#include "fight/FightMember.h"
#include "fight/FightSkillEffect.h"

#include "msg_fight.pb.h"

#include <cmath>
#include <vector>

namespace {

using FightGuideMath::itemTouches;
using FightGuideMath::lineDots;

TEST(FightGuideMathTest, TheLineHasADotEvery50PointsFrom50OnAndNoneUnder100)
{
    struct Case {
        float distance, dot;
        std::vector<float> centres;
    };
    const Case cases[] = {
        {90, 20, {}},
        {99.9f, 20, {}},
        {100, 20, {60}},
        {400, 20, {60, 110, 160, 210, 260, 310, 360}},
        {369, 20, {60, 110, 160, 210, 260, 310}},
        {160, 40, {70, 140}},
        {400, 0, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(lineDots(c.distance, c.dot), c.centres) << c.distance << " / " << c.dot;
}

TEST(FightGuideMathTest, AnItemIsReachedWhenItsRectangleMeetsTheBodyCircle)
{
    struct Case {
        engine::Vec2 item;
        engine::Size size;
        engine::Vec2 fighter;
        float radius;
        bool touches;
    };
    const Case cases[] = {
        // No size: a 120 x 120 square, so its edge is 60 from the centre.
        {{0, 0}, {0, 0}, {100, 0}, 40, true},
        {{0, 0}, {0, 0}, {101, 0}, 40, false},
        {{0, 0}, {50, 0}, {101, 0}, 40, false},  // no area counts as 120 x 120 too
        // A 100 x 100 drop 80 right and 80 down: its nearest corner is 42.43 away.
        {{80, -80}, {100, 100}, {0, 0}, 42.5f, true},
        {{80, -80}, {100, 100}, {0, 0}, 42.4f, false},
        // A fighter without radius standing on the item.
        {{10, 10}, {100, 100}, {0, 0}, 0, true},
        {{0, 0}, {100, 100}, {0, 51}, 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(itemTouches(c.item, c.size, c.fighter, c.radius), c.touches)
            << "item " << c.item.x << "," << c.item.y << " fighter " << c.fighter.x << "," << c.fighter.y;
}

TEST(FightGuideMathTest, ThePointerSitsOnTheNamedSideOverlappingTheBubbleBy11)
{
    const engine::Size bubble(200, 100);
    struct Case {
        int side;
        engine::Vec2 at;
        float rotation;
    };
    const Case cases[] = {
        {0, {-15 + 11, 50}, 90},        {1, {200 + 15 - 11, 50}, -90},  {2, {100, -15 + 11}, 0},
        {3, {100, 100 + 15 - 11}, 180}, {7, {100, 100 + 15 - 11}, 180},
    };
    for (const Case& c : cases) {
        const FightGuideMath::Pointer p = FightGuideMath::tipPointer(c.side, bubble, 30);
        EXPECT_EQ(p.position, c.at) << c.side;
        EXPECT_FLOAT_EQ(p.rotation, c.rotation) << c.side;
    }
}

// Picture pop-ups close on a tap and advance the script once.
void expectPicture(FightGuidePopLayer* shown, int index)
{
    ASSERT_NE(shown, nullptr) << "no picture " << index;
    EXPECT_EQ(shown->index, index);
    EXPECT_EQ(shown->getLocalZOrder(), SceneFight::Z_GUIDE_POP);
}

TEST_F(FightGuideTest, TheWholeTutorialRunsFromTheFirstMarkerToTheFinalBoxAndBackToTheLobby)
{
    ASSERT_NE(startGuide(), nullptr);
    EXPECT_TRUE(fight()->tutorialBattle);
    EXPECT_EQ(layer->getPing(), nullptr);
    std::vector<int> steps = {guide->getGuideStep()};
    auto note = [&] {
        if (guide->getGuideStep() != steps.back()) steps.push_back(guide->getGuideStep());
    };
    ASSERT_NE(me(), nullptr);
    EXPECT_FLOAT_EQ(me()->bodyRadius, kRadius);

    // Step 0: the marker 300 right, three tips, the console hidden, the line toward the marker.
    EXPECT_EQ(guide->getGuideStep(), FightGuideHandler::STEP_WALK);
    EXPECT_FALSE(layer->getConsole()->isVisible());
    engine::Layer* tips = guide->getTipLayer();
    ASSERT_NE(tips->getChildByTag(FightGuideHandler::TAG_MAIN_TIP), nullptr);
    int hints = 0;
    for (engine::Node* tip : tips->getChildren()) hints += tip->getTag() == FightGuideHandler::TAG_ONE_TIME_TIP;
    EXPECT_EQ(hints, 2);
    EXPECT_EQ(tips->getChildByTag(FightGuideHandler::TAG_MAIN_TIP)->getPosition(), engine::Vec2(667 + 250, 375 + 10));
    const engine::Vec2 start = me()->getPosition();
    engine::Node* marker = item(GUIDE_ITEM_TARGET);
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->getPosition(), start + engine::Vec2(300, 0));
    EXPECT_EQ(marker->getLocalZOrder(), FightMap::Z_EFFECT);
    EXPECT_EQ(guide->getGuideTarget(), marker->getPosition());
    stepFrames(1);
    engine::Node* line = map()->getMapRoot()->getChildByTag(FightMap::TAG_GUIDE_LINE);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->getChildrenCount(), lineDots(300, 20).size());

    // Moving hides the tips and drops the hints; stopping shows the main tip again.
    touch(Code::Began, 1, 250, 250);
    touch(Code::Moved, 1, 330, 250);
    stepFrames(2);
    EXPECT_FALSE(tips->isVisible());
    EXPECT_EQ(tips->getOpacity(), 0);
    EXPECT_EQ(tips->getChildByTag(FightGuideHandler::TAG_ONE_TIME_TIP), nullptr);
    EXPECT_GT(me()->getPosition().x, start.x) << "the local move push did not move the fighter";
    touch(Code::Ended, 1, 330, 250);
    stepFrames(1);
    EXPECT_TRUE(tips->isVisible());
    EXPECT_EQ(tips->getOpacity(), 255);
    EXPECT_NE(tips->getChildByTag(FightGuideHandler::TAG_MAIN_TIP), nullptr);

    ASSERT_TRUE(walkUntilStep(FightGuideHandler::STEP_WALK_DOWN, [&] { return start + engine::Vec2(300, 0); }));
    note();
    // Step 1: a marker 300 right and 300 down.
    const engine::Vec2 second = item(GUIDE_ITEM_TARGET)->getPosition();
    ASSERT_TRUE(walkUntilStep(FightGuideHandler::STEP_PICTURE_0, [&] { return second; }));
    note();

    // Step 2: picture 0; touches go to the pop-up, not to the stick.
    FightGuidePopLayer* picture = pop();
    expectPicture(picture, 0);
    // The stick's release came after the picture opened; the stick can't start again under it.
    const engine::Vec2 still = me()->getPosition();
    touch(Code::Began, 3, 200, 200);
    stepFrames(3);
    EXPECT_EQ(me()->getPosition(), still);
    EXPECT_EQ(layer->getJoystick()->getTrackedTouch(), nullptr) << "a touch passed the picture to the stick";
    touch(Code::Ended, 3, 200, 200);
    director()->step(kDt);
    EXPECT_EQ(pop(), nullptr);
    note();
    // Step 3: the speed prop; picking it up gives the buff.
    EXPECT_EQ(guide->getGuideStep(), FightGuideHandler::STEP_PROP_SPEED);
    EXPECT_FALSE(guide->isInputBlocked());
    engine::Node* prop = item(GUIDE_ITEM_SPEED);
    ASSERT_NE(prop, nullptr);
    EXPECT_EQ(prop->getContentSize(), engine::Size(100, 100));
    const engine::Vec2 propAt = prop->getPosition();
    ASSERT_TRUE(walkUntilStep(FightGuideHandler::STEP_PROP_VIEW, [&] { return propAt; }));
    note();
    EXPECT_EQ(fight()->getMySelf()->getFightSprite()->buffs, 64);
    // Step 4: the vision prop: buff 256 and 60 more view.
    const int view = fight()->getMySelf()->getFightSprite()->view;
    const engine::Vec2 prop2 = item(GUIDE_ITEM_VIEW)->getPosition();
    ASSERT_TRUE(walkUntilStep(FightGuideHandler::STEP_PICTURE_1, [&] { return prop2; }));
    note();
    EXPECT_EQ(fight()->getMySelf()->getFightSprite()->buffs, 256);
    EXPECT_EQ(fight()->getMySelf()->getFightSprite()->view, view + 60);

    // Step 5: picture 1; step 6: the night falls, the step waits for its animation.
    expectPicture(pop(), 1);
    tap(900, 400);
    note();
    EXPECT_EQ(guide->getGuideStep(), FightGuideHandler::STEP_NIGHT);
    ASSERT_NE(map()->getChildByTag(FightMap::TAG_CHANGE_ANIMATION), nullptr);
    stepFrames(30);
    EXPECT_EQ(guide->getGuideStep(), FightGuideHandler::STEP_NIGHT);
    for (int i = 0; i < 600 && guide->getGuideStep() == FightGuideHandler::STEP_NIGHT; ++i) director()->step(kDt);
    note();
    EXPECT_TRUE(map()->isNight);
    EXPECT_TRUE(fight()->fog);

    // Step 7: picture 2; step 8: the two near drops are taken at once (radius 45 > 42.4), 10 each.
    expectPicture(pop(), 2);
    touch(Code::Began, 7, 900, 400);
    touch(Code::Ended, 7, 900, 400);
    note();
    EXPECT_EQ(guide->getGuideStep(), FightGuideHandler::STEP_WATER);
    EXPECT_EQ(guide->getTempItems().size(), 3u);
    EXPECT_EQ(shownScore(), 0);
    stepFrames(1);
    EXPECT_EQ(guide->getTempItems().size(), 1u);
    EXPECT_EQ(shownScore(), 20);
    const engine::Vec2 drop = item(GUIDE_ITEM_WATER)->getPosition();
    ASSERT_TRUE(walkUntilStep(FightGuideHandler::STEP_PICTURE_3, [&] { return drop; }));
    note();
    EXPECT_EQ(shownScore(), 30);

    // Step 9: picture 3; closing it starts step 10: console shown, the opponent 250 right, 200 up.
    expectPicture(pop(), 3);
    const engine::Vec2 here = me()->getPosition();
    tap(900, 400);
    note();
    EXPECT_EQ(guide->getGuideStep(), FightGuideHandler::STEP_ATTACK);
    EXPECT_TRUE(layer->getConsole()->isVisible());
    FightMember* opponent = guide->getOpponent();
    ASSERT_NE(opponent, nullptr);
    EXPECT_EQ(opponent->getPosition(), engine::Vec2(static_cast<float>(static_cast<int>(here.x) + 250),
                                                    static_cast<float>(static_cast<int>(here.y) + 200)));
    ASSERT_NE(fight()->getRankByRankIndex(2, 0), nullptr);
    EXPECT_EQ(fight()->getRankByRankIndex(2, 0)->name, "HappySheep");
    EXPECT_EQ(fight()->getRankByRankIndex(1, 0)->score, 30);
    EXPECT_EQ(layer->getRankingContent()->getChildrenCount(), 2u);

    // Walk up to the opponent, then shoot at it: the shot kills it with a hit effect.
    ASSERT_TRUE(walk([&] { return opponent->getPosition(); },
                     [&] { return me()->getPosition().distance(opponent->getPosition()) < 150; }));
    const engine::Vec2 d = opponent->getPosition() - me()->getPosition();
    shoot(std::atan2(d.y, d.x) * 57.29578f);
    ASSERT_NE(item(GUIDE_ITEM_SHOT), nullptr) << "the console's request did not play the tutorial shot";
    EXPECT_EQ(layer->getConsole()->getRequestCount(), 1);
    for (int i = 0; i < 12 && guide->getOpponent() && guide->getOpponent()->getRecord()->getFightSprite()->status != 8;
         ++i)
        director()->step(kDt);
    ASSERT_NE(guide->getOpponent(), nullptr);
    EXPECT_EQ(guide->getOpponent()->getRecord()->getFightSprite()->status, 8) << "the shot did not kill in 0.2 s";
    bool hitShown = false;
    for (engine::Node* child : map()->getMapRoot()->getChildren())
        if (auto* effect = dynamic_cast<FightSkillEffect*>(child)) hitShown |= effect->effectId == 100112;
    EXPECT_TRUE(hitShown);
    // One second later the opponent goes, and the script ends.
    stepFrames(70);
    note();
    EXPECT_EQ(guide->getOpponent(), nullptr);
    EXPECT_EQ(guide->getGuideStep(), FightGuideHandler::STEP_END);
    EXPECT_TRUE(guide->isInputBlocked());
    stepFrames(35);
    DialogCommon* box = nullptr;
    for (engine::Node* child : guide->getChildren())
        if (auto* b = dynamic_cast<DialogCommon*>(child)) box = b;
    ASSERT_NE(box, nullptr) << "no final box 0.5 s after the end";
    EXPECT_EQ(box->getLocalZOrder(), FightGuideHandler::Z_FINAL_BOX);

    const std::vector<int> expected = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    EXPECT_EQ(steps, expected);

    // OK pops the battle; a second press does nothing more.
    box->onMenuOkClick(nullptr);
    stepFrames(2);
    EXPECT_EQ(director()->getRunningScene()->getTag(), 9100021);
    EXPECT_EQ(SceneFight::getLive(), nullptr);
    EXPECT_EQ(FightMap::getInstance(), nullptr);
    EXPECT_FALSE(fight()->tutorialBattle);
    EXPECT_FALSE(PlayerGuideManager::getInstance()->isGuiding);
    // Every callback was taken back: late pushes reach nothing.
    qv::rsp_notify_move move;
    move.set_moveuser(kMe);
    move.set_direction(90);
    fight()->onRspNotifyMove(move);
    qv::rsp_change_flog day;
    day.set_userid(kMe);
    day.set_flog(0);
    fight()->onRspChangeFlog(day);
    qv::rsp_fight_rank rank;
    rank.set_userid(kMe);
    fight()->onRspFightRank(rank);
    stepFrames(2);
}

TEST_F(FightGuideTest, TheShotsDelayedStepLeavesAHitWhereItFlewAndDoesNothingOnceTheShotIsGone)
{
    ASSERT_NE(startGuide(), nullptr);
    // Straight to the attack step, as closing picture 3 does.
    skipToAttack();
    ASSERT_EQ(guide->getGuideStep(), FightGuideHandler::STEP_ATTACK);
    ASSERT_NE(guide->getOpponent(), nullptr);

    // Dragged to the left: the shot starts toward 180 degrees and misses; after 0.2 s it is forgotten
    // (it flies on) and a hit item waits where it was.
    const engine::Vec2 from = me()->getPosition();
    shoot(180);
    engine::Node* shotItem = item(GUIDE_ITEM_SHOT);
    ASSERT_NE(shotItem, nullptr);
    const engine::RefPtr<engine::Node> shot(shotItem);
    // The button reports -180 .. 180; -180 and 180 are both straight left.
    EXPECT_FLOAT_EQ(std::fmod(static_cast<FightSkillEffect*>(shotItem)->getDirection() + 360, 360), 180);
    EXPECT_EQ(shotItem->getPosition(), from);
    stepFrames(14);
    EXPECT_EQ(item(GUIDE_ITEM_SHOT), nullptr);
    EXPECT_NE(shot->getParent(), nullptr) << "the forgotten shot left the map before its time";
    engine::Node* hit = item(GUIDE_ITEM_HIT);
    ASSERT_NE(hit, nullptr);
    EXPECT_LT(hit->getPosition().x, from.x - 60);
    EXPECT_NE(guide->getOpponent(), nullptr);
    EXPECT_EQ(guide->getOpponent()->getRecord()->getFightSprite()->status, 0);
    // The hit item ends with its own lifetime.
    stepFrames(40);
    EXPECT_EQ(item(GUIDE_ITEM_HIT), nullptr);

    // A shot that hit within the 0.2 s left the list: its delayed step neither hits nor kills again.
    FightMember* opponent = guide->getOpponent();
    me()->setPosition(opponent->getPosition() + engine::Vec2(-60, 0));
    me()->realPt = me()->getPosition();
    stepFrames(1);
    shoot(0);
    stepFrames(2);
    EXPECT_EQ(item(GUIDE_ITEM_SHOT), nullptr) << "the shot did not hit at once";
    EXPECT_EQ(opponent->getRecord()->getFightSprite()->status, 8);
    const int members = fight()->getMemberCount();
    stepFrames(14);
    EXPECT_EQ(item(GUIDE_ITEM_HIT), nullptr) << "the delayed step of a shot that hit left a hit item";
    EXPECT_EQ(fight()->getMemberCount(), members);
    stepFrames(60);
    EXPECT_EQ(guide->getOpponent(), nullptr);
    EXPECT_EQ(guide->getGuideStep(), FightGuideHandler::STEP_END);
}

TEST_F(FightGuideTest, TheTutorialRankingRebuildsFromTheRecordsAndRaisesTheShownScore)
{
    ASSERT_NE(startGuide(), nullptr);
    qv::rsp_fight_rank push;
    push.set_userid(kMe);
    const struct {
        int index;
        const char* name;
        int score;
        int user;
    } rows[] = {{4, "Fourth", 2, 40004}, {1, "Guest", 70, kMe}, {2, "HappySheep", 40, 123456}, {3, "Third", 9, 30003}};
    for (const auto& r : rows) {
        qv::obj_fight_rank* entry = push.add_ranks();
        entry->set_rankindex(r.index);
        entry->set_name(r.name);
        entry->set_score(r.score);
        entry->set_userid(r.user);
        entry->set_type(0);
    }
    fight()->onRspFightRank(push);
    layer->changeScoreForGuide(20);
    const size_t numbers = map()->getMapRoot()->getChildrenCount();
    layer->createRankForGuide();
    EXPECT_EQ(shownScore(), 70);
    EXPECT_GT(map()->getMapRoot()->getChildrenCount(), numbers) << "no rising number for the gain";

    engine::Node* content = layer->getRankingContent();
    ASSERT_EQ(content->getChildrenCount(), 4u);
    const float h = 340.0f / 10;
    EXPECT_FLOAT_EQ(content->getContentSize().height, 4 * h);
    for (int rank = 1; rank <= 4; ++rank) {
        engine::Node* row = content->getChildByTag(1000 + rank);
        ASSERT_NE(row, nullptr) << rank;
        EXPECT_FLOAT_EQ(row->getPositionY(), (4 - rank) * h) << "rows stack by rank from the top";
        EXPECT_FLOAT_EQ(row->getContentSize().height, h);
        auto* name = static_cast<engine::Label*>(row->getChildByTag(SceneFight::TAG_GUIDE_RANK_NAME));
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->getPosition(), engine::Vec2(25, h / 2));
        auto* score = static_cast<engine::Label*>(row->getChildByTag(SceneFight::TAG_GUIDE_RANK_SCORE));
        ASSERT_NE(score, nullptr);
        EXPECT_EQ(score->getPosition(), engine::Vec2(130, h / 2));
        engine::Node* mark = row->getChildByTag(SceneFight::TAG_GUIDE_RANK_MARK);
        ASSERT_NE(mark, nullptr);
        EXPECT_EQ(dynamic_cast<engine::Label*>(mark) != nullptr, rank > 3) << "medals for ranks 1 to 3";
    }
    EXPECT_EQ(static_cast<engine::Label*>(content->getChildByTag(1002)->getChildByTag(1001))->getString(),
              "HappySheep");
    // A second rebuild with the score already shown plays nothing and keeps four rows.
    const size_t after = map()->getMapRoot()->getChildrenCount();
    layer->createRankForGuide();
    EXPECT_EQ(content->getChildrenCount(), 4u);
    EXPECT_EQ(map()->getMapRoot()->getChildrenCount(), after);
}

}  // namespace
