// The skill preview layer: the choice of the script, the end of every script on a stepped clock, the
// sheets it holds, and finish callbacks that act on the layer from inside their call.
#include "fight/SkillDisplayLayer.h"

#include "engine/render/Sprite.h"
#include "particle/ParticleEffect.h"

#include <gtest/gtest.h>

#include "SkillDisplayFixture.h"
#include "support/LogCapture.h"

#include <cstdio>

using skilldisplaytest::FinishRecorder;
using skilldisplaytest::firstSkillOf;

namespace {

// One row of the table below: first selects the fighter's first or second active skill, and end is
// the script's length in seconds at which it finishes or starts over.
struct ScriptCase {
    int fighter;
    bool first;
    double end;
};

// Every fighter's two scripts with the time of their common ending.
const ScriptCase kScripts[] = {
    {1001, true, 2},   {1001, false, 2},   {1002, true, 1.5}, {1002, false, 1.8}, {1003, true, 5},   {1003, false, 2.2},
    {1004, true, 4},   {1004, false, 2},   {1005, true, 3},   {1005, false, 3.5}, {1006, true, 8},   {1006, false, 3.5},
    {1007, true, 3},   {1007, false, 3.8}, {1008, true, 3.2}, {1008, false, 4.7}, {1009, true, 5},   {1009, false, 3.9},
    {1010, true, 2},   {1010, false, 5},   {1011, true, 1.8}, {1011, false, 2.5}, {1012, true, 2.5}, {1012, false, 6.8},
    {1013, true, 4},   {1013, false, 4},   {1014, true, 6},   {1014, false, 4.6}, {1015, true, 4},   {1015, false, 4},
    {1016, true, 3.5}, {1016, false, 3.5}, {1017, true, 3},   {1017, false, 3},   {1018, true, 3},   {1018, false, 1.8},
    {1019, true, 2},   {1019, false, 3},   {1020, true, 2.5}, {1020, false, 2.5},
};

// The second skill's id is the first one plus 1: fighter 1001 gives 100101 for first and 100102
// otherwise.
int skillOf(const ScriptCase& c)
{
    return firstSkillOf(c.fighter) + (c.first ? 0 : 1);
}

// Rebuilds a script's name from its ids, as in createSprite_1001_SkillId_100101, so the tests can
// tell which script the player chose.
std::string nameOf(int fighter, int skill)
{
    return "createSprite_" + std::to_string(fighter) + "_SkillId_" + std::to_string(skill);
}

class SkillDisplayLayerTest : public skilldisplaytest::SkillDisplayTest {};

}  // namespace

// Pins the finish to one exact frame: no call one frame before the end, one call on the next. A
// second full length is then stepped to show that a show with a callback does not repeat.
TEST_F(SkillDisplayLayerTest, EveryScriptCallsTheFinishCallbackOnceAtItsEndTime)
{
    for (const ScriptCase& c : kScripts) {
        SCOPED_TRACE(nameOf(c.fighter, skillOf(c)));
        SkillDisplayLayer* layer = addLayer();
        FinishRecorder finished;
        layer->setCallback(finished.delegate());
        layer->showSkill(skillOf(c), c.fighter, 1.0f);
        ASSERT_NE(layer->player().script(), nullptr);
        EXPECT_EQ(layer->player().script()->name, nameOf(c.fighter, skillOf(c)));

        const int frames = framesFor(c.end);
        step(frames - 1);
        EXPECT_EQ(finished.calls, 0);
        step();
        EXPECT_EQ(finished.calls, 1);
        EXPECT_EQ(finished.lastLayer, layer);
        step(frames);
        EXPECT_EQ(finished.calls, 1) << "played once, not again";
        // The recorder lives for one turn of the loop, so the layer whose delegate points to it
        // has to leave the scene and be let go by the following step before the recorder is
        // destroyed.
        layer->removeFromParent();
        step();
    }
}

