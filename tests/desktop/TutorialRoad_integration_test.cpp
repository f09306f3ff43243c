// The tutorial battle from the lobby over the loopback peer: the desktop program's --tutorial way opens
// the tutorial form of the sprite choice in the lobby, its two masks are tapped (the sprite, then the enter button),
// and the battle it pushes runs on the hall's own tables (sprite 1001 with its water bolt, the opponent's sprite, the
// effects); it is played through with the stick, the skill button and taps on the pictures, sends no
// battle request, and its final box returns to the lobby, which then shows its first-game guide on a
// mode that the player's level has open: pressing it opens that mode's team room.
#include "tests/Classes/app/LobbyRoadFixture.h"

#include "Widget/DialogCommon.h"
#include "Widget/DialogGuideLayer.h"
#include "core/GameComm.h"
#include "data/GameFightManager.h"
#include "data/PlayerGuideManager.h"
#include "desktop/DesktopOptions.h"
#include "desktop/DesktopTutorial.h"
#include "dialog/team/SceneDialogTeam.h"
#include "engine/input/EventDispatcher.h"
#include "engine/nodes/Scene.h"
#include "fight/FightConsole.h"
#include "fight/FightGuideHandler.h"
#include "fight/FightGuidePopLayer.h"
#include "fight/FightMap.h"
#include "fight/FightMember.h"
#include "fight/FightPlayer.h"
#include "fight/FightSkillBtn.h"
#include "fight/SceneFight.h"

#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>

namespace {

// The effect the tutorial's speed prop stands for, and its card's tag.
constexpr int kSpeedPropEffect = 200003;

using Code = engine::EventTouch::EventCode;

class TutorialRoadTest : public LobbyRoadTest {
protected:
    void SetUp() override
    {
        LobbyRoadTest::SetUp();
        ASSERT_TRUE(useSampleResources());
        ASSERT_TRUE(enterLobby(kNewPlayerLoginWithoutNotice));
    }

    void touch(Code code, int id, float x, float y)
    {
        director()->getEventDispatcher()->handleTouch(code, id, engine::Vec2(x, y));
    }
    void step(int frames = 1) { stepFrames(frames); }
    static FightPlayer* me() { return FightMap::getInstance()->getMyself(); }

    // Holds the stick toward the target until the script reaches `next`.
    bool walkTo(const std::function<engine::Vec2()>& target, int next)
    {
        const engine::Vec2 home(250, 250);
        touch(Code::Began, 1, home.x, home.y);
        bool reached = false;
        for (int i = 0; i < 600 && !reached; ++i) {
            engine::Vec2 d = target() - me()->getPosition();
            const float length = std::sqrt(d.x * d.x + d.y * d.y);
            if (length > 0.01f) d = engine::Vec2(d.x / length * 80, d.y / length * 80);
            touch(Code::Moved, 1, home.x + d.x, home.y + d.y);
            step();
            reached = guide->getGuideStep() >= next;
        }
        touch(Code::Ended, 1, home.x, home.y);
        step();
        return reached;
    }
    engine::Vec2 firstItem() const { return guide->getTempItems().front()->getPosition(); }
    bool closePicture(int next)
    {
        bool shown = false;
        for (engine::Node* child : layer->getChildren()) shown |= dynamic_cast<FightGuidePopLayer*>(child) != nullptr;
        touch(Code::Began, 9, 900, 400);
        touch(Code::Ended, 9, 900, 400);
        step();
        return shown && guide->getGuideStep() == next;
    }

    static DialogGuideLayer* findMask(engine::Node* node)
    {
        if (auto* mask = dynamic_cast<DialogGuideLayer*>(node)) return mask;
        for (engine::Node* child : node->getChildren())
            if (DialogGuideLayer* mask = findMask(child)) return mask;
        return nullptr;
    }
    // Taps the middle of the current tutorial mask's target; false without one.
    bool tapMask()
    {
        DialogGuideLayer* mask = findMask(director()->getRunningScene());
        if (!mask || !mask->getTarget()) return false;
        const engine::Node* target = mask->getTarget();
        const engine::Size size = target->getContentSize();
        const engine::Vec2 at = target->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
        touch(Code::Began, 8, at.x, at.y);
        touch(Code::Ended, 8, at.x, at.y);
        step();
        return true;
    }

