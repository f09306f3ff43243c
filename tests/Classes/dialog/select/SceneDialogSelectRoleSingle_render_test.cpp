// The single-battle sprite choice: the list and its order, the silent first pick, picks of other
// sprites, the info lines and previews, the enter button's refusals and the tutorial masks.
#include "tests/Classes/dialog/select/SelectRoleFixture.h"

#include "Widget/DialogGuideLayer.h"
#include "Widget/MenuSimple.h"
#include "Widget/WidgetTimeDown.h"
#include "dialog/select/SceneDialogSelectRoleSingle.h"
#include "dialog/select/SelectRoleCard.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/ui/MenuItemSprite.h"
#include "fight/SkillDisplayLayer.h"

#include <gtest/gtest.h>

namespace {

using selectseed::firstSkillOf;

// The tests seed the sprites first and then create the choice, because the list order, the usable
// items and the first pick are settled from that data when the dialog starts.
class SelectRoleSingleTest : public SelectRoleTest {
protected:
    static std::vector<int> listIds(const SceneDialogSelectRoleSingle* dialog) { return dialog->getSpriteIds(); }
    // Gives null both when there is no preview child and when it is of another type, so tests
    // check the result before reading from it.
    static SkillDisplayLayer* preview(engine::Node* skillNode)
    {
        return dynamic_cast<SkillDisplayLayer*>(skillNode->getChildByName("preview"));
    }
    // Compares the frame in use with the cached one for the sprite. A frame missing from the cache
    // counts as not shown, so a true result also means that the picture was loaded.
    static bool headShows(engine::MenuItem* card, int spriteId)
    {
        engine::SpriteFrame* frame =
            engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("role" + std::to_string(spriteId) + ".png");
        engine::Sprite* head = SelectRoleCard::head(card);
        return frame && head && head->isFrameDisplayed(frame);
    }
};

TEST_F(SelectRoleSingleTest, OwnedThenFreeThenTheRestWithTheFirstPickedSilently)
{
    // The arguments are all sprites, the owned ones as id, stars and mastery, and the ids that are
    // free. 1004 is owned with 0 and 0, which shows that owning counts even without stars.
    selectseed::sprites({1003, 1001, 1002, 1004, 1005}, {{1002, 2, 40}, {1004, 0, 0}}, {1001});
    GamePresenceManager::getInstance()->modelId = 41;
    GamePresenceManager::getInstance()->remainTime = 15;
    auto* dialog = SceneDialogSelectRoleSingle::create(false);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getTag(), TAG_DIALOG_SELECT_ROLE_SINGLE);
    EXPECT_TRUE(dialog->isClickMuted()) << "silent until on stage";
    open(dialog);
    EXPECT_FALSE(dialog->isClickMuted());