// Without a callback the end of a script leads back to its start. The test tells a rebuilt show
// from a continued one by the identity of the figure in slot 0 and by the time the player has on
// its clock.
TEST_F(SkillDisplayLayerTest, EveryScriptStartsOverAtItsEndTimeWithoutACallback)
{
    for (const ScriptCase& c : kScripts) {
        SCOPED_TRACE(nameOf(c.fighter, skillOf(c)));
        SkillDisplayLayer* layer = addLayer();
        layer->showSkill(skillOf(c), c.fighter, 1.0f);
        // The reference keeps the old figure alive after the layer drops it. Otherwise a new
        // figure could be allocated at the same address and the comparison below would take it for
        // the old one.
        engine::RefPtr<engine::Node> figure(layer->player().node(0));
        ASSERT_TRUE(figure);

        const int frames = framesFor(c.end);
        step(frames - 1);
        EXPECT_EQ(layer->player().node(0), figure.get());
        EXPECT_LT(layer->player().elapsed(), c.end);
        step();
        // Whole frames rarely land exactly on the end time. The overshoot must be carried into the
        // next round rather than dropped, or repeated shows would drift; here it is the expected
        // clock reading right after the restart.
        const double carried = frames * static_cast<double>(kDt) - c.end;
        // This script loops back to its time 1 s and not to 0, so the nodes built at the start
        // stay in use and the clock reads 1 plus the overshoot.
        if (c.fighter == 1003 && c.first) {
            // Goes on from its 1-s step with the same nodes.
            EXPECT_EQ(layer->player().node(0), figure.get());
            EXPECT_NEAR(layer->player().elapsed(), 1.0 + carried, 1e-3);
            EXPECT_TRUE(effectNode(layer, "role_1003_atk0_bz")->isVisible());
        } else {
            EXPECT_NE(layer->player().node(0), figure.get()) << "built again";
            // The replaced figure survives through the test's own reference, but it must have been
            // taken out of the layer.
            EXPECT_EQ(figure->getParent(), nullptr);
            EXPECT_NEAR(layer->player().elapsed(), carried, 1e-3);
        }
        // Another full length passes the end once more, to show that later rounds keep to the same
        // script.
        step(frames);
        EXPECT_EQ(layer->player().script()->name, nameOf(c.fighter, skillOf(c)));
        layer->removeFromParent();
        step();
    }
}

// The choice is a comparison with the fighter's first active skill, so an unknown skill such as
// 777, or 0, falls to the second script and is not an error. The layer still reports the id it was
// asked for, not the id of the script that plays.
TEST_F(SkillDisplayLayerTest, TheFightersFirstActiveSkillChoosesTheFirstScriptAnyOtherSkillTheSecond)
{
    struct Case {
        int sprite;
        int skill;
        int expectedSkill;
    } cases[] = {
        {1001, 100101, 100101}, {1001, 100102, 100102},   {1001, 777, 100102},
        {1001, 0, 100102},      {1013, 1101301, 1101301}, {1013, 1101302, 1101302},
    };
    // One layer serves all cases, so each showSkill also has to replace the show before it.
    SkillDisplayLayer* layer = addLayer();
    // The state before any show: sprite -1, skill 0 and no children.
    EXPECT_EQ(layer->getSpriteId(), -1);
    EXPECT_EQ(layer->getSkillId(), 0);
    EXPECT_EQ(layer->getChildrenCount(), 0u);
    for (const Case& c : cases) {
        layer->showSkill(c.skill, c.sprite, 1.0f);
        ASSERT_NE(layer->player().script(), nullptr);
        EXPECT_EQ(layer->player().script()->name, nameOf(c.sprite, c.expectedSkill)) << c.skill;
        EXPECT_EQ(layer->getSkillId(), c.skill);
        EXPECT_EQ(layer->getSpriteId(), c.sprite);
    }
}

