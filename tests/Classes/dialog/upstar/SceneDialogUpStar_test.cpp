// The star upgrade list: which tabs are made, what a card shows, and where its button leads.
#include "tests/Classes/dialog/DialogTestFixture.h"
#include "tests/Classes/dialog/upstar/UpstarSeed.h"

#include "data/PlayerGuideManager.h"
#include "dialog/TabStrip.h"
#include "dialog/upstar/DialogUpstar.h"
#include "dialog/upstar/SceneDialogUpStar.h"
#include "engine/render/Sprite.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/TableView.h"
#include "engine/ui/TableViewCell.h"
#include "scene/SceneUtil.h"

#include <gtest/gtest.h>

namespace {

// Fixture for the list. Its two helpers read a card's button and stars out of the node tree, so
// they depend on how buildCard nests its nodes.
class SceneDialogUpStarTest : public DialogTest {
protected:
    SceneDialogUpStar* open()
    {
        SceneDialogUpStar* list = SceneDialogUpStar::create();
        GameComm::addDialogSceneToMainLayer(list);
        return list;
    }
    // The card's button (tag 610000) of a card slot.
    static engine::MenuItem* buttonOf(engine::Node* slot)
    {
        // The card is the slot's first child, and the button sits one level below one of the
        // card's own children. The search goes exactly that deep and gives null when it finds
        // none.
        engine::Node* card = slot->getChildren()[0];
        for (engine::Node* child : card->getChildren())
            if (engine::Node* button = child->getChildByTag(SceneDialogUpStar::TAG_CARD_BUTTON))
                return static_cast<engine::MenuItem*>(button);
        return nullptr;
    }
    // The star pictures of a card slot, counted by height: {first row, second row}.
    static std::pair<int, int> starRows(engine::Node* slot)
    {
        // Works out the two star heights with the card's own measures: rows 260 and 290 below the
        // top edge, less half a star's height. Positions are compared exactly, so a change to the
        // layout in buildCard must be repeated here.
        engine::Node* card = slot->getChildren()[0];
        const float h = card->getContentSize().height;
        const float star = SceneUtil::frameSprite("up_img_3.png")->getContentSize().height;
        std::pair<int, int> rows{0, 0};
        for (engine::Node* child : card->getChildren()) {
            if (child->getPositionY() == h - 260 - star / 2) ++rows.first;
            if (child->getPositionY() == h - 290 - star / 2) ++rows.second;
        }
        return rows;
    }
};

TEST_F(SceneDialogUpStarTest, TabsOnlyForTheTypesHeld)
{
    struct Case {
        const char* name;
        std::vector<upstarseed::Sprite> sprites;
        std::vector<int> masks;
    };
    // A sprite is given as id, type mask and star, where -1 means not owned. Mask 63 has all six
    // bits set and leads whenever something is owned. A sprite with 2 | 16 yields one tab for each
    // bit, while bit 32 yields none of its own.
    const Case cases[] = {
        {"nothing owned", {{1001, 1, -1}}, {}},
        {"one type", {{1001, 1, 1}}, {63, 1}},
        {"two types, one sprite with both", {{1001, 2 | 16, 1}}, {63, 2, 16}},
        {"types of sprites not owned make no tab", {{1001, 4, 1}, {1002, 8, -1}}, {63, 4}},
        {"the sixth bit makes only the all tab", {{1001, 32, 2}}, {63}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the previous case seeded, or its sprites would add tabs to this one.
        GameComm::clearAllData();
        upstarseed::sprites(c.sprites);
        SceneDialogUpStar* list = open();
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->getTabMasks(), c.masks);
        // With no tabs at all the selected mask is 0, and the shown list must then be empty.
        EXPECT_EQ(list->getMask(), c.masks.empty() ? 0 : c.masks[0]);
        if (c.masks.empty()) {
            EXPECT_TRUE(list->getShownList().empty());
        }
        list->removeFromParent();
        settle();
    }
}

TEST_F(SceneDialogUpStarTest, TabFiltersTheListAndClicks)
{
    upstarseed::sprites({{1001, 1, 1}, {1002, 2, 1}, {1003, 1 | 2, 1}});
    SceneDialogUpStar* list = open();
    EXPECT_TRUE(takeSounds().empty()) << "opening selects the first tab silently";
    EXPECT_EQ(list->getShownList().size(), 3u);
    ASSERT_NE(list->getTable()->cellAtIndex(0), nullptr) << "the first row is in view";
    // All three cards share the first row of the table.
    EXPECT_EQ(list->getTable()->cellAtIndex(0)->getChildrenCount(), 3u);
    // The tabs are 63, 1 and 2, so index 2 selects mask 2. That keeps 1002 and also 1003, since 3
    // & 2 is not zero, and drops 1001, since 1 & 2 is 0.
    list->getTabs()->select(2, true);  // mask 2
    EXPECT_EQ(list->getMask(), 2);
    ASSERT_EQ(list->getShownList().size(), 2u);
    EXPECT_EQ(list->getShownList()[0].spriteid, 1002);
    EXPECT_EQ(list->getShownList()[1].spriteid, 1003);
    EXPECT_EQ(takeSounds(), std::vector<int>{SOUND_CLICK});
}

TEST_F(SceneDialogUpStarTest, RedDotAtExactlyTheCost)
{
    // Sprite 1001 at star 2: the next star costs 30 stones.
    struct Case {
        const char* name;
        int held;  // -1: no stone record
        int star;
        bool dot;
    };
    // Having exactly the cost is enough: 30 held against 30 shows the dot, 29 does not. At star 7
    // there is no next level to pay for, so even 999 stones show none.
    const Case cases[] = {
        {"exactly the cost", 30, 2, true},  {"more than the cost", 31, 2, true}, {"one short", 29, 2, false},
        {"no stones at all", -1, 2, false}, {"highest star", 999, 7, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameComm::clearAllData();
        upstarseed::sprites({{1001, 1, c.star}});
        upstarseed::levels(upstarseed::sevenLevels(1001));
        // A held count of -1 seeds nothing, which tests a missing stone record and not a record of
        // 0.
        if (c.held >= 0) upstarseed::stones(c.held);
        SceneDialogUpStar* list = open();
        // Builds the card directly, so the check does not depend on which table rows are in view.
        engine::Node* slot = list->buildCard(list->getShownList()[0], 200, false);
        engine::MenuItem* button = buttonOf(slot);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->getChildByTag(GameComm::TAG_NOTICE_RED) != nullptr, c.dot);
        // The dot and the rule behind it are checked against the same expectation, so the two
        // cannot drift apart.
        EXPECT_EQ(SceneDialogUpStar::canAffordNextStar(1001, c.star), c.dot);
        list->removeFromParent();
        settle();
    }
}

TEST_F(SceneDialogUpStarTest, CostWithoutStonesShowsNoDot)
{
    upstarseed::sprites({{1001, 1, 0}});
    // The cost here is -1. A bare comparison would let 100 >= -1 pass and show a dot, so the rule
    // has to turn down such a cost first.
    upstarseed::levels({{1001, 1, 2, 10, 0, -1}});
    upstarseed::stones(100);
    EXPECT_FALSE(SceneDialogUpStar::canAffordNextStar(1001, 0));
}

TEST_F(SceneDialogUpStarTest, StarRows)
{
    // The first row holds five stars and the rest go to the second: 5 gives {5, 0}, 6 gives {5, 1}
    // and 7 gives {5, 2}.
    const struct {
        int star;
        std::pair<int, int> rows;
    } cases[] = {{3, {3, 0}}, {5, {5, 0}}, {6, {5, 1}}, {7, {5, 2}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.star);
        GameComm::clearAllData();
        upstarseed::sprites({{1001, 1, c.star}});
        SceneDialogUpStar* list = open();
        EXPECT_EQ(starRows(list->buildCard(list->getShownList()[0], 200, false)), c.rows);
        list->removeFromParent();
        settle();
    }
}

TEST_F(SceneDialogUpStarTest, HighestStarButtonStillOpensThePopup)
{
    upstarseed::sprites({{1001, 1, 7}});
    upstarseed::levels(upstarseed::sevenLevels(1001));
    SceneDialogUpStar* list = open();
    engine::Node* slot = list->buildCard(list->getShownList()[0], 200, false);
    engine::MenuItem* button = buttonOf(slot);
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(upstarseed::showsText(button, SceneUtil::str(163))) << "text 163 on the button";
    // The count is taken before the press, so exactly one new child proves that the last one is
    // the pop-up this button opened.
    const size_t before = dialogLayer()->getChildrenCount();
    // Throws away the sounds made so far, leaving only those of the button press.
    takeSounds();
    button->activate();
    EXPECT_EQ(takeSounds(), std::vector<int>{SOUND_CLICK});
    ASSERT_EQ(dialogLayer()->getChildrenCount(), before + 1);
    auto* popup = dynamic_cast<DialogUpstar*>(dialogLayer()->getChildren().back());
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getSpriteId(), 1001);
}

