// The rewards list: its own copies of the items, the fanfare, the row's slots and how it closes.
#include "dialog/reward/DialogShowAwards.h"

#include "tests/Classes/dialog/DialogTestFixture.h"

#include "data/QuorGameObjItem.h"
#include "dialog/ArticleIcon.h"
#include "engine/ui/MenuItem.h"

#include <memory>

namespace {

// The tests keep ownership of the items they pass to open(); the list receives plain pointers to
// them.
class DialogShowAwardsTest : public DialogTest {
protected:
    DialogShowAwards* open(const std::vector<QuorGameObjItem*>& items)
    {
        DialogShowAwards* awards = DialogShowAwards::create(items);
        EXPECT_NE(awards, nullptr);
        GameComm::addDialogSceneToMainLayer(awards);
        return awards;
    }
};

TEST_F(DialogShowAwardsTest, SlotsAreNinetyApartAndCentredOnThePanel)
{
    struct Case {
        int index, count;
        float x;
    };
    // Slots stand 90 apart around the middle of the 700 wide panel, 350. Two slots lie 45 to each
    // side, at 305 and 395; with three the outer ones lie a full 90 away, at 260 and 440.
    const Case cases[] = {{0, 1, 350}, {0, 2, 305}, {1, 2, 395}, {0, 3, 260}, {2, 3, 440}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(DialogShowAwards::slotX(c.index, c.count, 700), c.x);
}

TEST_F(DialogShowAwardsTest, KeepsItsOwnCopiesAndLeavesAGapForAnUnknownArticle)
{
    // 812345 is left out of the catalogue on purpose, which makes it the unknown article of this
    // test.
    seedArticles({{800001, "icon_gold"}, {800002, ""}});
    auto gold = std::make_unique<QuorGameObjItem>(800001, 500);
    auto unknown = std::make_unique<QuorGameObjItem>(812345, 1);
    auto diamonds = std::make_unique<QuorGameObjItem>(800002, 20);
    DialogShowAwards* awards = open({gold.get(), unknown.get(), diamonds.get()});
    // The caller's records may go at once.
    gold.reset();
    diamonds.reset();
    EXPECT_EQ(takeSounds(), std::vector<int>{SOUND_REWARDS});
    // Fatal checks, because the slots are dereferenced further down.
    ASSERT_NE(awards->getSlot(0), nullptr);
    // The unknown article keeps its index as an empty slot, so the diamonds stay at slot 2 and do
    // not move up to 1.
    EXPECT_EQ(awards->getSlot(1), nullptr);
    ASSERT_NE(awards->getSlot(2), nullptr);
    auto* first = static_cast<ArticleIcon*>(awards->getSlot(0));
    // Read after the gold record was destroyed, so the count has to come from the list's own data.
    EXPECT_EQ(first->getCountLabel()->getString(), "x500");
    EXPECT_EQ(static_cast<ArticleIcon*>(awards->getSlot(2))->getCountLabel()->getString(), "x20");
    // Without an icon the placeholder picture stands in.
    EXPECT_EQ(awards->getSlot(0)->getPositionY(), awards->getSlot(2)->getPositionY());
    EXPECT_LT(awards->getSlot(0)->getPositionX(), awards->getSlot(2)->getPositionX());
}

TEST_F(DialogShowAwardsTest, EmptyListOpensAndCloses)
{
    struct Case {
        const char* how;
        std::vector<int> sounds;
    };
    // The two ways of closing differ in sound: the button clicks, a tap outside the panel is
    // silent.
    for (const Case& c : {Case{"ok", {SOUND_CLICK}}, Case{"outside", {}}}) {
        SCOPED_TRACE(c.how);
        DialogShowAwards* awards = open({});
        // An empty list still plays the fanfare. Taking it here also clears it, so the later check
        // holds nothing but the sound of closing.
        EXPECT_EQ(takeSounds(), std::vector<int>{SOUND_REWARDS});
        if (std::string(c.how) == "ok")
            static_cast<engine::MenuItem*>(awards->getOkButton())->activate();
        else
            tap(5, 5);
        // Looked at before settle() runs on, while the dialog that was just removed can still be
        // read.
        EXPECT_EQ(awards->getParent(), nullptr);
        EXPECT_EQ(takeSounds(), c.sounds);
        settle();
    }
}

TEST_F(DialogShowAwardsTest, BackKeyPassesToTheLobby)
{
    DialogShowAwards* awards = open({});
    backKey();
    // The list neither closes on the back key nor leaves its layer, unlike with the button or a
    // tap outside.
    EXPECT_EQ(awards->getParent(), dialogLayer());
}

}  // namespace