TEST_F(SkillDisplayLayerTest, SpritesWithoutScriptsShowNothingLogOneLineAndKeepTheirIds)
{
    // 1000 and 1021 lie just outside the range 1001 to 1020 that has scripts; 0 and -3 are far
    // from it.
    for (int sprite : {1000, 1021, 0, -3}) {
        SkillDisplayLayer* layer = addLayer();
        // A valid show comes first so that there are nodes and a sheet for the failing call to
        // clear away. The log capture starts after it and counts the lines of the failing call
        // alone.
        layer->showSkill(100101, 1001, 1.0f);
        testsupport::LogCapture log;
        layer->showSkill(5, sprite, 1.5f);
        EXPECT_EQ(layer->getChildrenCount(), 0u) << sprite;
        EXPECT_EQ(layer->player().script(), nullptr);
        EXPECT_EQ(layer->getSpriteId(), sprite);
        EXPECT_EQ(layer->getSkillId(), 5);
        EXPECT_TRUE(layer->getLoadedSheets().empty());
        EXPECT_EQ(log.lines().size(), 1u) << sprite;
        // Three seconds is longer than the 2 s script shown before, so an old show still running
        // would have built its nodes again by then.
        step(framesFor(3));
        EXPECT_EQ(layer->getChildrenCount(), 0u);
        layer->removeFromParent();
    }

    // A fighter the sprite table does not know.
    GameRoleManager::removeSelf();
    GameRoleManager::getInstance();
    SkillDisplayLayer* layer = addLayer();
    testsupport::LogCapture log;
    layer->showSkill(100101, 1001, 1.0f);
    EXPECT_EQ(layer->getChildrenCount(), 0u);
    EXPECT_EQ(log.lines().size(), 1u);
}

// A sheet that cannot be loaded costs the picture, not the timing: the script still runs, the
// finish callback still comes, and the log gets one line that names the file.
TEST_F(SkillDisplayLayerTest, AMissingSheetGivesAFigureWithoutFramesAndTheShowRunsToItsEnding)
{
    // The fighter's own sheet, and the target's sheet that fighter 1011 shows beside its own; the
    // older sprite choice alternates skills from the finish callback, so it must come all the same.
    struct Case {
        int missing, sprite;
        double end;
    };
    // With 1002 the figure's own sheet is gone. With 1011 its own sheet is there and the target's,
    // that of 1001, is gone. The file deleted in the first turn stays deleted, which does not
    // matter to 1011.
    for (const Case& c : {Case{1002, 1002, 1.5}, Case{1001, 1011, 1.8}}) {
        SCOPED_TRACE(c.sprite);
        // Has to happen before the layer asks for the sheet. A result of 0 proves the file was
        // there, so the test cannot pass on a misspelt path.
        ASSERT_EQ(std::remove(dir.file(skilldisplaytest::sheetPlist(c.missing)).c_str()), 0);
        SkillDisplayLayer* layer = addLayer();
        FinishRecorder finished;
        layer->setCallback(finished.delegate());
        testsupport::LogCapture log;
        layer->showSkill(firstSkillOf(c.sprite), c.sprite, 1.0f);
        ASSERT_NE(layer->player().script(), nullptr) << "the script runs";
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_NE(log.lines()[0].find(skilldisplaytest::sheetPlist(c.missing)), std::string::npos) << log.lines()[0];
        // Slot 0 is the fighter itself, so its size is zero just in the case where the fighter's
        // own sheet is missing.
        if (c.missing == c.sprite) {
            const engine::Node* figure = layer->player().node(0);
            ASSERT_NE(figure, nullptr);
            EXPECT_FLOAT_EQ(figure->getContentSize().width, 0) << "a figure without frames shows nothing";
        }
        step(framesFor(c.end) - 1);
        EXPECT_EQ(finished.calls, 0);
        // Two steps allow the finish to come one frame later than the computed one; the count of 1
        // still rules out a second call.
        step(2);
        EXPECT_EQ(finished.calls, 1) << "the finish callback at the script's end time";

        // Without a callback the show starts over and over; the missing sheet is told once per layer.
        layer->setCallback(nullptr);
        // A new show on the same layer must not repeat the message either, so the count stays at 1
        // through this call and the rounds after it.
        layer->showSkill(firstSkillOf(c.sprite), c.sprite, 1.0f);
        step(framesFor(c.end * 3));
        EXPECT_EQ(log.lines().size(), 1u);
        layer->removeFromParent();
        step();
        EXPECT_FALSE(sheetLoaded(c.sprite)) << "what it loaded goes with the layer";
    }
}