    SceneFight* layer = nullptr;
    FightGuideHandler* guide = nullptr;
};

TEST_F(TutorialRoadTest, TheTutorialPlaysOnTheHallsTablesSendsNothingAndItsBoxReturnsToTheLobbyOnAnOpenMode)
{
    const size_t requestsBefore = peer.requests("qv.req_move").size() + peer.requests("qv.req_skill").size();
    // The tutorial sprite choice: its mask on the first sprite, then on the enter button.
    DesktopOptions options;
    char program[] = "qvclient";
    char flag[] = "--tutorial";
    char* argv[] = {program, flag};
    std::string error;
    ASSERT_TRUE(options.parse(2, argv, &error)) << error;
    EXPECT_TRUE(options.tutorial);
    ASSERT_TRUE(openTutorialInLobby());
    step(2);
    ASSERT_TRUE(tapMask()) << "no mask on the first sprite";
    ASSERT_TRUE(tapMask()) << "no mask on the enter button";
    EXPECT_TRUE(PlayerGuideManager::getInstance()->isGuiding);
    ASSERT_TRUE(runUntil(
        [&] {
            engine::Node* main = director()->getRunningScene()->getChildByTag(SceneFight::TAG_SCENE_MAIN_LAYER);
            layer = dynamic_cast<SceneFight*>(main);
            return layer && layer->getController();
        },
        20));
    guide = dynamic_cast<FightGuideHandler*>(layer->getController());
    ASSERT_NE(guide, nullptr);
    ASSERT_NE(me(), nullptr);
    EXPECT_FLOAT_EQ(me()->bodyRadius, 45) << "sprite 1001 of the hall's table";
    ASSERT_EQ(layer->getConsole()->getFirstButton()->getSkillId(), FightGuideHandler::GUIDE_SKILL);

    ASSERT_TRUE(walkTo([&] { return firstItem(); }, FightGuideHandler::STEP_WALK_DOWN));
    ASSERT_TRUE(walkTo([&] { return firstItem(); }, FightGuideHandler::STEP_PICTURE_0));
    ASSERT_TRUE(closePicture(FightGuideHandler::STEP_PROP_SPEED));
    ASSERT_TRUE(walkTo([&] { return firstItem(); }, FightGuideHandler::STEP_PROP_VIEW));
    engine::Node* cards = layer->getChildByTag(SceneFight::TAG_PROP_CONTAINER);
    ASSERT_NE(cards, nullptr);
    EXPECT_NE(cards->getChildByTag(kSpeedPropEffect), nullptr) << "the speed prop's card (the sample props table)";
    ASSERT_TRUE(walkTo([&] { return firstItem(); }, FightGuideHandler::STEP_PICTURE_1));
    ASSERT_TRUE(closePicture(FightGuideHandler::STEP_NIGHT));
    for (int i = 0; i < 600 && guide->getGuideStep() == FightGuideHandler::STEP_NIGHT; ++i) step();
    ASSERT_TRUE(closePicture(FightGuideHandler::STEP_WATER));
    step();
    ASSERT_TRUE(walkTo([&] { return firstItem(); }, FightGuideHandler::STEP_PICTURE_3));
    ASSERT_TRUE(closePicture(FightGuideHandler::STEP_ATTACK));
    FightMember* opponent = guide->getOpponent();
    ASSERT_NE(opponent, nullptr);
    EXPECT_EQ(opponent->getRecord()->nickname, "HappySheep");

    // Up to the opponent, then the water bolt from the first button.
    const engine::Vec2 home(250, 250);
    touch(Code::Began, 1, home.x, home.y);
    for (int i = 0; i < 600 && me()->getPosition().distance(opponent->getPosition()) > 150; ++i) {
        const engine::Vec2 d = opponent->getPosition() - me()->getPosition();
        const float length = std::sqrt(d.x * d.x + d.y * d.y);
        touch(Code::Moved, 1, home.x + d.x / length * 80, home.y + d.y / length * 80);
        step();
    }
    touch(Code::Ended, 1, home.x, home.y);
    step();
    const engine::Vec2 d = opponent->getPosition() - me()->getPosition();
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    FightSkillBtn* button = layer->getConsole()->getFirstButton();
    const engine::Size size = button->getContentSize();
    const engine::Vec2 c = button->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
    touch(Code::Began, 2, c.x, c.y);
    step();
    touch(Code::Moved, 2, c.x + d.x / length * 60, c.y + d.y / length * 60);
    step();
    touch(Code::Ended, 2, c.x + d.x / length * 60, c.y + d.y / length * 60);
    for (int i = 0; i < 200 && guide->getGuideStep() != FightGuideHandler::STEP_END; ++i) step();
    ASSERT_EQ(guide->getGuideStep(), FightGuideHandler::STEP_END) << "the opponent was not defeated";

    // The final box after 0.5 s; its OK returns to the lobby.
    step(35);
    DialogCommon* box = nullptr;
    for (engine::Node* child : guide->getChildren())
        if (auto* b = dynamic_cast<DialogCommon*>(child)) box = b;
    ASSERT_NE(box, nullptr);
    box->onMenuOkClick(nullptr);
    ASSERT_TRUE(runUntil([&] { return sceneTag() == SceneMain::TAG_SCENE; }, 5));
    EXPECT_EQ(SceneFight::getLive(), nullptr);
    EXPECT_FALSE(GameFightManager::getInstance()->tutorialBattle);
    EXPECT_EQ(peer.requests("qv.req_move").size() + peer.requests("qv.req_skill").size(), requestsBefore)
        << "the tutorial sent battle requests";
    // The lobby's first-game guide points at the match button.
    runFor(0.2);
    bool mask = false;
    for (engine::Node* child : lobby->getDialogLayer()->getChildren())
        mask |= dynamic_cast<DialogGuideLayer*>(child) != nullptr;
    EXPECT_TRUE(mask) << "no first-game guide after the tutorial";

    // Its target, the team mode of five, is open at the tutorial player's level: the press opens the
    // mode's team room rather than the level lock's toast.
    ASSERT_TRUE(GameComm::canEnterMode(61)) << "the guide points at a mode the player's level has locked";
    const size_t roomsAsked = peer.requests("qv.req_opt_teamroom").size();
    ASSERT_TRUE(tapMask());
    EXPECT_TRUE(runUntil(
        [&] {
            for (engine::Node* child : lobby->getDialogLayer()->getChildren())
                if (dynamic_cast<SceneDialogTeam*>(child)) return true;
            return false;
        },
        10))
        << "the guide's press opened no team room";
    EXPECT_EQ(peer.requests("qv.req_opt_teamroom").size(), roomsAsked + 1);
}

}  // namespace