    // Owned 1002 and 1004 lead, free 1001 follows, then 1003 and 1005 in seeded order. The first
    // sprite seeded, 1003, ends up fourth, so the order is not simply the one given.
    EXPECT_EQ(listIds(dialog), (std::vector<int>{1002, 1004, 1001, 1003, 1005}));
    const bool enabled[] = {true, true, true, false, false};
    for (int i = 0; i < 5; ++i) {
        engine::MenuItemSprite* item = dialog->getListItem(i);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->isEnabled(), enabled[i]) << "item " << i;
    }
    for (int i = 0; i < 5; ++i) {
        // The free mark belongs to index 2 (1001) and not to the owned sprites, though all three
        // can be picked. The grey cover matches the two disabled items.
        EXPECT_EQ(dialog->getListItem(i)->getChildByName("free") != nullptr, i == 2) << "item " << i;
        EXPECT_EQ(dialog->getListItem(i)->getChildByName("grey") != nullptr, i >= 3) << "item " << i;
    }

    // The first sprite was picked without a sound; its lines and both skills are shown.
    EXPECT_EQ(dialog->getSelectedSpriteId(), 1002);
    EXPECT_TRUE(takeSounds().empty()) << "the automatic pick is silent";
    EXPECT_EQ(dialog->getListMenu()->keptItem, dialog->getFirstItem());
    EXPECT_TRUE(dialog->getFirstItem()->isSelected());
    EXPECT_TRUE(headShows(dialog->getCardItem(), 1002));
    ASSERT_NE(preview(dialog->getSkillNode1()), nullptr);
    EXPECT_EQ(preview(dialog->getSkillNode1())->getSkillId(), firstSkillOf(1002));
    EXPECT_EQ(preview(dialog->getSkillNode2())->getSkillId(), firstSkillOf(1002) + 1);
    EXPECT_EQ(preview(dialog->getSkillNode1())->getSpriteId(), 1002);
    int stars = 0;
    std::string mastery;
    for (engine::Node* child : dialog->getInfoNode()->getChildren()) {
        if (dynamic_cast<engine::Label*>(child)) mastery = static_cast<engine::Label*>(child)->getString();
        // A label is kept out of the star count explicitly, in case it passes the sprite cast as
        // well. What remains are the stars, 2 for 1002 as seeded.
        if (dynamic_cast<engine::Sprite*>(child) && !dynamic_cast<engine::Label*>(child)) ++stars;
    }
    EXPECT_EQ(stars, 2);
    EXPECT_EQ(mastery, "Mastery: 40");

    // A later pick is heard and replaces everything.
    dialog->getListItem(2)->activate();
    EXPECT_EQ(takeSounds(), std::vector<int>{SOUND_CLICK});
    EXPECT_EQ(dialog->getSelectedSpriteId(), 1001);
    EXPECT_TRUE(headShows(dialog->getCardItem(), 1001));
    // A sprite's two previews show its first skill and the id after it, so the second node tells
    // whether both were replaced.
    EXPECT_EQ(preview(dialog->getSkillNode2())->getSkillId(), firstSkillOf(1001) + 1);

    // Greyed items cannot be activated; a pick of an unusable record is refused with the toast.
    dialog->getListItem(3)->activate();
    EXPECT_EQ(dialog->getSelectedSpriteId(), 1001);
    // Calling the handler directly gets round the disabled state of the item, so this reaches the
    // handler's own check on the record. The earlier pick, 1001, has to survive the refusal.
    dialog->onClickSelectRole(dialog->getListItem(4));
    EXPECT_EQ(dialog->getSelectedSpriteId(), 1001);
    EXPECT_EQ(lastToast(), "Pick a sprite you own or may use free");
}

TEST_F(SelectRoleSingleTest, ListRowsTwoToARowTheLastOddOneOnTheLeft)
{
    selectseed::sprites({1001, 1002, 1003, 1004, 1005}, {{1001, 1, 0}}, {});
    auto* dialog = open(SceneDialogSelectRoleSingle::create(false));
    const float listWidth = dialog->getListColumn()->getContentSize().width;
    // Five sprites at two to a row need three rows; the half-filled last row takes full height.
    EXPECT_EQ(dialog->getListMenu()->getContentSize().height, 3 * SceneDialogSelectRoleSingle::CELL_HEIGHT);
    // Columns are centred at a quarter and three quarters of the width. Rows are 120 apart and
    // fill from the top: 300, 180, then 60 for index 4, which keeps the left column though it is
    // alone.
    const struct {
        int index;
        float x, y;
    } cells[] = {{0, listWidth / 4, 300}, {1, 3 * listWidth / 4, 300}, {2, listWidth / 4, 180}, {4, listWidth / 4, 60}};
    for (const auto& c : cells) {
        EXPECT_EQ(dialog->getListItem(c.index)->getPosition(), engine::Vec2(c.x, c.y)) << "item " << c.index;
    }
}

TEST_F(SelectRoleSingleTest, UnusableFirstSpriteLeavesNothingPickedAndEnterToastsAndSendsNothing)
{
    // Two sprites, none owned and none free, so the automatic pick has nothing it may take.
    selectseed::sprites({1001, 1002}, {}, {});
    auto* dialog = open(SceneDialogSelectRoleSingle::create(false));
    EXPECT_FALSE(dialog->getFirstItem()->isEnabled());
    // -1 stands for no pick, and the info node stays empty with it.
    EXPECT_EQ(dialog->getSelectedSpriteId(), -1);
    EXPECT_TRUE(dialog->getInfoNode()->getChildren().empty());
    EXPECT_TRUE(takeSounds().empty());

    dialog->onMenuCallback(dialog->getEnterButton());
    // The click sounds even though the choice is then refused.
    EXPECT_EQ(takeSounds(), std::vector<int>{SOUND_CLICK});
    EXPECT_EQ(lastToast(), "Pick a sprite you own or may use free");
    EXPECT_FALSE(waitingShown()) << "no final choice goes out";
}