// A missing effect must leave a plain node in its slot, because later steps take positions from
// that slot. The burst's place depends on where this node has moved.
TEST_F(SkillDisplayLayerTest, AMissingEffectIsReportedOnceAndTheShowKeepsItsPlacesAndTimes)
{
    ASSERT_EQ(std::remove(dir.file("particles/role_1001_atk0.p").c_str()), 0);
    SkillDisplayLayer* layer = addLayer(engine::Size(600, 300));
    testsupport::LogCapture log;
    layer->showSkill(100101, 1001, 1.0f);
    EXPECT_EQ(log.count("no particle effect role_1001_atk0"), 1);
    // Slot 1 is the shot. The dynamic_cast below has to fail, which shows that a node which is no
    // particle effect fills the slot.
    engine::Node* standIn = layer->player().node(1);
    ASSERT_NE(standIn, nullptr);
    EXPECT_EQ(dynamic_cast<ParticleEffect*>(standIn), nullptr);
    // The shot would arrive after 1 s at W - 100 = 500, at half the height, 150, and the burst is
    // placed there.
    step(framesFor(1.0));
    EXPECT_EQ(effectNode(layer, "role_1001_atk0_bz")->getPosition(), engine::Vec2(500, 150))
        << "the burst still comes where the shot would have arrived";
    // With the second already stepped this makes 4 s, two rounds of the 2 s script, so the effect
    // is asked for again without a new message.
    step(framesFor(1.0) * 3);  // repeated twice
    EXPECT_EQ(log.count("no particle effect"), 1) << "once per layer";
    EXPECT_EQ(log.lines().size(), 1u);
}

// The layer holds one entry per sheet for as long as a show needs it. Repeats keep the entries,
// the next showSkill gives them back before it loads its own, and the layer's end gives back the
// rest.
TEST_F(SkillDisplayLayerTest, SheetsAreLoadedOnceHeldAcrossRepeatsAndReleasedByTheNextShowAndTheLayer)
{
    SkillDisplayLayer* layer = addLayer();
    layer->showSkill(firstSkillOf(1011), 1011, 1.0f);
    EXPECT_EQ(layer->getLoadedSheets(), (std::vector<int>{1011, 1001})) << "the target figure is fighter 1001";
    EXPECT_TRUE(sheetLoaded(1011));
    EXPECT_TRUE(sheetLoaded(1001));
    // Compared after the repeats: a rise would mean sheets pile up, a fall that one was released
    // while its figures still used it.
    const size_t frames = engine::SpriteFrameCache::getInstance()->getSpriteFrameCount();
    step(framesFor(1.8 * 3));  // three repetitions
    EXPECT_EQ(layer->getLoadedSheets(), (std::vector<int>{1011, 1001}));
    EXPECT_EQ(engine::SpriteFrameCache::getInstance()->getSpriteFrameCount(), frames);

    // This script needs neither of the two sheets held so far, so both must leave the cache.
    layer->showSkill(firstSkillOf(1020) + 1, 1020, 1.0f);
    EXPECT_FALSE(sheetLoaded(1011));
    EXPECT_FALSE(sheetLoaded(1001));
    step(framesFor(1.5));  // the second figure of 1020 has come
    EXPECT_EQ(layer->getLoadedSheets(), std::vector<int>{1020}) << "two figures, one sheet";

    layer->showSkill(100101, 1001, 1.0f);
    // Both shows use the same sheet. After the release and the new load it must be in the cache,
    // with a single entry in the list.
    layer->showSkill(100102, 1001, 1.0f);
    EXPECT_EQ(layer->getLoadedSheets(), std::vector<int>{1001}) << "released and loaded again";
    EXPECT_TRUE(sheetLoaded(1001));
    EXPECT_FALSE(sheetLoaded(1020));

    layer->removeFromParent();
    step();
    EXPECT_FALSE(sheetLoaded(1001)) << "the layer is gone";
}

