// The battle scene headless with a stepped clock: the loading screen's order and minimum time, the
// joystick halves, the revive countdown, the prop cards, a result during loading, and the callbacks
// taken back when the scene goes.
#include "tests/Classes/fight/FightTestFixture.h"

#include "Widget/DialogSetting.h"
#include "Widget/WidgetJoystick.h"
#include "Widget/WidgetNum.h"
#include "data/SQLiteDB.h"
#include "engine/render/Label.h"
#include "engine/ui/MenuItemToggle.h"
#include "fight/DialogFightResult.h"
#include "fight/FightEnterLayer.h"
#include "fight/FightHandler.h"
#include "fight/FightMap.h"
#include "fight/FightMember.h"
#include "fight/FightPing.h"
#include "fight/FightTipMgr.h"
#include "support/LogCapture.h"

#include "msg_fight.pb.h"
#include "msg_skill.pb.h"
#include "msg_skilleffect.pb.h"

#include <fstream>

namespace {

using Code = engine::EventTouch::EventCode;

// The tests here share one pattern: startBattle sets the battle data, then enterBattle pushes the
// scene with its loading screen, or enterAndLoad carries it through to the built battle. Nothing
// advances until frames are stepped, so every wait is counted in frames, 60 to the second.
class SceneFightTest : public FightTest {};

TEST_F(SceneFightTest, LoadingListsSheetsThenTilesColumnByColumnAndLoadsOneEntryAFrame)
{
    startBattle(41, 103);  // 1024 x 1536: 2 columns, 3 rows
    SceneFight* layer = SceneFight::enterBattle(false);
    ASSERT_NE(layer, nullptr);
    // Entering again while the battle is up has to hand back the same layer, otherwise two battles
    // would sit on the scene stack.
    EXPECT_EQ(SceneFight::enterBattle(false), layer) << "a second go-to-battle pushed a second battle";
    FightEnterLayer* loading = layer->getLoadingScreen();
    ASSERT_NE(loading, nullptr);
    std::vector<std::string> names;
    for (const enterFightData& entry : loading->getResourceList()) names.push_back(entry.name);
    // The tile name carries the row first and the column second, and the row runs fastest. The 2
    // columns of 3 rows give six tiles after the two sheets, eight entries in all, with __02x00
    // ahead of __00x01.
    const std::vector<std::string> expected = {"res/fight_res",       "res/skill_res",       "map/103/__00x00.jpg",
                                               "map/103/__01x00.jpg", "map/103/__02x00.jpg", "map/103/__00x01.jpg",
                                               "map/103/__01x01.jpg", "map/103/__02x01.jpg"};
    EXPECT_EQ(names, expected);

    stepFrames(1);  // the push shows the scene
    // The count is read just before each step, so a frame that loads two entries, or none, fails
    // at that frame instead of being hidden in a total.
    for (int frame = 1; frame <= 3; ++frame) {
        const int before = loading->getLoadedCount();
        director()->step(kDt);
        EXPECT_EQ(loading->getLoadedCount(), before + 1) << "frame " << frame;
    }
    // Everything is loaded long before 3 s; the screen stays.
    stepFrames(170);
    // By now 1 + 3 + 170 = 174 frames have run, about 2.9 s, while the eight entries needed only
    // about eight frames. Only the minimum time can still be holding the screen.
    EXPECT_EQ(layer->getLoadingScreen(), loading);
    EXPECT_EQ(layer->getController(), nullptr) << "the battle was built before 3 s had passed";
    EXPECT_LT(loading->getElapsedMs(), 3100);
    // Then it hands over within 0.2 s of the 3 s mark (and the bar's last animation).
    for (int i = 0; i < 40 && layer->getLoadingScreen(); ++i) director()->step(kDt);
    // The loop above stops as soon as the loading screen is gone, so this fails only if all 40
    // extra frames pass without a handover. The local pointer to the loading screen must not be
    // used from here on.
    EXPECT_EQ(layer->getLoadingScreen(), nullptr);
    ASSERT_NE(layer->getController(), nullptr);
    ASSERT_NE(FightMap::getInstance(), nullptr);
    EXPECT_EQ(FightMap::getInstance()->getMapId(), 103);
    EXPECT_EQ(director()->getRunningScene()->getTag(), SceneFight::TAG_SCENE_FIGHT);
}

TEST_F(SceneFightTest, TheOwnSpritesEffectsLoadAtFullQualityWhateverTheSetting)
{
    // The lowest value is set before the battle is entered, because the particle list is already
    // read from the loading screen right after enterBattle.
    GameSetConf::getInstance()->addSetConf("set_effect_quality", 0);
    qv::rsp_spirit sprites;
    for (int id : {1001, 1002}) {
        qv::obj_spirite* row = sprites.add_spirites();
        row->set_spiriteid(id);
        row->set_isopen(1);
        row->set_activeskill1(101);
        // Both sprites carry skill 101, and only 1001 has a second one. The zero for 1002 stands
        // for an empty slot, which must not lead to an entry.
        row->set_activeskill2(id == 1001 ? 102 : 0);
    }
    GameRoleManager::getInstance()->onRspSprite(sprites);
    qv::rsp_active_skill skills;
    for (int id : {101, 102}) {
        qv::obj_active_skill* row = skills.add_skills();
        row->set_skillid(id);
        row->set_skillname("s");
        row->set_skilldesc("d");
        // This links the tables: sprite to skill, skill to effect, effect to file. Skill 101 leads
        // to effect 11 and its file fx_fire, skill 102 to effect 12.
        row->set_effectid(id == 101 ? 11 : 12);
    }
    GameSkillManager::getInstance()->onRspActiveSkill(skills);
    qv::rsp_skill_effect effects;
    qv::obj_skill_effect* shown = effects.add_effects();
    shown->set_effectid(11);
    shown->set_showfile("fx_fire");
    qv::obj_skill_effect* hidden = effects.add_effects();
    hidden->set_effectid(12);  // no picture: not listed
    GameSkillManager::getInstance()->onRspSkillEffect(effects);

    startBattle();
    SceneFight* layer = SceneFight::enterBattle(false);
    ASSERT_NE(layer, nullptr);
    std::vector<std::pair<std::string, int>> listed;
    for (const enterFightData& entry : layer->getLoadingScreen()->getParticleList())
        listed.emplace_back(entry.name, entry.kind);
    // The same file is expected twice, once per kind. Kind 2 must appear although the setting is
    // 0, and it comes first. Effect 12 adds nothing, and skill 101 being shared by two sprites
    // adds no further copies.
    const std::vector<std::pair<std::string, int>> expected = {{"fx_fire", 2}, {"fx_fire", 0}};
    EXPECT_EQ(listed, expected);
    // The particle files don't exist: each entry is skipped with a line and loading goes on.
    enterAndLoad();
    EXPECT_NE(FightMap::getInstance(), nullptr);
}

TEST_F(SceneFightTest, AMissingTileIsSkippedWithOneLineAndAnEmptyTipTableGivesAnEmptyTip)
{
    // Map 105 names two tiles that do not exist; the tip table is empty.
    const std::string over = dir.file("over");
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->createDirectory(over + "/105", 0700);
    files->createDirectory(over + "/chs/str", 0700);
    // The scene file gives only a size. 1024 x 512 makes one row of two tiles, 00x00 and 00x01,
    // and no picture is written for either.
    std::ofstream(over + "/105/map105.csb")
        << R"({"format": "scene-file", "version": 1, "root": {"size": [1024, 512]}})";
    std::ofstream(over + "/chs/str/tip_str.txt") << "";
    files->addSearchPath(over, true);
    // The string table is dropped so that the next use reads the empty tip file from the new
    // search path rather than strings loaded earlier.
    CommStr::removeCommStr();
    startBattle(41, 105);
    testsupport::LogCapture log;
    SceneFight* layer = SceneFight::enterBattle(false);
    ASSERT_NE(layer, nullptr);
    FightEnterLayer* loading = layer->getLoadingScreen();
    // Two sheets and two tiles: missing pictures are still listed, and are found missing only when
    // their turn to load comes.
    ASSERT_EQ(loading->getResourceList().size(), 4u);
    EXPECT_EQ(loading->getTipLabel()->getString(), "");
    stepFrames(8);
    // Eight frames are more than the four entries need, so a count of exactly one also shows that
    // a failed tile is not tried again on later frames.
    EXPECT_EQ(log.count("map/105/__00x00.jpg"), 1);
    EXPECT_EQ(log.count("map/105/__00x01.jpg"), 1);
    layer = enterAndLoad();
    ASSERT_NE(FightMap::getInstance(), nullptr);
    EXPECT_EQ(FightMap::getInstance()->getMapSize().width, 1024);
}

TEST_F(SceneFightTest, LeftHalfTouchesReachTheJoystickAndRightHalfOnesNever)
{
    connectGame();
    startBattle();
    SceneFight* layer = enterAndLoad();
    WidgetJoystick* stick = layer->getJoystick();
    ASSERT_NE(stick, nullptr);
    const engine::Vec2 home = layer->getJoystickHome();
    EXPECT_EQ(stick->getPosition(), home);

    touch(Code::Began, 1, 900, 300);  // right half
    stepFrames(1);
    EXPECT_EQ(stick->getTrackedTouch(), nullptr);
    EXPECT_EQ(stick->getPosition(), home);
    touch(Code::Ended, 1, 900, 300);

    // The stick jumps to where the finger lands, so steering starts from that point and not from
    // the home position.
    touch(Code::Began, 2, 400, 420);  // left half, far from the stick's centre
    stepFrames(1);
    ASSERT_NE(stick->getTrackedTouch(), nullptr);
    EXPECT_EQ(stick->getTrackedTouch()->getId(), 2);
    EXPECT_EQ(stick->getPosition(), engine::Vec2(400, 420));

    // The finger that came first keeps the stick. The second one neither takes over the tracking
    // nor moves the stick's base.
    touch(Code::Began, 3, 300, 500);  // a second finger while one steers
    stepFrames(1);
    EXPECT_EQ(stick->getTrackedTouch()->getId(), 2);
    EXPECT_EQ(stick->getPosition(), engine::Vec2(400, 420));
    touch(Code::Ended, 3, 300, 500);

    // The finger goes from (400, 420) to (500, 420), straight to the right, which is direction 0.
    // Zero is therefore a real direction, and standing still needs the separate value -1 checked
    // after the release.
    touch(Code::Moved, 2, 500, 420);
    stepFrames(2);
    EXPECT_EQ(fight()->lastDirection, 0) << "the stick's direction reached the movement intent";
    touch(Code::Ended, 2, 500, 420);
    stepFrames(1);
    EXPECT_EQ(stick->getTrackedTouch(), nullptr);
    EXPECT_EQ(stick->getPosition(), home);
    EXPECT_EQ(fight()->lastDirection, -1) << "the release stopped the fighter";
}

TEST_F(SceneFightTest, ReviveCountdownShowsThreeTwoOneZeroThenGoes)
{
    startBattle();
    SceneFight* layer = enterAndLoad();
    layer->runRevive();
    engine::Node* cover = layer->getChildByTag(SceneFight::TAG_REVIVE);
    ASSERT_NE(cover, nullptr);
    WidgetNum* number = nullptr;
    for (engine::Node* child : cover->getChildren())
        if (auto* n = dynamic_cast<WidgetNum*>(child)) number = n;
    ASSERT_NE(number, nullptr);
    std::vector<int> shown = {number->getValue()};
    // The half-second offset keeps each sample away from the moment the number changes. Samples
    // fall at 1.5, 2.5 and 3.5 s and read 2, 1 and 0; at 4.5 s the cover is gone.
    stepFrames(30);  // sample half-way through each second
    for (int second = 1; second <= 4; ++second) {
        stepFrames(60);
        // The number is a child of the cover and goes with it, so the cover is looked up before
        // the number is read.
        if (!layer->getChildByTag(SceneFight::TAG_REVIVE)) break;
        shown.push_back(number->getValue());
    }
    EXPECT_EQ(shown, (std::vector<int>{3, 2, 1, 0}));
    EXPECT_EQ(layer->getChildByTag(SceneFight::TAG_REVIVE), nullptr);

    // A revival before the end removes the cover and its pending steps.
    layer->runRevive();
    stepFrames(30);
    // The countdown is cleared at 0.5 s and the next 120 frames run to 2.5 s, past the moments
    // when the number would have changed to 2 and 1. A step left pending would fire in that span.
    layer->clearRevive();
    stepFrames(120);
    EXPECT_EQ(layer->getChildByTag(SceneFight::TAG_REVIVE), nullptr);
}

TEST_F(SceneFightTest, FiveQuickPropsShowFourCardsAndQueueOne)
{
    {
        // The inner scope destroys this database object before loadPropInfoDB reads the table.
        // Rows 1 to 5 are alike except for id, name and effect; row 6 has show type 1 for the
        // once-only case.
        SQLiteDB db;
        ASSERT_TRUE(db.open((dir.path() + "/1203/data/localdata.db").c_str(), true));
        ASSERT_TRUE(db.exec("CREATE TABLE fPropInfo(fId INTEGER PRIMARY KEY, fProptype INTEGER, fName TEXT, "
                            "fEffectid INTEGER, fIcon TEXT, fDesc TEXT, fShowtype INTEGER, fShowVaule INTEGER, "
                            "fDesc1 TEXT);"
                            "INSERT INTO fPropInfo VALUES(1, 1, 'a', 601, 'i', 'd', 0, 0, ''), "
                            "(2, 1, 'b', 602, 'i', 'd', 0, 0, ''), (3, 1, 'c', 603, 'i', 'd', 0, 0, ''), "
                            "(4, 1, 'd', 604, 'i', 'd', 0, 0, ''), (5, 1, 'e', 605, 'i', 'd', 0, 0, ''), "
                            "(6, 1, 'once', 606, 'i', 'd', 1, 0, '');"));
    }
    PlayerLocalDataManager::getInstance()->loadPropInfoDB();
    startBattle();
    SceneFight* layer = enterAndLoad();
    engine::Node* container = layer->getChildByTag(SceneFight::TAG_PROP_CONTAINER);
    ASSERT_NE(container, nullptr);
    // All five calls come with no frame between them, so no card has time to leave and the fifth
    // must wait.
    for (int effect = 601; effect <= 605; ++effect) layer->showPropInfo(effect);
    EXPECT_EQ(container->getChildrenCount(), 4u);
    ASSERT_EQ(layer->getQueuedProps().size(), 1u);
    // The queue holds the prop's id, 5, whereas showPropInfo takes the effect id, 605, which is
    // also the tag of the card.
    EXPECT_EQ(layer->getQueuedProps().front(), 5);

    // After 0.5 s of sliding and 5 s of showing, the first card leaves and the queued one comes.
    stepFrames(60 * 6 + 40);
    EXPECT_TRUE(layer->getQueuedProps().empty());
    EXPECT_NE(container->getChildByTag(605), nullptr);

    // Show type 1 with show value 0: once per battle.
    stepFrames(60 * 12);
    EXPECT_EQ(container->getChildrenCount(), 0u);
    layer->showPropInfo(606);
    layer->showPropInfo(606);
    stepFrames(1);
    EXPECT_EQ(container->getChildrenCount(), 1u);
    stepFrames(60 * 6);
    // The earlier card has left by now, so this shows that the limit lasts for the battle and not
    // just while the card is visible. Cards are added at once, as the count of four above shows,
    // so no frame is needed before the check.
    layer->showPropInfo(606);
    EXPECT_EQ(container->getChildrenCount(), 0u);
}

int resultDialogs(SceneFight* layer)
{
    int n = 0;
    // Only direct children of the layer are looked at; each successful cast adds one.
    for (engine::Node* child : layer->getChildren()) n += dynamic_cast<DialogFightResult*>(child) != nullptr;
    return n;
}

TEST_F(SceneFightTest, AResultDuringLoadingStopsTheBattleBuiltUnderItAndASecondResultIsIgnored)
{
    startBattle();
    SceneFight* layer = SceneFight::enterBattle(false);
    ASSERT_NE(layer, nullptr);
    stepFrames(5);
    ASSERT_NE(layer->getLoadingScreen(), nullptr);
    fight()->makeFightResult();
    DialogFightResult* result = nullptr;
    for (engine::Node* child : layer->getChildren())
        if (auto* d = dynamic_cast<DialogFightResult*>(child)) result = d;
    ASSERT_NE(result, nullptr);
    // The dialog has to be drawn over the loading screen, which is still up when the result
    // arrives.
    EXPECT_GT(result->getLocalZOrder(), SceneFight::Z_LOADING);
    layer = enterAndLoad();
    EXPECT_NE(layer->getController(), nullptr) << "the battle still builds under the dialog";
    EXPECT_EQ(layer->getPing(), nullptr) << "no latency probe for a battle that is over";
    ASSERT_NE(layer->getJoystick(), nullptr);
    EXPECT_FALSE(layer->getJoystick()->isVisible());
    for (const auto& member : FightMap::getInstance()->getMembers()) EXPECT_TRUE(member->isStop);
    // A finger on the left half under the dialog walks nothing.
    touch(Code::Began, 1, 300, 300);
    stepFrames(1);
    EXPECT_EQ(layer->getJoystick()->getTrackedTouch(), nullptr);
    touch(Code::Ended, 1, 300, 300);

    testsupport::LogCapture log;
    fight()->makeFightResult();
    EXPECT_EQ(resultDialogs(layer), 1) << "one result dialog";
    EXPECT_EQ(log.count("second result"), 1);
    // The capture starts just before the second result, so that result may log its one line and
    // nothing else.
    EXPECT_EQ(log.lines().size(), 1u);
}

TEST_F(SceneFightTest, TheSettingsDialogOpensAboveTheHudAndTheTipsAndCoversTheJoystick)
{
    startBattle();
    SceneFight* layer = enterAndLoad();
    qv::rsp_fight_tip tip;
    tip.set_tips("first blood");
    tip.set_type(0);
    layer->onRspFightTip(tip);
    // The countdown is started because the revive cover exists only while it runs, and the
    // comparison below needs it present.
    layer->runRevive();
    // The settings button sits in the ranking header's menu, beside the hide toggle.
    engine::Node* button = layer->getHideToggle()->getParent()->getChildByTag(SceneFight::TAG_SETTINGS);
    ASSERT_NE(button, nullptr);
    const engine::Size size = button->getContentSize();
    // Touches are given in window coordinates, so the button's centre is converted from its own
    // space. This keeps the test independent of where the header is placed.
    const engine::Vec2 at = button->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
    touch(Code::Began, 1, at.x, at.y);
    touch(Code::Ended, 1, at.x, at.y);
    DialogSetting* settings = nullptr;
    for (engine::Node* child : layer->getChildren())
        if (auto* d = dynamic_cast<DialogSetting*>(child)) settings = d;
    ASSERT_NE(settings, nullptr) << "the settings button opened nothing";
    // Drawn after every HUD layer: the tips' layers, the revive cover, the prop cards.
    std::vector<const engine::Node*> hud = {layer->getChildByTag(SceneFight::TAG_REVIVE),
                                            layer->getChildByTag(SceneFight::TAG_PROP_CONTAINER)};
    ASSERT_NE(layer->getTipManager(), nullptr);
    for (int g = 0; g < FightTipRules::GROUP_COUNT; ++g) {
        hud.push_back(layer->getTipManager()->getTipLayer(g));
        hud.push_back(layer->getTipManager()->getCountdownLayer(g));
    }
    for (const engine::Node* node : hud) {
        ASSERT_NE(node, nullptr);
        EXPECT_GT(settings->getLocalZOrder(), node->getLocalZOrder());
    }
    // The same point does reach the joystick when no dialog is open, as the next test shows, so a
    // null tracked touch here is the dialog's doing.
    touch(Code::Began, 2, 300, 300);
    stepFrames(1);
    EXPECT_EQ(layer->getJoystick()->getTrackedTouch(), nullptr) << "the joystick under the dialog";
    touch(Code::Ended, 2, 300, 300);
}

TEST_F(SceneFightTest, TheResultStopsTheBattleAndLeavingTakesEveryCallbackBack)
{
    startBattle();
    SceneFight* layer = enterAndLoad();
    GameUser* user = GameManager::getInstance()->getGameUser();
    // The target is given a value of its own first, so that the comparison with hallServerId at
    // the end shows that leaving the battle wrote it.
    user->targetServerId = 9412;
    touch(Code::Began, 1, 300, 300);
    stepFrames(1);
    ASSERT_NE(layer->getJoystick()->getTrackedTouch(), nullptr);
    fight()->makeFightResult();
    EXPECT_FALSE(layer->getJoystick()->isVisible());
    // The finger is still down, as no Ended was sent. The result itself must make the stick let
    // go, or the held touch would go on steering.
    EXPECT_EQ(layer->getJoystick()->getTrackedTouch(), nullptr);
    ASSERT_NE(layer->getPing(), nullptr);
    // Here the battle was running, so the probe exists and is switched off. When the result comes
    // during loading it is never created.
    EXPECT_FALSE(layer->getPing()->active);
    for (const auto& member : FightMap::getInstance()->getMembers()) EXPECT_TRUE(member->isStop);

    DialogFightResult* result = nullptr;
    for (engine::Node* child : layer->getChildren())
        if (auto* d = dynamic_cast<DialogFightResult*>(child)) result = d;
    ASSERT_NE(result, nullptr);
    result->leaveBattle();
    stepFrames(2);
    EXPECT_EQ(director()->getRunningScene()->getTag(), 9100021);
    EXPECT_EQ(SceneFight::getLive(), nullptr);
    EXPECT_EQ(FightMap::getInstance(), nullptr);
    EXPECT_EQ(user->targetServerId, user->hallServerId);
    // No battle callback reaches a gone scene: every push is harmless now.
    qv::rsp_notify_move move;
    move.set_moveuser(kRival);
    move.set_direction(90);
    // The handler outlives the scene, so these calls run with no scene or map behind them. A
    // callback still registered would reach destroyed nodes; the test passes by getting through
    // all three calls.
    fight()->onRspNotifyMove(move);
    fight()->makeFightResult();
    fight()->makeNotifyTriggerEffect(kMe, 1, 1, 0, 0, engine::Vec2(10, 10));
}

}  // namespace