TEST_F(SelectRoleSingleTest, EnterWithAPickShowsTheBlockingWaitingOverlay)
{
    selectseed::sprites({1001}, {{1001, 1, 0}}, {});
    auto* dialog = open(SceneDialogSelectRoleSingle::create(false));
    // One callback serves several items and tells them apart by the sender. The card as sender
    // must not enter, even with a sprite picked.
    dialog->onMenuCallback(dialog->getCardItem());
    EXPECT_FALSE(waitingShown()) << "only the enter button enters";
    dialog->onMenuCallback(dialog->getEnterButton());
    EXPECT_TRUE(waitingShown());
    EXPECT_TRUE(DialogWaiting::getInstance(nullptr, false)->blockTouches);
    EXPECT_EQ(lastToast(), "");
}

TEST_F(SelectRoleSingleTest, HeaderTextByModeAndTheTutorialHidesTheCountdown)
{
    const struct {
        bool guide;
        // The tutorial flag wins over the mode: 41 gives 346 normally but 348 with it. Mode 0 gets
        // 346 too, the same text as 41.
        int mode, text;
    } cases[] = {{false, 11, 345}, {false, 21, 344}, {false, 41, 346}, {false, 0, 346}, {true, 41, 348}};
    for (const auto& c : cases)
        EXPECT_EQ(SceneDialogSelectRoleSingle::headerTextId(c.guide, c.mode), c.text) << c.mode << " " << c.guide;

    selectseed::sprites({1001}, {{1001, 1, 0}}, {});
    GamePresenceManager::getInstance()->modelId = 11;
    // 75 seconds are expected as "01:15" below, one minute and fifteen.
    GamePresenceManager::getInstance()->remainTime = 75;
    auto* normal = open(SceneDialogSelectRoleSingle::create(false));
    EXPECT_EQ(static_cast<engine::Label*>(normal->getHeaderTitle())->getString(), "Brawl");
    EXPECT_TRUE(normal->getRoomTimeDown()->isVisible());
    EXPECT_EQ(normal->getRoomTimeDown()->getLabel()->getString(), "01:15");
    normal->removeFromParent();
    // The mode is still 11, which gave "Brawl" a moment ago, so "Tutorial" here comes from the
    // create argument alone.
    auto* guide = open(SceneDialogSelectRoleSingle::create(true));
    EXPECT_EQ(static_cast<engine::Label*>(guide->getHeaderTitle())->getString(), "Tutorial");
    EXPECT_FALSE(guide->getRoomTimeDown()->isVisible());
}

TEST_F(SelectRoleSingleTest, TutorialMarksTheFirstSpriteThenTheEnterButton)
{
    selectseed::sprites({1001, 1002}, {}, {1001});
    auto* dialog = open(SceneDialogSelectRoleSingle::create(true));
    EXPECT_TRUE(PlayerGuideManager::getInstance()->isGuiding);
    ASSERT_NE(dialog->getGuideMask(), nullptr);
    EXPECT_EQ(dialog->getGuideMask()->getLocalZOrder(), SceneDialogSelectRoleSingle::Z_GUIDE);
    EXPECT_EQ(dialog->getSelectedSpriteId(), 1001) << "picked at start";
    // The item sits inside nested nodes, while a tap needs window coordinates, so the rectangle is
    // converted before its middle is used.
    const engine::Rect first = testsupport::ScreenCheck::windowRect(dialog->getFirstItem());
    // A tap and not activate(), so the touch has to get through the mask to the marked sprite. The
    // sprite is picked already; the tap is what moves the tutorial on.
    tap(first.getMidX(), first.getMidY());
    settle();
    ASSERT_NE(dialog->getGuideMask(), nullptr) << "the second mask";
    const engine::Rect enter = testsupport::ScreenCheck::windowRect(dialog->getEnterButton());
    // Fetched again after the tap, because the mask now in place is the second one. Its target is
    // compared with the enter button by the middle x alone.
    auto* mask = static_cast<DialogGuideLayer*>(dialog->getGuideMask());
    EXPECT_EQ(testsupport::ScreenCheck::windowRect(mask->getTarget()).getMidX(), enter.getMidX());
}

}  // namespace