// Calls createFpsSprite directly, without a script, to look at the figure's animation and at the
// record of loaded sheets on their own.
TEST_F(SkillDisplayLayerTest, FiguresRunTheirFramesAndASheetWithoutFramesGivesAnEmptyFigure)
{
    SkillDisplayLayer* layer = addLayer();
    engine::Sprite* figure = layer->createFpsSprite(1005);
    EXPECT_EQ(layer->getLoadedSheets(), std::vector<int>{1005});
    EXPECT_FLOAT_EQ(figure->getContentSize().width, kFrameSize) << "sized by its first frame at once";
    // The figure's animation advances with the stepped scene, so it has to be in the tree before
    // the first step.
    layer->addChild(figure);
    std::vector<float> lefts;
    // Sampling in the middle of a frame keeps rounding away from the changes: the readings fall at
    // 0.05, 0.15, 0.25 and 0.35 s, which are frames 0, 1, 2 and 0 again.
    step(4);  // the animation's first step is its time 0: 0.05 s into the first frame
    for (int i = 0; i < 4; ++i) {
        // The left edge of the texture rectangle tells the frames apart, as they sit 16 apart in
        // the sheet.
        lefts.push_back(figure->getTextureRect().origin.x);
        step(6);  // 0.1 s a frame
    }
    EXPECT_EQ(lefts, (std::vector<float>{0, 16, 32, 0})) << "three frames, round and round";

    ASSERT_EQ(std::remove(dir.file(skilldisplaytest::sheetPlist(1006)).c_str()), 0);
    // With no frames the call still returns a sprite, so callers need no null check for this case,
    // but it has no size and runs no action.
    engine::Sprite* empty = layer->createFpsSprite(1006);
    ASSERT_NE(empty, nullptr);
    EXPECT_FLOAT_EQ(empty->getContentSize().width, 0);
    EXPECT_EQ(empty->getNumberOfRunningActions(), 0u);
    // The failed sheet is not recorded, so the layer has nothing to give back for it.
    EXPECT_EQ(layer->getLoadedSheets(), std::vector<int>{1005});
}

// A callback may start a new show on the layer that is calling it. The finished show must then
// leave the new one alone, neither restarting nor clearing it when the call returns.
TEST_F(SkillDisplayLayerTest, FinishCallbackMayShowTheOtherSkillFromInside)
{
    // As the older sprite choice alternates a fighter's two skills.
    SkillDisplayLayer* layer = addLayer();
    FinishRecorder finished;
    std::vector<std::string> shown;
    finished.then = [&](SkillDisplayLayer* l) {
        // Works from the skill id the layer reports, which at this moment is still that of the
        // show that has just ended.
        const int next = l->getSkillId() == 100101 ? 100102 : 100101;
        l->showSkill(next, l->getSpriteId(), 1.0f);
        shown.push_back(l->player().script()->name);
    };
    layer->setCallback(finished.delegate());
    layer->showSkill(100101, 1001, 1.0f);
    // Both scripts last 2 s, so six seconds hold three endings, at 2, 4 and 6 s. The first
    // switches to 100102, the second back to 100101 and the third to 100102 again.
    step(framesFor(6));
    EXPECT_EQ(finished.calls, 3);
    EXPECT_EQ(shown, (std::vector<std::string>{nameOf(1001, 100102), nameOf(1001, 100101), nameOf(1001, 100102)}));
    EXPECT_EQ(layer->getLoadedSheets(), std::vector<int>{1001});
}