TEST_F(SceneDialogUpStarTest, FollowsOwnedSpriteUpdates)
{
    upstarseed::sprites({{1001, 1, 1}});
    SceneDialogUpStar* list = open();
    ASSERT_EQ(list->getShownList().size(), 1u);
    // A second push while the list is open. Star 0 counts as owned, unlike -1, so 1002 joins
    // without the list being reopened.
    upstarseed::sprites({{1001, 1, 1}, {1002, 1, 0}});
    EXPECT_EQ(list->getShownList().size(), 2u);
}

TEST_F(SceneDialogUpStarTest, TutorialMaskOverTheFirstCardOpensItsPopup)
{
    upstarseed::sprites({{1001, 1, 1}, {1002, 1, 1}});
    upstarseed::levels(upstarseed::sevenLevels(1001));
    // Set before the list opens, because the guide target and mask are made while it builds.
    PlayerGuideManager::getInstance()->setIsGuiding(true);
    SceneDialogUpStar* list = open();
    ASSERT_NE(list->getGuideTarget(), nullptr);
    ASSERT_NE(list->getGuideMask(), nullptr);
    // The expected id is taken from the list itself, so the test holds whichever sprite is sorted
    // first.
    const int first = list->getShownList()[0].spriteid;
    // Stands in for a tap on the mask. The handler must remove the mask and open the pop-up for
    // the card beneath it.
    list->onClickGuideUpstar(list->getGuideMask());
    EXPECT_EQ(list->getGuideMask(), nullptr);
    auto* popup = dynamic_cast<DialogUpstar*>(dialogLayer()->getChildren().back());
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getSpriteId(), first);
}

}  // namespace
