// The star upgrade pop-up: its button, level list and attribute gains, and the upgrade road.
#include "tests/Classes/dialog/DialogTestFixture.h"
#include "tests/Classes/dialog/upstar/UpstarSeed.h"

#include "data/PlayerGuideManager.h"
#include "dialog/upstar/DialogUpstar.h"
#include "dialog/upstar/UpstarGain.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "scene/SceneUtil.h"

#include <gtest/gtest.h>

namespace {

// Fixture for the pop-up, with the server's side played by hand: setStar pushes the owned sprite
// and reply delivers the upgrade's result.
class DialogUpstarTest : public DialogTest {
protected:
    DialogUpstar* open(int spriteId)
    {
        DialogUpstar* popup = DialogUpstar::create(spriteId);
        GameComm::addDialogSceneToMainLayer(popup);
        // Forgets the sounds of opening, so that takeSounds later reports only what the test
        // itself set off.
        audio->clearCalls();
        return popup;
    }
    // Changes the star through an owned-sprites push, apart from the upgrade reply. A test of a
    // successful upgrade has to send this first, because the pop-up rebuilds on the reply from the
    // data held by then.
    static void setStar(int spriteId, int star)
    {
        qv::rsp_my_spirite push;
        push.set_userid(10001);
        qv::obj_myspirite* m = push.add_spirites();
        m->set_spiriteid(spriteId);
        m->set_star(star);
        GameRoleManager::getInstance()->onRspMySprite(push);
    }
    // A result of 0 is success; the tests use 1 for a refusal.
    static void reply(int result)
    {
        qv::rsp_spirite_upstar r;
        r.mutable_result()->set_result(result);
        GameUpstarManager::getInstance()->onRspSpriteUpstar(r);
    }
};

TEST_F(DialogUpstarTest, GainsSumPerAttributeAndPercentOnlyForTypeOne)
{
    upstarseed::sprites({{1001, 1, 4}});
    // The fields are sprite, star level, span, value, value type and stone cost. At star 4, span 1
    // adds up levels 1 and 2, 500 + 300 = 800, and leaves out the 999 of level 5. Span 8 does not
    // add up: it gives 70, not 40 + 70 = 110.
    upstarseed::levels({{1001, 1, 1, 500, 0, 10},
                        {1001, 2, 1, 300, 2, 10},
                        {1001, 3, 8, 40, 0, 10},
                        {1001, 4, 8, 70, 0, 10},
                        {1001, 5, 1, 999, 0, 10}});  // above the star: not counted
    const auto rows = UpstarGain::attributeRows(1001, 4);
    EXPECT_EQ(rows[0].base, 1000);
    EXPECT_EQ(rows[0].gain, 800);
    EXPECT_EQ(UpstarGain::gainText(rows[0].gain, rows[0].valueType), "(+800)") << "type 2 is an amount";
    EXPECT_EQ(rows[10].textId, 191);
    EXPECT_EQ(rows[10].gain, 70) << "span 8 keeps the highest level's value";
    EXPECT_EQ(UpstarGain::attributeRows(1001, 0)[0].gain, 0) << "no star, no gain";

    // Type 1 is in hundredths of a percent, cut towards zero: 500 / 100 is 5%, and -250 / 100 is
    // -2%, not -3%. Other types print the amount as it is. A value of 0 gives an empty gain, so no
    // "(+0%)" appears, while the value text still reads "0%".
    const struct {
        int value, type;
        const char* gain;
        const char* value_text;
    } texts[] = {{500, 1, "(+5%)", "5%"},
                 {500, 2, "(+500)", "500"},
                 {-250, 1, "(-2%)", "-2%"},
                 {-30, 0, "(-30)", "-30"},
                 {0, 1, "", "0%"}};
    for (const auto& t : texts) {
        EXPECT_EQ(UpstarGain::gainText(t.value, t.type), t.gain);
        EXPECT_EQ(UpstarGain::valueText(t.value, t.type), t.value_text);
    }
}

TEST_F(DialogUpstarTest, LevelListMarksReachedLevelsWithTheirGains)
{
    upstarseed::sprites({{1001, 1, 2}});
    // Three levels of one span with the sprite at star 2, so two are reached and one is not.
    // Levels 2 and 3 share the value 250 and differ only in type, which must show as 2% and 250.
    upstarseed::levels({{1001, 1, 2, 10, 0, 10}, {1001, 2, 2, 250, 1, 20}, {1001, 3, 2, 250, 2, 30}});
    DialogUpstar* popup = open(1001);
    engine::Node* levels = popup->getLevelList();
    EXPECT_EQ(levels->getContentSize().height, 3 * DialogUpstar::LEVEL_ROW);
    const std::string attack = GameComm::getSpanTypeName(2);
    EXPECT_TRUE(upstarseed::showsText(levels, attack + " + 10"));
    EXPECT_TRUE(upstarseed::showsText(levels, attack + " + 2%"));
    EXPECT_TRUE(upstarseed::showsText(levels, attack + " + 250")) << "type 2 is an amount here too";
    // The 250 without a percent sign belongs to level 3, the level above the current star.
    EXPECT_TRUE(upstarseed::showsText(popup->getFigure(), "[" + attack + " +250]"));
    EXPECT_TRUE(upstarseed::showsText(popup->getButton(), "30")) << "the next star's stone cost";
}

TEST_F(DialogUpstarTest, SuccessfulUpgradePlaysItsSoundAndRebuildsAtTheNewStar)
{
    upstarseed::sprites({{1001, 1, 2}});
    upstarseed::levels(upstarseed::sevenLevels(1001));
    upstarseed::stones(100);
    DialogUpstar* popup = open(1001);
    EXPECT_TRUE(upstarseed::showsText(popup->getButton(), "30"));
    popup->getButton()->activate();
    // Pressing the button gives only the click. The upgrade sound has to wait for a successful
    // reply.
    EXPECT_EQ(takeSounds(), std::vector<int>{SOUND_CLICK});

    reply(1);  // refused: nothing changes
    EXPECT_TRUE(takeSounds().empty());
    EXPECT_TRUE(upstarseed::showsText(popup->getButton(), "30"));

    // Star and stones are brought up to date before the reply, since that is what makes the pop-up
    // rebuild. 100 stones less the cost of 30 leaves the 70 expected below.
    setStar(1001, 3);
    upstarseed::stones(70);
    reply(0);
    EXPECT_EQ(takeSounds(), std::vector<int>{SOUND_UPSTAR});
    EXPECT_EQ(popup->currentStar(), 3);
    EXPECT_TRUE(upstarseed::showsText(popup->getButton(), "40"));
    EXPECT_TRUE(upstarseed::showsText(popup->getStoneLabel(), " 70 "));
}

TEST_F(DialogUpstarTest, HighestStarButtonCloses)
{
    // Seven is the last level seeded, so no next star exists and the button shows the OK text in
    // place of a cost.
    upstarseed::sprites({{1001, 1, 7}});
    upstarseed::levels(upstarseed::sevenLevels(1001));
    DialogUpstar* popup = open(1001);
    EXPECT_TRUE(upstarseed::showsText(popup->getButton(), SceneUtil::str(TEXT_OK)));
    popup->getButton()->activate();
    settle();
    EXPECT_EQ(takeSounds(), std::vector<int>{SOUND_CLOSE});
    // Searches the layer instead of asking the pop-up, which may already have been freed after
    // closing.
    for (engine::Node* child : dialogLayer()->getChildren()) EXPECT_EQ(dynamic_cast<DialogUpstar*>(child), nullptr);
}

TEST_F(DialogUpstarTest, MissingRecordsShowZeroOrNothing)
{
    // Not a known sprite, no rows, no stone article: the pop-up still builds.
    DialogUpstar* popup = open(4242);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->currentStar(), 0);
    EXPECT_EQ(popup->getLevelList()->getContentSize().height, 0);
    // A missing stone record is shown as a count of 0 after text 252.
    EXPECT_TRUE(upstarseed::showsText(popup->getStoneLabel(), std::string(SceneUtil::str(252)) + " 0 "));
}

TEST_F(DialogUpstarTest, TutorialMaskOnlyOnTheFirstBuild)
{
    upstarseed::sprites({{1001, 1, 1}});
    upstarseed::levels(upstarseed::sevenLevels(1001));
    // Must be set before the pop-up is created, because the mask is added during the first build.
    // Opening also clears the flag again.
    PlayerGuideManager::getInstance()->setIsGuiding(true);
    DialogUpstar* popup = open(1001);
    EXPECT_NE(popup->getGuideMask(), nullptr);
    EXPECT_FALSE(PlayerGuideManager::getInstance()->isGuiding);
    // Calls the handler directly with the mask as its sender, as a tap on it would. The mask must
    // be gone afterwards, with one click played.
    popup->onClickGuideUpstar(popup->getGuideMask());
    EXPECT_EQ(popup->getGuideMask(), nullptr);
    EXPECT_EQ(takeSounds(), std::vector<int>{SOUND_CLICK});
    setStar(1001, 2);
    reply(0);
    EXPECT_EQ(popup->getGuideMask(), nullptr) << "a rebuild adds no mask";
}

}  // namespace