// The callback takes the layer out of the scene while the layer's own update is on the stack, so
// the layer has to outlive the call and go at the end of the frame.
TEST_F(SkillDisplayLayerTest, FinishCallbackMayRemoveTheLayerItHoldsTheLastReferenceTo)
{
    SkillDisplayLayer* layer = addLayer();
    FinishRecorder finished;
    finished.then = [](SkillDisplayLayer* l) { l->removeFromParent(); };
    layer->setCallback(finished.delegate());
    layer->showSkill(firstSkillOf(1011), 1011, 1.0f);
    // From here on the layer pointer may dangle, so the checks below go through the scene and the
    // sprite cache.
    step(framesFor(1.8));
    EXPECT_EQ(finished.calls, 1);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    EXPECT_FALSE(sheetLoaded(1011)) << "destroyed at the end of that frame";
    EXPECT_FALSE(sheetLoaded(1001));
    // Further frames show that no update is still scheduled for the destroyed layer.
    step(10);
}

// Whether a show ends or repeats is settled when its end time comes. A callback present at that
// moment ends the show, even if it removes itself during the call; one removed earlier leaves a
// show that repeats.
TEST_F(SkillDisplayLayerTest, FinishCallbackMayClearItselfAndAShowWithoutCallbackStartsOverAtItsEnd)
{
    SkillDisplayLayer* layer = addLayer();
    FinishRecorder finished;
    finished.then = [](SkillDisplayLayer* l) { l->setCallback(nullptr); };
    layer->setCallback(finished.delegate());
    layer->showSkill(200101, 1002, 1.0f);
    engine::RefPtr<engine::Node> figure(layer->player().node(0));
    // Three lengths of the 1.5 s script. Had the cleared callback been read after the call, the
    // show would have started over and slot 0 would hold a new figure.
    step(framesFor(1.5) * 3);
    EXPECT_EQ(finished.calls, 1);
    EXPECT_FALSE(layer->hasCallback());
    EXPECT_EQ(layer->player().node(0), figure.get()) << "the show ended with its callback";

    // Cleared while the show runs: it starts over at its end.
    layer->setCallback(finished.delegate());
    layer->showSkill(200101, 1002, 1.0f);
    // Lets go of the first show's figure and holds the new one, so the comparison below again
    // cannot be misled by a reused address.
    figure = layer->player().node(0);
    step(framesFor(0.5));
    layer->setCallback(nullptr);
    // 0.5 s and 1.0 s add up to the script's 1.5 s, so this reaches the end with no callback set.
    step(framesFor(1.0));
    EXPECT_NE(layer->player().node(0), figure.get()) << "built again";
    EXPECT_EQ(finished.calls, 1);
}

// The scale argument goes to the nodes and not to their places: in a layer of 600 by 300 the
// figure stands at (70, 150) and the shot ends at (500, 150) even at scale 2.
TEST_F(SkillDisplayLayerTest, ScaleEnlargesFiguresAndEffectsWhilePlacesStayInLayerCoordinates)
{
    SkillDisplayLayer* layer = addLayer(engine::Size(600, 300));
    layer->showSkill(100101, 1001, 2.0f);
    engine::Node* figure = layer->player().node(0);
    engine::Node* shot = effectNode(layer, "role_1001_atk0");
    ASSERT_NE(dynamic_cast<ParticleEffect*>(shot), nullptr);
    EXPECT_FLOAT_EQ(figure->getScale(), 2);
    EXPECT_FLOAT_EQ(shot->getScale(), 2);
    EXPECT_EQ(figure->getPosition(), engine::Vec2(70, 150));
    EXPECT_EQ(static_cast<ParticleEffect*>(shot)->getPositionType(), EmitterPositionType::RELATIVE);
    step(framesFor(0.5));
    // Half of the way from 70 to 500 is x = 285. The tolerance of 500 * kDt is a little more than
    // the shot covers in one frame.
    EXPECT_NEAR(shot->getPositionX(), 70 + (500 - 70) * 0.5, 500 * kDt) << "half way to W - 100";
    step(framesFor(0.5));
    engine::Node* burst = effectNode(layer, "role_1001_atk0_bz");
    EXPECT_FALSE(shot->isVisible());
    EXPECT_EQ(burst->getPosition(), engine::Vec2(500, 150)) << "where the shot arrived";
    EXPECT_FALSE(static_cast<ParticleEffect*>(burst)->isComplete()) << "started";

    // An effect on a carrier on F takes every parent's scale.
    layer->showSkill(100102, 1001, 2.0f);
    engine::Node* trail = effectNode(layer, "role_1001_move");
    ASSERT_NE(trail, nullptr);
    ASSERT_NE(trail->getParent(), nullptr);
    EXPECT_EQ(trail->getParent()->getParent(), layer->player().node(0));
    // A position inside the figure, whose own scale applies to it as well; the value itself is not
    // multiplied by the show's scale.
    EXPECT_EQ(trail->getParent()->getPosition(), engine::Vec2(50, 50));
    // Figure, carrier and effect lie inside one another, and a scale of 2 at each of the three
    // levels multiplies to 8.
    EXPECT_FLOAT_EQ(trail->getScale() * trail->getParent()->getScale() * layer->player().node(0)->getScale(), 8);
    step(framesFor(1.5));
    EXPECT_FLOAT_EQ(trail->getRotation(), 180) << "on the way back";
}

// Checks two ways to place a target, both derived from its scaled width w, and then that bursts
// and the clip follow the place found.
TEST_F(SkillDisplayLayerTest, TargetsAndClipsArePlacedByTheTargetFiguresWidth)
{
    const float w = kFrameSize * 1.5f;  // the target's width at scale 1.5
    SkillDisplayLayer* layer = addLayer(engine::Size(600, 300));
    layer->showSkill(firstSkillOf(1011), 1011, 1.5f);
    engine::Node* target = layer->player().node(1);
    EXPECT_EQ(target->getPosition(), engine::Vec2(600 - 2 * w + 20, 150));
    // The bursts take the target's x and lie 50 above and below the middle height of 150, which
    // gives 200 and 100.
    EXPECT_EQ(effectNode(layer, "role_1011_atk0_bz", 0)->getPosition(), engine::Vec2(600 - 2 * w + 20, 200));
    EXPECT_EQ(effectNode(layer, "role_1011_atk0_bz", 1)->getPosition(), engine::Vec2(600 - 2 * w + 20, 100));

    layer->showSkill(firstSkillOf(1019), 1019, 1.5f);
    // Puts the centre half a width and 10 more from the right edge, so the target's right side
    // ends at x = 590.
    const float targetX = 600 - w / 2 - 10;
    EXPECT_FLOAT_EQ(layer->player().node(1)->getPositionX(), targetX);
    engine::Node* beam = effectNode(layer, "role_1019_atk0");
    engine::Node* clip = beam->getParent();
    EXPECT_EQ(clip->getPosition(), engine::Vec2(50, 0));
    // The clip starts at x = 50, so its width is the target's x less 50 and its right edge meets
    // the target's centre.
    EXPECT_FLOAT_EQ(clip->getContentSize().width, targetX - 50) << "from F to the target";
    EXPECT_FLOAT_EQ(clip->getContentSize().height, 300);
    EXPECT_EQ(clip->getLocalZOrder(), -1);
    // Relative to the clip, which itself sits at (50, 0); in the layer the beam starts at (50,
    // 150).
    EXPECT_EQ(beam->getPosition(), engine::Vec2(0, 150));
}

// Checks steps on both sides of their time: one frame before, nothing has changed, and on the next
// frame it has. Each new show drops the nodes of the one before, so they are fetched afresh.
TEST_F(SkillDisplayLayerTest, StepsHappenAtTheirTimes)
{
    SkillDisplayLayer* layer = addLayer(engine::Size(600, 300));

    // Fighter 1020's twin figure joins at 1 s.
    layer->showSkill(firstSkillOf(1020) + 1, 1020, 1.0f);
    // Counted after the show is built, so the step at 1 s accounts for the difference of one
    // child.
    const size_t before = layer->getChildrenCount();
    step(framesFor(1.0) - 1);
    EXPECT_EQ(layer->getChildrenCount(), before);
    step();
    EXPECT_EQ(layer->getChildrenCount(), before + 1);
    EXPECT_EQ(layer->getChildren().back()->getPosition(), engine::Vec2(600, 150));

    // Fighter 1012's second skill fades its figure at 0.8 s.
    layer->showSkill(firstSkillOf(1012) + 1, 1012, 1.0f);
    step(framesFor(0.8) - 1);
    EXPECT_EQ(layer->player().node(0)->getOpacity(), 255);
    step();
    EXPECT_EQ(layer->player().node(0)->getOpacity(), 50);

    // Fighter 1003's spline starts and ends where F stood, its third point H / 4 below.
    layer->showSkill(firstSkillOf(1003) + 1, 1003, 1.0f);
    // Six points make five stretches of 1.2 / 5 = 0.24 s, so the third point is reached at 0.48 s.
    // Along x they are 80 apart from 100 on, which gives 260, and the height there is 150 - 75 =
    // 75.
    step(framesFor(0.48));  // two fifths of 1.2 s: the third of six points
    EXPECT_NEAR(layer->player().node(0)->getPositionX(), 100 + 2 * 80, 3);
    EXPECT_NEAR(layer->player().node(0)->getPositionY(), 150 - 75, 3);
    // Stepping the difference of two frame counts makes the total exactly framesFor(1.2), with no
    // second rounding.
    step(framesFor(1.2) - framesFor(0.48));
    EXPECT_NEAR(layer->player().node(0)->getPositionX(), 500, 1e-3);
    EXPECT_NEAR(layer->player().node(0)->getPositionY(), 150, 1e-3);

    // Fighter 1004's first two shots restart every 2 s even after the finish callback.
    FinishRecorder finished;
    layer->setCallback(finished.delegate());
    layer->showSkill(firstSkillOf(1004), 1004, 1.0f);
    // The index picks among effects of the same name: a is the first shot, which restarts, and c
    // the third, which does not.
    auto* a = static_cast<ParticleEffect*>(effectNode(layer, "role_1004_atk0", 0));
    auto* c = static_cast<ParticleEffect*>(effectNode(layer, "role_1004_atk0", 2));
    EXPECT_FLOAT_EQ(effectNode(layer, "role_1004_atk0", 1)->getRotation(), 45);
    EXPECT_FLOAT_EQ(c->getRotation(), -45);
    // The script ends at 4 s and calls back once. The restart at 4 s is over by 4.4 s, so at 5.5 s
    // both shots are at rest.
    step(framesFor(5.5));
    EXPECT_EQ(finished.calls, 1);
    EXPECT_TRUE(a->isComplete() && c->isComplete()) << "the 0.4 s bursts are over";
    step(framesFor(6.1) - framesFor(5.5));
    // At 6.1 s the new burst is 0.1 s into its 0.4 s. The restart came after the finish callback,
    // so the finish does not stop this repeat.
    EXPECT_FALSE(a->isComplete()) << "restarted at 6 s";
    EXPECT_TRUE(c->isComplete());
}
